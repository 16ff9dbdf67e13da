#include "data/print/windows_usb_print_service.h"
#include "fake_print_spooler.h"

#include <QtTest>

using Bytes = std::vector<std::uint8_t>;

namespace
{

const Bytes directKick{0x1B, 0x40, 0x0A, 0x0A, 0x1B, 0x70, 0x01, 0xC8, 0xC8, 0x0A, 0x0A};
const Bytes kickInit{0x0A, 0x0A, 0x0A, 0x1B, 0x40};
const Bytes kickCut{0x1D, 0x56, 0x00, 0x1B, 0x70, 0x00, 0x32, 0xFA};

// What a row changes in the scripted spooler.
struct Script {
    std::uint32_t startDocError = 0;
    bool pageAndDocFail = false;
    bool startPageFails = false;
    int failingWrite = -1;
    std::uint32_t writeError = 0;
    std::uint32_t shortWrite = 0;
    bool throwOnWrite = false;
    std::uint32_t createFileError = 0;
};

} // namespace
Q_DECLARE_METATYPE(Script)

class WindowsUsbPrintServiceTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakePrintSpooler> m_spooler;
    std::unique_ptr<WindowsUsbPrintService> m_service;
    QStringList m_log;
    QList<int> m_sleeps;

    void setUpWith(const Script& script)
    {
        m_spooler = std::make_shared<FakePrintSpooler>();
        m_spooler->printers = {{u"Receipt", u"USB001"}, {u"إيصال", u"USB002"}};
        m_spooler->startDocError = script.startDocError;
        m_spooler->startPageFails = script.startPageFails;
        m_spooler->endPageFails = m_spooler->endDocFails = script.pageAndDocFail;
        m_spooler->failingWrite = script.failingWrite;
        m_spooler->writeError = script.writeError;
        m_spooler->shortWrite = script.shortWrite;
        m_spooler->throwOnWrite = script.throwOnWrite;
        m_spooler->createFileError = script.createFileError;
        m_log.clear();
        m_sleeps.clear();
        m_service = std::make_unique<WindowsUsbPrintService>(
            m_spooler, [this](const std::string& line) { m_log << QString::fromStdString(line); },
            [this](std::chrono::milliseconds ms) { m_sleeps << int(ms.count()); });
    }

    QStringList calls() const
    {
        QStringList out;
        for (const auto& call : m_spooler->calls) {
            out << QString::fromStdString(call);
        }
        return out;
    }

    static QStringList prefixed(const QStringList& lines)
    {
        QStringList out;
        for (const auto& line : lines) {
            out << QStringLiteral("[WinUSB] ") + line;
        }
        return out;
    }

