#include "message_capture.h"
#include "print_fixture.h"
#include "virtual_printer_process.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace
{

const QByteArray receipt =
    QByteArray::fromHex("1b40") + "Tarvendo receipt" + QByteArray::fromHex("0a0a1d5600");
const QByteArray usbReceipt = QByteArray::fromHex("1b40") + "USB receipt" + QByteArray::fromHex("0a1d5600");
const QByteArray kickPin2 = QByteArray::fromHex("1b400a0a1b700019fa0a0a");
const QByteArray kickPin5 = QByteArray::fromHex("1b400a0a1b7001c8c80a0a");

const QString printed = QStringLiteral("تمت الطباعة بنجاح");
const QString nothingAttempted = QStringLiteral("فشلت الطباعة على جميع الطابعات المتصلة");

QByteArray fakeUsbBytes(const FakePrintSpooler& spooler, std::size_t index)
{
    const auto& bytes = spooler.written.at(index);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Calls a function for every log line as it is written, before the code that
// logged it goes on.
class LogHook
{
public:
    explicit LogHook(std::function<void(const QString&)> onLine) : m_onLine(std::move(onLine))
    {
        current = this;
        m_previous = qInstallMessageHandler(handle);
    }
    ~LogHook()
    {
        qInstallMessageHandler(m_previous);
        current = nullptr;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (current) {
            current->m_previous(type, context, message);
            current->m_onLine(message);
        }
    }
    static inline LogHook* current = nullptr;
    std::function<void(const QString&)> m_onLine;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// What a row configures; absent printers are left out of the configuration.
struct Setup {
    std::optional<PrinterConfig> wireless = std::nullopt;
    std::optional<PrinterConfig> usb = std::nullopt;
    bool wirelessEnabled = true;
    bool usbEnabled = true;
    std::uint32_t createFileError = 0;
    int failingWrite = -1;
    std::uint32_t writeError = 0;
    std::uint32_t spoolerStatus = 0; // the USB printer's PRINTER_INFO_2 Status flags
};
Q_DECLARE_METATYPE(Setup)

class PrinterManagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both printers print; the wireless drawer is kicked on pin 2 then pin 5, each
    // on a connection of its own after the receipt's.
    void bothPrintersPrintAndKick()
    {
        VirtualPrinter printer({});
        QVERIFY(printer.started());
        PrintFixture fixture;
        MessageCapture log;

        const auto result = QCoro::waitFor(fixture.manager->printWithPerPrinterContent(
            {PrinterConfig::wireless("127.0.0.1", printer.port), PrinterConfig::usb("Receipt")}, usbReceipt,
            receipt));

        QCOMPARE(result, (PrintResult{true, printed}));
        const QString first = printer.waitForLine(QRegularExpression("^job 1: "));
        const QString second = printer.waitForLine(QRegularExpression("^job 2: "));
        const QString third = printer.waitForLine(QRegularExpression("^job 3: "));
        QCOMPARE(readFile(jobBase(first) + ".bin"), receipt);
        QCOMPARE(readFile(jobBase(second) + ".bin"), kickPin2);
        QVERIFY(second.contains("kicks=pin2"));
        QCOMPARE(readFile(jobBase(third) + ".bin"), kickPin5);
        QVERIFY(third.contains("kicks=pin5"));

        QCOMPARE(fakeUsbBytes(*fixture.spooler, 0), usbReceipt);
        QCOMPARE(fixture.spoolerCalls("CreateFile"), QStringList{R"(CreateFile \\.\USB001)"});
        QVERIFY(log.contains("[PrinterManager] Drawer opened via direct USB write"));
        QVERIFY(
            log.contains("[PrinterManager] Wireless drawer kick complete — pin2=true, pin5=true (failures "
                         "ignored, receipt already sent)"));
        QCOMPARE(log.linesWith("[PrinterManager] Done"),
                 QStringList{"[PrinterManager] Done — 2 success, 0 failed"});
    }

    // An unreachable printer is skipped and switched off for later jobs; USB alone prints.
    void unreachableWirelessLeavesUsbAlone()
    {
        VirtualPrinter printer({"--refuse"});
        QVERIFY(printer.started());
        PrintFixture fixture;
        MessageCapture log;

        const auto result = QCoro::waitFor(fixture.manager->printWithPerPrinterContent(
            {PrinterConfig::wireless("127.0.0.1", printer.port), PrinterConfig::usb("Receipt")}, usbReceipt,
            receipt));

        QCOMPARE(result, (PrintResult{true, printed}));
        QCOMPARE(log.linesWith("[PrinterManager] Wireless reachability").size(), 1);
        QVERIFY(log.linesWith("[PrinterManager] Wireless reachability")
                    .first()
                    .startsWith(QStringLiteral("[PrinterManager] Wireless reachability check failed for "
                                               "127.0.0.1:%1 — فشل الاتصال: ")
                                    .arg(printer.port)));
        QVERIFY(
            log.contains("[PrinterManager] Skipping wireless print: disabled in settings, invalid config, or "
                         "not reachable"));
        QVERIFY(!fixture.prefs->isWirelessPrintingEnabled());
        QCOMPARE(fakeUsbBytes(*fixture.spooler, 0), usbReceipt);
        QCOMPARE(log.linesWith("[PrinterManager] Done"),
                 QStringList{"[PrinterManager] Done — 1 success, 0 failed"});
    }

    // The printer answers the reachability check, refuses the next two connections
    // and takes the third: pauses of 500 ms and 1000 ms, then success.
    void wirelessConnectRetries()
    {
        VirtualPrinter printer({});
        QVERIFY(printer.started());
        PrinterManager::Timings timings = PrintFixture::quick();
        timings.firstRetryPause = 500ms;
        timings.secondRetryPause = 1000ms;
        PrintFixture fixture(timings);
        MessageCapture log;
        int connected = 0;
        const LogHook hook([&](const QString& line) {
            // Synchronous, so the printer has switched before the next attempt starts.
            if (line.startsWith("[NativeTcp] ✅ Android: Connected") && ++connected == 1) {
                printer.command("refuse");
                printer.waitForLine(QRegularExpression("^refusing"), 5000, false);
            } else if (line.startsWith("[PrinterManager] Wireless: Attempt 2")) {
                printer.command("listen");
                printer.waitForLine(QRegularExpression("^listening"), 5000, false);
            }
        });

        const auto result = QCoro::waitFor(fixture.manager->printWithPerPrinterContent(
            {PrinterConfig::wireless("127.0.0.1", printer.port), std::nullopt}, {}, receipt));

        QCOMPARE(result, (PrintResult{true, printed}));
        const auto retries = log.linesWith("[PrinterManager] Wireless: Attempt");
        QCOMPARE(retries.size(), 2);
        QCOMPARE(retries[0],
                 QStringLiteral("[PrinterManager] Wireless: Attempt 1 — Connection failed: فشل الاتصال: "
                                "Connection refused — retrying in 500ms..."));
        QCOMPARE(retries[1],
                 QStringLiteral("[PrinterManager] Wireless: Attempt 2 — Connection failed: فشل الاتصال: "
                                "Connection refused — retrying in 1000ms..."));
        QCOMPARE(readFile(jobBase(printer.waitForLine(QRegularExpression("^job 1: "))) + ".bin"), receipt);
    }

    // A printer that takes the connection but never reads: every attempt's send
    // gives up after the bound, and the job fails instead of hanging.
    void stalledPrinterFailsEveryAttempt()
    {
        VirtualPrinter printer({"--stall"});
        QVERIFY(printer.started());
        PrintFixture fixture(PrintFixture::quick(), {.closeDelay = 10ms, .sendStallTimeout = 300ms});
        MessageCapture log;
        const QByteArray huge(48 * 1024 * 1024, 'x'); // more than the socket buffers hold

        const auto result = QCoro::waitFor(fixture.manager->printWithPerPrinterContent(
            {PrinterConfig::wireless("127.0.0.1", printer.port), std::nullopt}, {}, huge));

        QCOMPARE(result, PrintResult::error(QStringLiteral("فشل الاتصال بالطابعة اللاسلكية")));
        QCOMPARE(log.linesWith("[NativeTcp] ❌ Android: Send error").size(), 3);
        QCOMPARE(log.linesWith("[PrinterManager] Wireless: "),
                 (QStringList{"[PrinterManager] Wireless: Attempt 1 — Send failed — retrying in 5ms...",
                              "[PrinterManager] Wireless: Attempt 2 — Send failed — retrying in 10ms...",
                              "[PrinterManager] Wireless: All 3 attempts exhausted"}));
    }

    // What the network printer says before the receipt goes: paper end and an open
    // cover keep the job back with the cause named, a near end prints with a warning,
    // and a printer that does not answer prints as before, after the short wait.
    void wirelessCondition_data()
    {
        QTest::addColumn<QStringList>("condition");
        QTest::addColumn<bool>("withUsb");
        QTest::addColumn<PrintResult>("result");
        QTest::addColumn<bool>("wirelessPrinted");
        const QString paperEnd = QStringLiteral("فشلت الطباعة على الطابعة اللاسلكية: نفد الورق");
        QTest::newRow("ready") << QStringList{} << false << PrintResult{true, printed} << true;
        QTest::newRow("paper end") << QStringList{"--paper-end"} << false << PrintResult::error(paperEnd)
                                   << false;
        QTest::newRow("cover open") << QStringList{"--cover-open"} << false
                                    << PrintResult::error(
                                           QStringLiteral("فشلت الطباعة على الطابعة اللاسلكية: الغطاء مفتوح"))
                                    << false;
        QTest::newRow("paper near end")
            << QStringList{"--paper-near-end"} << false
            << PrintResult{true, printed, QStringLiteral("الطابعة اللاسلكية: الورق قارب على النفاد")} << true;
        QTest::newRow("no status answer")
            << QStringList{"--no-status"} << false << PrintResult{true, printed} << true;
        QTest::newRow("paper end, USB printed")
            << QStringList{"--paper-end"} << true << PrintResult{true, printed, paperEnd} << false;
    }
    void wirelessCondition()
    {
        QFETCH(QStringList, condition);
        QFETCH(bool, withUsb);
        QFETCH(PrintResult, result);
        QFETCH(bool, wirelessPrinted);
        VirtualPrinter printer(condition);
        QVERIFY(printer.started());
        PrintFixture fixture;
        MessageCapture log;

        const auto outcome = QCoro::waitFor(fixture.manager->printWithPerPrinterContent(
            {PrinterConfig::wireless("127.0.0.1", printer.port),
             withUsb ? std::optional(PrinterConfig::usb("Receipt")) : std::nullopt},
            usbReceipt, receipt));

        QCOMPARE(outcome, result);
        QVERIFY(
            !printer
                 .waitForLine(QRegularExpression("^connection 1: (answered|ignored) status requests 2=.*,4="))
                 .isEmpty());
        if (wirelessPrinted)
            QCOMPARE(readFile(jobBase(printer.waitForLine(QRegularExpression("^job 1: "))) + ".bin"),
                     receipt);
        else
            QVERIFY(log.linesWith("[NativeTcp] ✅ Android: Connected").size() == 1); // no connection for a job
        QVERIFY(fixture.prefs->isWirelessPrintingEnabled());
    }

    // Once the cause is gone the same job prints; the printer's condition changes while it runs.
    void printsOnceTheCauseIsGone()
    {
        VirtualPrinter printer({"--cover-open"});
        QVERIFY(printer.started());
        PrintFixture fixture;
        const MultiPrinterConfig config{PrinterConfig::wireless("127.0.0.1", printer.port), std::nullopt};

        QVERIFY(!QCoro::waitFor(fixture.manager->printWithPerPrinterContent(config, {}, receipt)).success);
        printer.command("ready");
        QVERIFY(!printer.waitForLine(QRegularExpression("^condition: ready")).isEmpty());
        QCOMPARE(QCoro::waitFor(fixture.manager->printWithPerPrinterContent(config, {}, receipt)),
                 (PrintResult{true, printed}));
        QCOMPARE(readFile(jobBase(printer.waitForLine(QRegularExpression("^job 1: "))) + ".bin"), receipt);
    }

    // A printer that printing switched off is named in the failure, this job and the
    // next, until the cashier sets the switch again.
    void switchedOffPrinterIsNamed()
    {
        VirtualPrinter printer({"--refuse"});
        QVERIFY(printer.started());
        PrintFixture fixture;
        const MultiPrinterConfig config{PrinterConfig::wireless("127.0.0.1", printer.port), std::nullopt};
        const PrintResult switchedOff = PrintResult::error(wirelessSwitchedOffMessage());

        QCOMPARE(QCoro::waitFor(fixture.manager->printWithPerPrinterContent(config, {}, receipt)),
                 switchedOff);
        QVERIFY(fixture.prefs->isWirelessSwitchedOffUnreachable());
        QCOMPARE(QCoro::waitFor(fixture.manager->printWithPerPrinterContent(config, {}, receipt)),
                 switchedOff);

        QCoro::waitFor(fixture.prefs->saveWirelessPrintingEnabled(false));
        QVERIFY(!fixture.prefs->isWirelessSwitchedOffUnreachable());
        QCOMPARE(QCoro::waitFor(fixture.manager->printWithPerPrinterContent(config, {}, receipt)),
                 PrintResult::error(nothingAttempted));
    }

    void outcomes_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<PrintResult>("result");
        QTest::addColumn<QStringList>("spoolerJobs");

        const auto usb = PrinterConfig::usb("Receipt");
        const QStringList receiptJob{"StartDocPrinter Tarvendo Receipt RAW"};
        QTest::newRow("no printer configured")
            << Setup{} << PrintResult::error("لم يتم إعداد الطابعة") << QStringList{};
        QTest::newRow("wireless switched off, no USB")
            << Setup{.wireless = PrinterConfig::wireless("127.0.0.1", 9), .wirelessEnabled = false}
            << PrintResult::error(nothingAttempted) << QStringList{};
        QTest::newRow("port 0 is no printer") << Setup{.wireless = PrinterConfig::wireless("127.0.0.1", 0)}
                                              << PrintResult::error(nothingAttempted) << QStringList{};
        QTest::newRow("USB switched off") << Setup{.usb = usb, .usbEnabled = false}
                                          << PrintResult::error(nothingAttempted) << QStringList{};
        QTest::newRow("USB name empty") << Setup{.usb = PrinterConfig::usb("")}
                                        << PrintResult::error("اسم الطابعة غير صالح") << QStringList{};
        QTest::newRow("USB printer offline: one attempt")
            << Setup{.usb = PrinterConfig::usb("Offline")}
            << PrintResult::error("فشلت الطباعة — تعذرت كتابة البيانات إلى الطابعة Offline") << QStringList{};
        QTest::newRow("USB printed, no drawer kick works")
            << Setup{.usb = usb, .createFileError = 5, .failingWrite = 1, .writeError = 1167}
            << PrintResult{true, printed}
            << QStringList{"StartDocPrinter Tarvendo Receipt RAW", "StartDocPrinter CashDrawerKick RAW"};
        QTest::newRow("USB printed, direct kick works")
            << Setup{.usb = usb} << PrintResult{true, printed} << receiptJob;
        QTest::newRow("USB out of paper: no job")
            << Setup{.usb = usb, .spoolerStatus = 0x10}
            << PrintResult::error("فشلت الطباعة على طابعة USB: نفد الورق") << QStringList{};
        QTest::newRow("USB cover open and offline: no job")
            << Setup{.usb = usb, .spoolerStatus = 0x400080}
            << PrintResult::error("فشلت الطباعة على طابعة USB: الغطاء مفتوح، الطابعة غير متصلة")
            << QStringList{};
    }

    void outcomes()
    {
        QFETCH(Setup, setup);
        QFETCH(PrintResult, result);
        QFETCH(QStringList, spoolerJobs);
        PrintFixture fixture;
        QCoro::waitFor(fixture.prefs->saveWirelessPrintingEnabled(setup.wirelessEnabled));
        QCoro::waitFor(fixture.prefs->saveUsbPrintingEnabled(setup.usbEnabled));
        fixture.spooler->createFileError = setup.createFileError;
        fixture.spooler->failingWrite = setup.failingWrite;
        fixture.spooler->writeError = setup.writeError;
        fixture.spooler->statusFlags[u"Receipt"] = setup.spoolerStatus;
        MessageCapture log;

        QCOMPARE(QCoro::waitFor(fixture.manager->printWithPerPrinterContent({setup.wireless, setup.usb},
                                                                            usbReceipt, receipt)),
                 result);
        QCOMPARE(fixture.spoolerCalls("StartDocPrinter"), spoolerJobs);
        QVERIFY(!log.contains("reachability")); // none of these reaches for the network
        QCOMPARE(fixture.prefs->isWirelessPrintingEnabled(), setup.wirelessEnabled);
    }
};

QTEST_GUILESS_MAIN(PrinterManagerTest)
#include "test_printer_manager.moc"
