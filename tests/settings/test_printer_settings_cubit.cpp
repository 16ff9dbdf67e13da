#include "app/app_prefs.h"
#include "message_capture.h"
#include "presentation/settings/viewModel/printer_settings_cubit.h"
#include "printer_settings_holder.h"
#include "printer_settings_save_cases.h"
#include "scripted_print_spooler.h"
#include "state_recorder.h"
#include "test_prefs.h"
#include "virtual_printer_process.h"

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace
{
QString noticeText(const PrinterSettingsState& state)
{
    return state.notice ? state.notice->text : QString();
}
} // namespace

class TestPrinterSettingsCubit : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::shared_ptr<AppPrefs> m_prefs;
    std::shared_ptr<ScriptedPrintSpooler> m_spooler;
    PrinterSettingsCubit::Timings m_timings;

    // A holder as the screen opens it: stored values loaded, detection answered.
    std::unique_ptr<PrinterSettingsCubit> open()
    {
        auto cubit = printerSettingsHolder(m_prefs, m_spooler, CapabilityProfile{}, m_timings);
        cubit->loadConfig();
        QCoro::waitFor(cubit->detectPrinters());
        return cubit;
    }

private Q_SLOTS:
    void init()
    {
        m_prefs = openTestPrefs(m_dir.filePath(QStringLiteral("p.ini")));
        m_spooler = std::make_shared<ScriptedPrintSpooler>();
        m_timings = {};
    }

    void cleanup() { m_spooler->holdWrites = false; }

    void loadsTheStoredValues_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("port"); // 0: none stored
        QTest::addColumn<QString>("wirelessMode");
        QTest::addColumn<QString>("usbMode");
        QTest::addColumn<bool>("wirelessOn");
        QTest::addColumn<QString>("portText");
        QTest::addColumn<PrintMode>("shownWirelessMode");
        QTest::addColumn<PrintMode>("shownUsbMode");
        QTest::newRow("nothing stored")
            << "" << 0 << ""
            << "" << true << "9100" << PrintMode::mainInvoice << PrintMode::mainInvoice;
        QTest::newRow("address and port")
            << "192.168.1.50" << 9101 << "productList"
            << "both" << false << "9101" << PrintMode::productList << PrintMode::both;
        QTest::newRow("address without port")
            << "10.0.0.7" << 0 << "both"
            << "mainInvoice" << true << "9100" << PrintMode::both << PrintMode::mainInvoice;
        QTest::newRow("list only on USB reads as the main invoice")
            << "" << 0 << ""
            << "productList" << true << "9100" << PrintMode::mainInvoice << PrintMode::mainInvoice;
    }
    void loadsTheStoredValues()
    {
        QFETCH(QString, ip);
        QFETCH(int, port);
        QFETCH(QString, wirelessMode);
        QFETCH(QString, usbMode);
        QFETCH(bool, wirelessOn);
        QFETCH(QString, portText);
        QFETCH(PrintMode, shownWirelessMode);
        QFETCH(PrintMode, shownUsbMode);
        QSettings raw(m_dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        if (!ip.isEmpty())
            raw.setValue("PRINTER_IP", ip);
        if (port)
            raw.setValue("PRINTER_PORT", port);
        if (!wirelessMode.isEmpty())
            raw.setValue("WIRELESS_PRINT_MODE", wirelessMode);
        if (!usbMode.isEmpty())
            raw.setValue("USB_PRINT_MODE", usbMode);
        raw.setValue("WIRELESS_PRINTING_ENABLED", wirelessOn);
        raw.sync();
        m_prefs = openTestPrefs(raw.fileName(), false);

        const auto cubit = open();
        QCOMPARE(cubit->state().ipText, ip);
        QCOMPARE(cubit->state().portText, portText);
        QCOMPARE(cubit->state().wirelessEnabled, wirelessOn);
        QVERIFY(cubit->state().usbEnabled);
        QCOMPARE(cubit->state().wirelessMode, shownWirelessMode);
        QCOMPARE(cubit->state().usbMode, shownUsbMode);
    }

    void detectionPicksThePrinter_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected"); // "": none
        QTest::newRow("the only printer is chosen") << QStringList{"XP-80C"} << ""
                                                    << "XP-80C";
        QTest::newRow("two printers, none chosen") << QStringList{"A", "B"} << ""
                                                   << "";
        QTest::newRow("stored printer kept") << QStringList{"A", "B"} << "B"
                                             << "B";
        QTest::newRow("stored printer gone") << QStringList{"A", "B"} << "Old"
                                             << "";
        QTest::newRow("gone, the only one left is chosen") << QStringList{"A"} << "Old"
                                                           << "A";
        QTest::newRow("no printers") << QStringList{} << "Old"
                                     << "";
    }
    void detectionPicksThePrinter()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, stored);
        QFETCH(QString, selected);
        m_spooler->setNames(installed);
        if (!stored.isEmpty())
            QCoro::waitFor(m_prefs->saveUsbPrinterConfig(PrinterConfig::usb(stored)));

        const auto cubit = open();
        QCOMPARE(cubit->state().detectedPrinters, installed);
        QCOMPARE(cubit->state().selectedUsbPrinter.value_or(QString()), selected);
    }

    void failedDetectionKeepsTheList()
    {
        m_spooler->setNames({"A", "B"});
        const auto cubit = open();
        cubit->selectUsbPrinter(QStringLiteral("B"));
        m_spooler->enumThrows = true;
        StateRecorder recorder(*cubit);
        QCoro::waitFor(cubit->detectPrinters());
        QCOMPARE(int(m_spooler->enumerations), 2);
        QVERIFY(recorder.states().empty());
        QCOMPARE(cubit->state().detectedPrinters, (QStringList{"A", "B"}));
        QCOMPARE(cubit->state().selectedUsbPrinter, QStringLiteral("B"));
    }

    // The switches are stored when toggled; the other edits only by save.
    void switchesAreStoredAtOnce()
    {
        const auto cubit = open();
        QCoro::waitFor(cubit->setWirelessEnabled(false));
        QVERIFY(!m_prefs->isWirelessPrintingEnabled());
        QVERIFY(m_prefs->isUsbPrintingEnabled());
        QCoro::waitFor(cubit->setUsbEnabled(false));
        QVERIFY(!m_prefs->isUsbPrintingEnabled());
        cubit->setIpText(QStringLiteral("10.0.0.9"));
        cubit->setWirelessMode(PrintMode::both);
        QVERIFY(!cubit->state().wirelessEnabled);
        QVERIFY(!cubit->state().usbEnabled);
        QVERIFY(!cubit->state().notice);
        QVERIFY(!m_prefs->getPrinterConfig().has_value());
        QCOMPARE(m_prefs->getWirelessPrintMode(), PrintMode::mainInvoice);
    }

    void wirelessTest_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QStringList>("printerArguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("failure");
        const QString connected = QStringLiteral("تم الاتصال بالطابعة اللاسلكية بنجاح");
        QTest::newRow("printer answers") << " 127.0.0.1 " << QStringList{} << connected << false;
        QTest::newRow("printer refuses")
            << "127.0.0.1" << QStringList{"--refuse"}
            << "فشل الاتصال: تأكد من أن:\n1. الجهاز متصل بنفس شبكة WiFi\n2. الطابعة تعمل وموصلة بالشبكة\n"
               "فشل الاتصال: Connection refused"
            << true;
        QTest::newRow("no address") << "  " << QStringList{} << "يرجى إدخال عنوان IP الطابعة أولاً" << true;
        QTest::newRow("paper near end")
            << "127.0.0.1" << QStringList{"--paper-near-end"} << "متصلة — الورق قارب على النفاد" << false;
        QTest::newRow("paper end and cover open") << "127.0.0.1" << QStringList{"--paper-end", "--cover-open"}
                                                  << "متصلة — الغطاء مفتوح، نفد الورق" << true;
        QTest::newRow("status not answered")
            << "127.0.0.1" << QStringList{"--no-status"} << connected << false;
    }
    void wirelessTest()
    {
        QFETCH(QString, ip);
        QFETCH(QStringList, printerArguments);
        QFETCH(QString, message);
        QFETCH(bool, failure);
        const bool refuse = printerArguments.contains("--refuse");
        VirtualPrinter printer(printerArguments);
        QVERIFY(printer.started());
        const auto cubit = open();
        cubit->setIpText(ip);
        cubit->setPortText(QString::number(printer.port));
        StateRecorder recorder(*cubit);
        MessageCapture log;

        QCoro::waitFor(cubit->testWirelessConnection());
        const bool tried = !ip.trimmed().isEmpty();
        QCOMPARE(noticeText(cubit->state()), message);
        QCOMPARE(cubit->state().notice->failure, failure);
        QVERIFY(!cubit->state().testingWireless);
        QCOMPARE(!recorder.states().empty() && recorder.states().front().testingWireless, tried);
        QCOMPARE(log.linesWith("[NativeTcp] Android: Connecting").size(), tried ? 1 : 0);
        if (!refuse && tried) {
            // A connection test prints nothing.
            QVERIFY(
                !printer.waitForLine(QRegularExpression("^connection 1: (answered|ignored) status requests "))
                     .isEmpty());
            QVERIFY(printer.files().isEmpty());
        }
        // A test changes no setting.
        QVERIFY(!m_prefs->getPrinterConfig().has_value());
    }

    void wirelessTestWithAPortThatIsNoNumberTries9100()
    {
        m_timings.wirelessTestTimeout = 300ms;
        const auto cubit = open();
        cubit->setIpText(QStringLiteral("127.0.0.1"));
        cubit->setPortText(QStringLiteral("raw"));
        MessageCapture log;
        QCoro::waitFor(cubit->testWirelessConnection());
        QCOMPARE(log.linesWith("[NativeTcp] Android: Connecting"),
                 QStringList{"[NativeTcp] Android: Connecting to 127.0.0.1:9100..."});
    }

    void usbTest_data()
    {
        QTest::addColumn<QString>("choose");
        QTest::addColumn<bool>("hang");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer chosen") << "" << false << "يرجى اختيار اسم الطابعة أولاً";
        QTest::newRow("printer answers") << "A" << false << "تم الاتصال بطابعة USB بنجاح";
        QTest::newRow("printer gone since detection")
            << "B" << false << "فشل الاتصال — تأكد من توصيل الطابعة";
        QTest::newRow("spooler hangs") << "A" << true << "فشل الاتصال — لم تستجب الطابعة. تأكد من تشغيلها";
    }
    void usbTest()
    {
        QFETCH(QString, choose);
        QFETCH(bool, hang);
        QFETCH(QString, message);
        m_timings.usbTestTimeout = 200ms;
        m_spooler->setNames({"A", "B"});
        const auto cubit = open();
        if (!choose.isEmpty())
            cubit->selectUsbPrinter(choose);
        if (choose == "B")
            m_spooler->setNames({"A"});
        m_spooler->holdWrites = hang;
        StateRecorder recorder(*cubit);

        QCoro::waitFor(cubit->testUsbConnection());
        QCOMPARE(noticeText(cubit->state()), message);
        QVERIFY(!cubit->state().testingUsb);
        QCOMPARE(!recorder.states().empty() && recorder.states().front().testingUsb, !choose.isEmpty());
        if (hang) {
            // The late answer is not published.
            cubit->clearNotice();
            recorder.clear();
            m_spooler->holdWrites = false;
            QTest::qWait(200);
            QVERIFY(recorder.states().empty());
        }
    }

    void saveValidatesThenStores_data() { addSaveCases(); }
    void saveValidatesThenStores()
    {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(QString, message);
        QFETCH(QString, storedIp);
        QFETCH(int, storedPort);
        QCoro::waitFor(m_prefs->savePrinterConfig(PrinterConfig::wireless("1.1.1.1", 9000)));
        m_spooler->setNames({"A", "B"});
        const auto cubit = open();
        cubit->setIpText(ip);
        cubit->setPortText(port);
        cubit->setWirelessMode(PrintMode::productList);
        cubit->setUsbMode(PrintMode::both);
        cubit->selectUsbPrinter(QStringLiteral("B"));

        QCoro::waitFor(cubit->saveConfig());
        const bool saved = message == savedMessage;
        QCOMPARE(noticeText(cubit->state()), message);
        QCOMPARE(cubit->state().notice->failure, !saved);
        QCOMPARE(cubit->state().saved, saved);
        QVERIFY(!cubit->state().saving);
        compareStoreAfterSave(*m_prefs, storedIp, storedPort, saved);
    }

    void saveWithoutAChosenPrinterRemovesTheUsbPrinter()
    {
        QCoro::waitFor(m_prefs->saveUsbPrinterConfig(PrinterConfig::usb("Gone")));
        const auto cubit = open();
        QVERIFY(!cubit->state().selectedUsbPrinter);
        QCoro::waitFor(cubit->saveConfig());
        QVERIFY(cubit->state().saved);
        QVERIFY(!m_prefs->getUsbPrinterConfig().has_value());
    }

    // A store that cannot write must not be reported as saved, nor a switch
    // that could not be stored pass unnoticed.
    void storeThatCannotWriteIsReported()
    {
        const QString blocked = m_dir.filePath(QStringLiteral("blocked.ini"));
        QVERIFY(QDir().mkpath(blocked)); // a folder where the settings file should be
        m_prefs = openTestPrefs(blocked);
        const auto cubit = open();
        cubit->setIpText(QStringLiteral("10.0.0.5"));
        QCoro::waitFor(cubit->saveConfig());
        QCOMPARE(noticeText(cubit->state()), QStringLiteral("تعذر حفظ إعدادات الطابعة"));
        QVERIFY(!cubit->state().saved);
        QVERIFY(!cubit->state().saving);

        cubit->clearNotice();
        QCoro::waitFor(cubit->setUsbEnabled(false));
        QCOMPARE(noticeText(cubit->state()), QStringLiteral("تعذر حفظ إعدادات الطابعة"));
    }

    void resetClearsEverything()
    {
        QCoro::waitFor(m_prefs->savePrinterConfig(PrinterConfig::wireless("10.0.0.5", 9101)));
        QCoro::waitFor(m_prefs->saveUsbPrinterConfig(PrinterConfig::usb("A")));
        QCoro::waitFor(m_prefs->saveWirelessPrintingEnabled(false));
        QCoro::waitFor(m_prefs->saveUsbPrintingEnabled(false));
        QCoro::waitFor(m_prefs->saveWirelessPrintMode(PrintMode::both));
        QCoro::waitFor(m_prefs->saveUsbPrintMode(PrintMode::both));
        m_spooler->setNames({"A", "B"});
        const auto cubit = open();
        QCOMPARE(cubit->state().selectedUsbPrinter, QStringLiteral("A"));

        QCoro::waitFor(cubit->resetAllConfig());
        QCOMPARE(noticeText(cubit->state()), QStringLiteral("تمت إعادة تعيين إعدادات الطابعة"));
        QVERIFY(!m_prefs->getPrinterConfig().has_value());
        QVERIFY(!m_prefs->getUsbPrinterConfig().has_value());
        QVERIFY(m_prefs->isWirelessPrintingEnabled());
        QVERIFY(m_prefs->isUsbPrintingEnabled());
        QCOMPARE(m_prefs->getWirelessPrintMode(), PrintMode::mainInvoice);
        QCOMPARE(m_prefs->getUsbPrintMode(), PrintMode::mainInvoice);
        const PrinterSettingsState& state = cubit->state();
        QCOMPARE(state.ipText, QString());
        QCOMPARE(state.portText, QStringLiteral("9100"));
        QVERIFY(state.wirelessEnabled && state.usbEnabled);
        // The print modes keep what the screen showed; no printers until detection runs again.
        QCOMPARE(state.wirelessMode, PrintMode::both);
        QCOMPARE(state.usbMode, PrintMode::both);
        QVERIFY(state.detectedPrinters.isEmpty());
        QVERIFY(!state.selectedUsbPrinter);
        QCoro::waitFor(cubit->detectPrinters());
        QCOMPARE(cubit->state().detectedPrinters, (QStringList{"A", "B"}));
        QVERIFY(!cubit->state().selectedUsbPrinter);
    }

    // Closed while the USB test waits: the late answer publishes nothing, and
    // a save begun before closing still stores everything.
    void resultsAfterClosingAreDropped()
    {
        m_timings.usbTestTimeout = 10s;
        m_spooler->setNames({"A"});
        const auto cubit = open();
        m_spooler->holdWrites = true;
        auto testing = cubit->testUsbConnection();
        QTRY_COMPARE(int(m_spooler->writes), 1);
        cubit->setIpText(QStringLiteral("10.0.0.5"));
        auto saving = cubit->saveConfig();
        StateRecorder recorder(*cubit);
        cubit->close();
        m_spooler->holdWrites = false;
        QCoro::waitFor(std::move(saving));
        QTest::qWait(300);
        QVERIFY(recorder.states().empty());
        QCOMPARE(m_prefs->getPrinterConfig()->ip, QStringLiteral("10.0.0.5"));
        QCOMPARE(m_prefs->getUsbPrinterConfig()->usbPrinterName, QStringLiteral("A"));
    }

    void previewNeedsTheShopRecord()
    {
        const auto cubit = open();
        QCOMPARE(QCoro::waitFor(cubit->renderPreview()).has_value(), false);
        QCOMPARE(noticeText(cubit->state()), QStringLiteral("بيانات المتجر غير متوفرة"));
        QVERIFY(!cubit->state().previewing);
    }

    void isValidIpAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("usual") << "192.168.1.100" << true;
        QTest::newRow("bounds") << "0.0.0.255" << true;
        QTest::newRow("256") << "10.0.0.256" << false;
        QTest::newRow("five parts") << "1.2.3.4.5" << false;
        QTest::newRow("empty part") << "1..3.4" << false;
        QTest::newRow("negative") << "1.-2.3.4" << false;
        QTest::newRow("host name") << "printer.local" << false;
    }
    void isValidIpAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(PrinterSettingsCubit::isValidIpAddress(text), valid);
    }
};

QTEST_MAIN(TestPrinterSettingsCubit)
#include "test_printer_settings_cubit.moc"