private Q_SLOTS:
    void printBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Script>("script");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("calls");

        const QStringList wholeJob{"OpenPrinter Receipt", "StartDocPrinter Tarvendo Receipt RAW",
                                   "StartPagePrinter",    "WritePrinter 3",
                                   "EndPagePrinter",      "EndDocPrinter",
                                   "ClosePrinter"};
        const QByteArray abc("abc");
        QTest::newRow("printed") << "Receipt" << abc << Script{} << true
                                 << QStringList{"✅ Printed 3 bytes to 'Receipt'"} << wholeJob;
        QTest::newRow("arabic name reaches the spooler as UTF-16")
            << "إيصال" << abc << Script{} << true << QStringList{"✅ Printed 3 bytes to 'إيصال'"}
            << QStringList{"OpenPrinter إيصال", "StartDocPrinter Tarvendo Receipt RAW",
                           "StartPagePrinter",  "WritePrinter 3",
                           "EndPagePrinter",    "EndDocPrinter",
                           "ClosePrinter"};
        QTest::newRow("empty name") << "" << abc << Script{} << false
                                    << QStringList{"❌ printerName is null or empty"} << QStringList{};
        QTest::newRow("empty bytes") << "Receipt" << QByteArray() << Script{} << false
                                     << QStringList{"❌ bytes list is empty"} << QStringList{};
        QTest::newRow("unknown printer")
            << "Nope" << abc << Script{} << false
            << QStringList{"❌ OpenPrinter failed for printer: 'Nope'. GetLastError: 1801"}
            << QStringList{"OpenPrinter Nope"};
        QTest::newRow("start doc refused")
            << "Receipt" << abc << Script{.startDocError = 1804} << false
            << QStringList{"❌ StartDocPrinter failed. GetLastError: 1804"}
            << QStringList{"OpenPrinter Receipt", "StartDocPrinter Tarvendo Receipt RAW", "ClosePrinter"};
        QTest::newRow("start page refused is only logged")
            << "Receipt" << abc << Script{.startPageFails = true} << true
            << QStringList{"⚠️ StartPagePrinter returned 0 for \"Receipt\"",
                           "✅ Printed 3 bytes to 'Receipt'"}
            << wholeJob;
        QTest::newRow("short write fails but the job is still ended")
            << "Receipt" << abc << Script{.failingWrite = 0, .shortWrite = 2} << false
            << QStringList{"❌ WritePrinter failed. Wrote 2 of 3 bytes. GetLastError: 0"} << wholeJob;
        QTest::newRow("write error")
            << "Receipt" << abc << Script{.failingWrite = 0, .writeError = 1167} << false
            << QStringList{"❌ WritePrinter failed. Wrote 0 of 3 bytes. GetLastError: 1167"} << wholeJob;
        QTest::newRow("end page and end doc refused are only logged")
            << "Receipt" << abc << Script{.pageAndDocFail = true} << true
            << QStringList{"✅ Printed 3 bytes to 'Receipt'",
                           "⚠️ EndPagePrinter returned 0 for 'Receipt' (may be normal on streaming USB "
                           "printers)",
                           "⚠️ EndDocPrinter returned 0 for 'Receipt' (may be normal on streaming USB "
                           "printers)"}
            << wholeJob;
        QTest::newRow("exception releases the printer")
            << "Receipt" << abc << Script{.failingWrite = 0, .throwOnWrite = true} << false
            << QStringList{"❌ Exception: device vanished"}
            << QStringList{"OpenPrinter Receipt", "StartDocPrinter Tarvendo Receipt RAW", "StartPagePrinter",
                           "WritePrinter 3", "ClosePrinter"};
    }

    void printBytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(Script, script);
        QFETCH(bool, printed);
        QFETCH(QStringList, log);
        QFETCH(QStringList, calls);
        const bool printedExpected = printed;
        const QStringList expectedCalls = calls;
        setUpWith(script);

        const bool result = m_service->printBytes(name.toStdString(), Bytes(bytes.begin(), bytes.end()));

        QCOMPARE(result, printedExpected);
        QCOMPARE(m_log, prefixed(log));
        QCOMPARE(this->calls(), expectedCalls);
        QCOMPARE(m_spooler->openPrinters, 0);
        if (result) {
            QCOMPARE(m_spooler->written, std::vector<Bytes>{Bytes(bytes.begin(), bytes.end())});
            QCOMPARE(m_sleeps, QList<int>{50});
        }
    }

    void kickCashDrawer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Script>("script");
        QTest::addColumn<bool>("kicked");
        QTest::addColumn<QStringList>("log");

        QTest::newRow("both writes") << "Receipt" << Script{} << true
                                     << QStringList{"✅ [kickCashDrawer] ESC @ init sent to 'Receipt'",
                                                    "✅ Cut + cash drawer kick sent to 'Receipt'"};
        QTest::newRow("init write fails, kick still sent")
            << "Receipt" << Script{.failingWrite = 0, .writeError = 1167} << false
            << QStringList{
                   "❌ [kickCashDrawer] WritePrinter (init) failed. Wrote 0 of 5 bytes. GetLastError: 1167",
                   "✅ Cut + cash drawer kick sent to 'Receipt'"};
        QTest::newRow("kick write short")
            << "Receipt" << Script{.failingWrite = 1, .shortWrite = 3} << false
            << QStringList{
                   "✅ [kickCashDrawer] ESC @ init sent to 'Receipt'",
                   "❌ [kickCashDrawer] WritePrinter (kick) failed. Wrote 3 of 8 bytes. GetLastError: 0"};
        QTest::newRow("page and doc refused are only logged")
            << "Receipt" << Script{.pageAndDocFail = true} << true
            << QStringList{"✅ [kickCashDrawer] ESC @ init sent to 'Receipt'",
                           "✅ Cut + cash drawer kick sent to 'Receipt'",
                           "⚠️ [kickCashDrawer] EndPagePrinter returned 0 for 'Receipt'",
                           "⚠️ [kickCashDrawer] EndDocPrinter returned 0 for 'Receipt'"};
        QTest::newRow("unknown printer")
            << "Nope" << Script{} << false
            << QStringList{"❌ [kickCashDrawer] OpenPrinter failed for printer: 'Nope'. GetLastError: 1801"};
        QTest::newRow("start doc refused")
            << "Receipt" << Script{.startDocError = 5} << false
            << QStringList{"❌ [kickCashDrawer] StartDocPrinter failed. GetLastError: 5"};
        QTest::newRow("empty name") << "" << Script{} << false
                                    << QStringList{"❌ printerName is null or empty"};
        QTest::newRow("exception") << "Receipt" << Script{.failingWrite = 1, .throwOnWrite = true} << false
                                   << QStringList{"✅ [kickCashDrawer] ESC @ init sent to 'Receipt'",
                                                  "❌ [kickCashDrawer] Exception: device vanished"};
    }

    void kickCashDrawer()
    {
        QFETCH(QString, name);
        QFETCH(Script, script);
        QFETCH(bool, kicked);
        QFETCH(QStringList, log);
        setUpWith(script);

        QCOMPARE(m_service->kickCashDrawer(name.toStdString()), kicked);
        QCOMPARE(m_log, prefixed(log));
        QCOMPARE(m_spooler->openPrinters, 0);
        if (calls().contains("WritePrinter 8") && !script.throwOnWrite) {
            QCOMPARE(calls().mid(1, 7),
                     (QStringList{"StartDocPrinter CashDrawerKick RAW", "StartPagePrinter", "WritePrinter 5",
                                  "WritePrinter 8", "EndPagePrinter", "EndDocPrinter", "ClosePrinter"}));
            QCOMPARE(m_sleeps, QList<int>{100});
        }
        if (kicked) {
            QCOMPARE(m_spooler->written, (std::vector<Bytes>{kickInit, kickCut}));
        }
    }

    void kickDrawerDirectUsb_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("port");
        QTest::addColumn<Script>("script");
        QTest::addColumn<bool>("kicked");
        QTest::addColumn<QStringList>("log");

        QTest::newRow("written to the port")
            << "Receipt"
            << "USB001" << Script{} << true
            << QStringList{"[DirectUSB] Printer \"Receipt\" is on port: USB001",
                           "[DirectUSB] Drawer kick sent to USB001 (11 bytes)"};
        QTest::newRow("unknown printer") << "Nope"
                                         << "USB001" << Script{} << false
                                         << QStringList{"[DirectUSB] Could not find port for printer: Nope"};
        QTest::newRow("printer without port")
            << "Receipt"
            << "" << Script{} << false << QStringList{"[DirectUSB] Could not find port for printer: Receipt"};
        QTest::newRow("port cannot be opened")
            << "Receipt"
            << "USB001" << Script{.createFileError = 5} << false
            << QStringList{"[DirectUSB] Printer \"Receipt\" is on port: USB001",
                           "[DirectUSB] CreateFile failed. Error: 5"};
        QTest::newRow("short write") << "Receipt"
                                     << "USB001"
                                     << Script{.failingWrite = 0, .writeError = 31, .shortWrite = 4} << false
                                     << QStringList{
                                            "[DirectUSB] Printer \"Receipt\" is on port: USB001",
                                            "[DirectUSB] WriteFile failed. Wrote 4 of 11 bytes. Error: 31"};
    }

    void kickDrawerDirectUsb()
    {
        QFETCH(QString, name);
        QFETCH(QString, port);
        QFETCH(Script, script);
        QFETCH(bool, kicked);
        QFETCH(QStringList, log);
        setUpWith(script);
        m_spooler->printers[u"Receipt"] = port.toStdU16String();

        QCOMPARE(m_service->kickDrawerDirectUsb(name.toStdString()), kicked);
        QCOMPARE(m_log, prefixed(log));
        QCOMPARE(m_spooler->openPrinters, 0);
        QCOMPARE(m_spooler->openFiles, 0);
        if (calls().contains("WriteFile 11")) {
            QVERIFY(calls().contains(R"(CreateFile \\.\USB001)"));
        }
        if (kicked) {
            QCOMPARE(m_spooler->written, std::vector<Bytes>{directKick});
        }
    }

    void testPrinterSendsOnlyInitialise()
    {
        setUpWith({});
        QVERIFY(m_service->testPrinter("Receipt"));
        QCOMPARE(m_spooler->written, (std::vector<Bytes>{{0x1B, 0x40}}));
        QVERIFY(calls().contains("StartDocPrinter Tarvendo Receipt RAW"));
    }

    void listPrinters()
    {
        setUpWith({});
        m_spooler->extraEnumNames = {u""};
        QCOMPARE(m_service->listPrinters(), (std::vector<std::string>{"Receipt", "إيصال"}));

        m_spooler->printers.clear();
        m_spooler->extraEnumNames.clear();
        QVERIFY(m_service->listPrinters().empty());
        QCOMPARE(calls().last(), QStringLiteral("EnumPrinters size")); // nothing to fetch

        m_spooler->printers = {{u"Receipt", u"USB001"}};
        m_spooler->enumFails = true;
        QVERIFY(m_service->listPrinters().empty());

        m_spooler->throwOnEnum = true;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_service->listPrinters());
    }
};

QTEST_GUILESS_MAIN(WindowsUsbPrintServiceTest)
#include "test_windows_usb_print_service.moc"
