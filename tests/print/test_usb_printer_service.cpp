#include "capturing_printer.h"
#include "cups_queue.h"
#include "data/print/system_print_spooler.h"
#include "data/print/usb_printer_service.h"
#include "fake_print_spooler.h"
#include "message_capture.h"
#include "usb_test_services.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace
{

const QByteArray spoolerKick = QByteArray::fromHex("0a0a0a1b40") + QByteArray::fromHex("1d56001b700032fa");

} // namespace

// QSKIP only leaves the function it is written in.
#define NEED_CUPS()                                                                                          \
    if (m_queue.isEmpty())                                                                                   \
    QSKIP("needs the private CUPS scheduler that scripts/test starts (CUPS_SERVER)")

class UsbPrinterServiceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CapturingPrinter> m_printer;
    std::unique_ptr<CupsQueue> m_cups;
    QString m_queue;

private Q_SLOTS:
    // A raw queue of our own whose device is a capturing printer of this test.
    void initTestCase()
    {
        if (!CupsQueue::schedulerRunning()) {
            return;
        }
        m_printer = std::make_unique<CapturingPrinter>();
        m_cups = std::make_unique<CupsQueue>(QStringLiteral("TarvendoUsbTest"), m_printer->port());
        m_queue = m_cups->name();
        QVERIFY(!m_queue.isEmpty());
    }

    void cleanupTestCase() { m_cups.reset(); }

    // Calls run on the worker thread, in the order they were made, even when
    // the caller does not wait for one before making the next.
    void callsRunInOrderOffTheCallingThread()
    {
        auto spooler = std::make_shared<FakePrintSpooler>();
        spooler->printers = {{u"Receipt", u"USB001"}};
        UsbPrinterService usb(usbServiceOver(spooler));

        auto first = usb.printBytes("Receipt", "receipt");
        auto second = usb.kickDrawerDirectUsb("Receipt");
        auto third = usb.kickCashDrawer("Receipt");
        QVERIFY(QCoro::waitFor(std::move(third)));
        QVERIFY(QCoro::waitFor(std::move(first)));
        QVERIFY(QCoro::waitFor(std::move(second)));

        QStringList opened;
        for (const auto& call : spooler->calls) {
            if (call.starts_with("StartDocPrinter") || call.starts_with("CreateFile")) {
                opened << QString::fromStdString(call);
            }
        }
        QCOMPARE(opened, (QStringList{"StartDocPrinter Tarvendo Receipt RAW", R"(CreateFile \\.\USB001)",
                                      "StartDocPrinter CashDrawerKick RAW"}));
        for (const auto& thread : spooler->threads) {
            QVERIFY(thread != std::this_thread::get_id());
        }
    }

    void failuresBecomeValues()
    {
        auto spooler = std::make_shared<FakePrintSpooler>();
        spooler->printers = {{u"Receipt", u"USB001"}};
        spooler->failingWrite = 0;
        spooler->throwOnWrite = true;
        spooler->throwOnEnum = true;
        UsbPrinterService usb(usbServiceOver(spooler));
        MessageCapture log;

        QVERIFY(!QCoro::waitFor(usb.kickDrawerDirectUsb("Receipt")));
        QCOMPARE(log.linesWith("[WinUSB]").last(),
                 QStringLiteral("[WinUSB] ❌ [kickDrawerDirectUsb] Exception: device vanished"));
        const auto listed = QCoro::waitFor(usb.listAvailablePrinters());
        QVERIFY(!listed.has_value());
        QCOMPARE(listed.error().message, QStringLiteral("spooler service stopped"));
    }

    void printsThroughCups()
    {
        NEED_CUPS();
        UsbPrinterService usb(usbServiceOver(std::make_shared<SystemPrintSpooler>()));
        QByteArray receipt;
        for (int i = 0; i < 256 * 40; ++i) {
            receipt.append(char(i)); // every byte value, NULs and ESCs included
        }

        QVERIFY(QCoro::waitFor(usb.printBytes(m_queue, receipt)));
        QTRY_COMPARE_WITH_TIMEOUT(m_printer->closed, 1, 30000);
        QVERIFY(m_printer->received.last() == receipt);

        QVERIFY(QCoro::waitFor(usb.kickCashDrawer(m_queue)));
        QTRY_COMPARE_WITH_TIMEOUT(m_printer->closed, 2, 30000);
        QCOMPARE(m_printer->received.last(), spoolerKick);
    }

    void listsTheQueue()
    {
        NEED_CUPS();
        UsbPrinterService usb(usbServiceOver(std::make_shared<SystemPrintSpooler>()));
        const auto printers = QCoro::waitFor(usb.listAvailablePrinters());
        QVERIFY(printers.has_value());
        QVERIFY2(printers->contains(m_queue), qPrintable(printers->join(", ")));
    }

    void cupsFailures_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("stopQueue");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("unknown name")
            << "NoSuchPrinter" << false
            << "[WinUSB] ❌ OpenPrinter failed for printer: 'NoSuchPrinter'. GetLastError: 1801";
        QTest::newRow("stopped queue") << "" << true << "[WinUSB] ❌ StartDocPrinter failed. GetLastError: 21";
    }

    void cupsFailures()
    {
        NEED_CUPS();
        QFETCH(QString, printer);
        QFETCH(bool, stopQueue);
        QFETCH(QString, logLine);
        const QString name = printer.isEmpty() ? m_queue : printer;
        if (stopQueue) {
            QVERIFY(cupsCommand("cupsdisable", {m_queue}));
        }
        UsbPrinterService usb(usbServiceOver(std::make_shared<SystemPrintSpooler>()));
        MessageCapture log;
        const int connectionsBefore = int(m_printer->received.size());

        const bool printed = QCoro::waitFor(usb.printBytes(name, "never printed"));
        if (stopQueue) {
            QVERIFY(cupsCommand("cupsenable", {m_queue}));
        }

        QVERIFY(!printed);
        QCOMPARE(log.linesWith("[WinUSB]"), QStringList{logLine});
        QTest::qWait(200);
        QCOMPARE(int(m_printer->received.size()), connectionsBefore);
    }

    // A network queue has no device path to write to: the direct kick fails so
    // that dispatch falls back to the spooler kick.
    void directKickOnNetworkQueueFails()
    {
        NEED_CUPS();
        UsbPrinterService usb(usbServiceOver(std::make_shared<SystemPrintSpooler>()));
        MessageCapture log;
        QVERIFY(!QCoro::waitFor(usb.kickDrawerDirectUsb(m_queue)));
        QCOMPARE(log.linesWith("[WinUSB]"),
                 (QStringList{
                     QStringLiteral("[WinUSB] [DirectUSB] Printer \"%1\" is on port: socket://127.0.0.1:%2")
                         .arg(m_queue)
                         .arg(m_printer->port()),
                     "[WinUSB] [DirectUSB] CreateFile failed. Error: 2"}));
    }
};

QTEST_GUILESS_MAIN(UsbPrinterServiceTest)
#include "test_usb_printer_service.moc"
