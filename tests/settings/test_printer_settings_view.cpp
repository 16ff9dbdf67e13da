#include "app/app_prefs.h"
#include "cups_queue.h"
#include "data/print/system_print_spooler.h"
#include "message_capture.h"
#include "presentation/base/application_theme.h"
#include "presentation/base/toggle_switch.h"
#include "presentation/settings/components/busy_button.h"
#include "presentation/settings/components/receipt_preview_dialog.h"
#include "presentation/settings/components/switch_tile.h"
#include "presentation/settings/view/printer_settings_view.h"
#include "printer_settings_holder.h"
#include "printer_settings_save_cases.h"
#include "screen_window.h"
#include "scripted_print_spooler.h"
#include "test_prefs.h"
#include "translation/translation_loader.h"
#include "virtual_printer_process.h"

#include <QApplication>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <stdexcept>

using namespace std::chrono_literals;

namespace
{
const QString home = QStringLiteral("/home");
const QString settingsRoute = QStringLiteral("/printer-settings");

QStringList itemTexts(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

// The printer list shows each name inside a left-to-right embedding.
QStringList printerNames(const QComboBox* list)
{
    QStringList names;
    for (QString text : itemTexts(list)) {
        if (!text.startsWith(QChar(0x202A)) || !text.endsWith(QChar(0x202C)))
            return {QStringLiteral("not embedded: ") + text};
        names.append(text.mid(1, text.size() - 2));
    }
    return names;
}
} // namespace

class TestPrinterSettingsView : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::shared_ptr<AppPrefs> m_prefs;
    std::shared_ptr<ScriptedPrintSpooler> m_spooler;
    std::shared_ptr<PrintSpooler> m_nextSpooler;
    PrinterSettingsCubit::Timings m_timings;
    CapabilityProfile m_profile;
    std::unique_ptr<ScreenWindow> m_window;
    std::unique_ptr<VirtualPrinter> m_cupsPrinter;
    std::unique_ptr<CupsQueue> m_cups;
    QString m_cupsQueue;

    // The screen pushed over a home page, as the sidebar opens it; detection
    // has answered when this returns.
    PrinterSettingsView* open()
    {
        m_window = std::make_unique<ScreenWindow>(QSize(1100, 900));
        m_window->addPlainRoute(home);
        m_window->navigation.addRoute(settingsRoute, [this] {
            return new PrinterSettingsView(
                printerSettingsHolder(m_prefs, m_nextSpooler, m_profile, m_timings), m_window->navigation);
        });
        const int enumerations = m_spooler->enumerations;
        auto* view = m_window->open<PrinterSettingsView>(home, settingsRoute);
        if (m_nextSpooler == m_spooler)
            (void)QTest::qWaitFor([&] { return m_spooler->enumerations > enumerations; });
        // The answer travels back from the worker thread.
        QTest::qWait(100);
        return view;
    }

    QStringList toasts() const { return m_window->toasts(); }

    void clearToasts() { qDeleteAll(m_window->host.findChildren<QWidget*>(QStringLiteral("toast"))); }

    QDialog* resetDialog(PrinterSettingsView* view) const
    {
        return view->findChild<QDialog*>(QStringLiteral("resetDialog"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        applyApplicationTheme();
        TranslationLoader::init();
        const auto profile = loadCapabilityProfile();
        QVERIFY(profile.has_value());
        m_profile = *profile;

        // A raw queue of our own on the private scheduler, printing to a virtual printer.
        if (!CupsQueue::schedulerRunning())
            return;
        m_cupsPrinter = std::make_unique<VirtualPrinter>(QStringList{});
        QVERIFY(m_cupsPrinter->started());
        m_cups = std::make_unique<CupsQueue>(QStringLiteral("TarvendoSettings"), m_cupsPrinter->port);
        m_cupsQueue = m_cups->name();
        QVERIFY(!m_cupsQueue.isEmpty());
    }

    void cleanupTestCase() { m_cups.reset(); }

    void init()
    {
        m_prefs = openTestPrefs(m_dir.filePath(QStringLiteral("p.ini")));
        m_spooler = std::make_shared<ScriptedPrintSpooler>();
        m_nextSpooler = m_spooler;
        m_timings = {};
    }

    void cleanup()
    {
        m_spooler->holdWrites = false;
        m_window.reset();
    }

    // The widgets show what the holder loaded (its cases: the holder's own test).
    void opensWithTheStoredValues()
    {
        QCoro::waitFor(m_prefs->savePrinterConfig(PrinterConfig::wireless("192.168.1.50", 9101)));
        QCoro::waitFor(m_prefs->saveWirelessPrintMode(PrintMode::productList));
        QCoro::waitFor(m_prefs->saveUsbPrintMode(PrintMode::both));
        QCoro::waitFor(m_prefs->saveWirelessPrintingEnabled(false));

        PrinterSettingsView* view = open();
        QCOMPARE(view->ipField()->text(), QStringLiteral("192.168.1.50"));
        QCOMPARE(view->portField()->text(), QStringLiteral("9101"));
        QVERIFY(!view->wirelessSwitch()->toggle()->isChecked());
        QVERIFY(view->usbSwitch()->toggle()->isChecked());
        QCOMPARE(view->wirelessModeList()->currentText(), QStringLiteral("فاتورة المنتجات"));
        QCOMPARE(view->usbModeList()->currentText(), QStringLiteral("كلاهما"));
    }

    // The texts the cashier reads, and the lists' choices.
    void showsBothTabsWithTheirControls()
    {
        PrinterSettingsView* view = open();
        QCOMPARE(view->tabs()->count(), 2);
        QCOMPARE(view->tabs()->tabText(0), QStringLiteral("لاسلكي"));
        QCOMPARE(view->tabs()->tabText(1), QStringLiteral("USB"));
        QStringList texts;
        for (const QLabel* label : view->findChildren<QLabel*>())
            texts.append(label->text());
        for (const char* text :
             {"إعدادات الطابعة", "إعدادات الطابعة اللاسلكية",
              "أدخل عنوان IP ومنفذ الطابعة الحرارية للطباعة عبر الشبكة", "عنوان IP الطابعة", "رقم المنفذ",
              "معظم طابعات الإيصالات الحرارية تستخدم المنفذ 9100", "إعدادات طابعة USB",
              "اختر اسم الطابعة من القائمة (يتم الكشف تلقائياً)", "اسم الطابعة"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        QCOMPARE(texts.count(QStringLiteral("نوع الطباعة")), 2);
        QCOMPARE(view->wirelessSwitch()->title(), QStringLiteral("تفعيل الطباعة اللاسلكية"));
        QCOMPARE(view->wirelessSwitch()->subtitle(),
                 QStringLiteral("عند الإيقاف يتم تخطي الطابعة اللاسلكية    "));
        QCOMPARE(view->usbSwitch()->title(), QStringLiteral("تفعيل الطباعة عبر USB"));
        QCOMPARE(view->usbSwitch()->subtitle(),
                 QStringLiteral("عند الإيقاف يتم تخطي طابعة USB والطباعة اللاسلكي فقط"));
        QCOMPARE(view->ipField()->placeholderText(), QStringLiteral("مثال: 192.168.1.100"));
        QCOMPARE(view->portField()->placeholderText(), QStringLiteral("المنفذ الافتراضي: 9100"));
        QCOMPARE(itemTexts(view->wirelessModeList()),
                 (QStringList{"الفاتورة الرئيسية", "فاتورة المنتجات", "كلاهما"}));
        QCOMPARE(itemTexts(view->usbModeList()), (QStringList{"الفاتورة الرئيسية", "كلاهما"}));
        QCOMPARE(view->wirelessTestButton()->text(), QStringLiteral("اختبار الاتصال اللاسلكي"));
        QCOMPARE(view->usbTestButton()->text(), QStringLiteral("اختبار اتصال USB"));
        QCOMPARE(view->refreshButton()->text(), QStringLiteral("تحديث قائمة الطابعات"));
        QCOMPARE(view->saveButtons().size(), 2);
        QCOMPARE(view->resetButtons().size(), 2);
        for (int tab = 0; tab < 2; ++tab) {
            QCOMPARE(view->saveButtons()[tab]->text(), QStringLiteral("حفظ الإعدادات"));
            QCOMPARE(view->resetButtons()[tab]->text(), QStringLiteral("إعادة تعيين جميع الإعدادات"));
        }
    }

    void detectionPicksThePrinter_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected"); // index in the list, -1: none
        QTest::addColumn<QString>("hint");
        QTest::newRow("the only printer is chosen") << QStringList{"XP-80C"} << "" << 0 << "اختر اسم الطابعة";
        QTest::newRow("stored printer kept") << QStringList{"A", "B"} << "B" << 1 << "اختر اسم الطابعة";
        QTest::newRow("no printers") << QStringList{} << "Old" << -1 << "لم يتم العثور على طابعات";
    }
    void detectionPicksThePrinter()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, stored);
        QFETCH(int, selected);
        QFETCH(QString, hint);
        m_spooler->setNames(installed);
        if (!stored.isEmpty())
            QCoro::waitFor(m_prefs->saveUsbPrinterConfig(PrinterConfig::usb(stored)));

        PrinterSettingsView* view = open();
        QCOMPARE(printerNames(view->printerList()), installed);
        QCOMPARE(view->printerList()->currentIndex(), selected);
        QCOMPARE(view->printerList()->placeholderText(), hint);
        QCOMPARE(view->state().selectedUsbPrinter.has_value(), selected >= 0);
    }

    // Switches are stored when toggled; the back button stores nothing else.
    void switchesAreStoredAtOnceAndBackKeepsThem()
    {
        PrinterSettingsView* view = open();
        QTest::mouseClick(view->wirelessSwitch()->toggle(), Qt::LeftButton);
        QVERIFY(!m_prefs->isWirelessPrintingEnabled());
        QVERIFY(m_prefs->isUsbPrintingEnabled());
        // Clicking the row works as well as the switch itself.
        QTest::mouseClick(view->usbSwitch(), Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(!m_prefs->isUsbPrintingEnabled());
        view->ipField()->setText(QStringLiteral("10.0.0.9"));
        view->wirelessModeList()->setCurrentIndex(2);

        QTest::mouseClick(view->backButton(), Qt::LeftButton);
        QCOMPARE(m_window->navigation.location(), home);
        QVERIFY(!m_prefs->isWirelessPrintingEnabled());
        QVERIFY(!m_prefs->isUsbPrintingEnabled());
        QVERIFY(!m_prefs->getPrinterConfig().has_value());
        QCOMPARE(m_prefs->getWirelessPrintMode(), PrintMode::mainInvoice);
    }

    void wirelessTest_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("port"); // "printer": the virtual printer's port
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("message");
        QTest::newRow("printer answers") << " 127.0.0.1 "
                                         << "printer" << false << "تم الاتصال بالطابعة اللاسلكية بنجاح";
        QTest::newRow("printer refuses")
            << "127.0.0.1"
            << "printer" << true
            << "فشل الاتصال: تأكد من أن:\n1. الجهاز متصل بنفس شبكة WiFi\n2. الطابعة تعمل وموصلة بالشبكة\n"
               "فشل الاتصال: Connection refused";
        QTest::newRow("no address") << "  "
                                    << "printer" << false << "يرجى إدخال عنوان IP الطابعة أولاً";
    }
    void wirelessTest()
    {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(bool, refuse);
        QFETCH(QString, message);
        VirtualPrinter printer(refuse ? QStringList{"--refuse"} : QStringList{});
        QVERIFY(printer.started());
        PrinterSettingsView* view = open();
        view->ipField()->setText(ip);
        view->portField()->setText(port == "printer" ? QString::number(printer.port) : port);
        MessageCapture log;

        QTest::mouseClick(view->wirelessTestButton(), Qt::LeftButton);
        if (!ip.trimmed().isEmpty()) {
            QVERIFY(!view->wirelessTestButton()->isEnabled());
            QCOMPARE(view->wirelessTestButton()->text(), QStringLiteral("جاري الاختبار..."));
        }
        QTRY_COMPARE(toasts(), QStringList{message});
        QTRY_VERIFY(view->wirelessTestButton()->isEnabled());
        QCOMPARE(view->wirelessTestButton()->text(), QStringLiteral("اختبار الاتصال اللاسلكي"));
        QCOMPARE(log.linesWith("[NativeTcp] Android: Connecting").size(), ip.trimmed().isEmpty() ? 0 : 1);
        if (!refuse && !ip.trimmed().isEmpty()) {
            // A connection test prints nothing.
            QVERIFY(!printer.waitForLine(QRegularExpression("^connection 1: answered status requests "))
                         .isEmpty());
            QVERIFY(printer.files().isEmpty());
        }
        // A test changes no setting.
        QVERIFY(!m_prefs->getPrinterConfig().has_value());
    }

    void usbTest_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("choose");
        QTest::addColumn<bool>("hang");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer chosen")
            << QStringList{"A", "B"} << "" << false << "يرجى اختيار اسم الطابعة أولاً";
        QTest::newRow("printer gone since detection")
            << QStringList{"A", "B"} << "B" << false << "فشل الاتصال — تأكد من توصيل الطابعة";
        QTest::newRow("spooler hangs")
            << QStringList{"A", "B"} << "A" << true << "فشل الاتصال — لم تستجب الطابعة. تأكد من تشغيلها";
    }
    void usbTest()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, choose);
        QFETCH(bool, hang);
        QFETCH(QString, message);
        m_timings.usbTestTimeout = 200ms;
        m_spooler->setNames(installed);
        PrinterSettingsView* view = open();
        if (!choose.isEmpty())
            view->printerList()->setCurrentIndex(int(installed.indexOf(choose)));
        if (choose == "B")
            m_spooler->setNames({"A"});
        m_spooler->holdWrites = hang;

        QTest::mouseClick(view->usbTestButton(), Qt::LeftButton);
        if (hang) {
            QVERIFY(!view->usbTestButton()->isEnabled());
            QCOMPARE(view->usbTestButton()->text(), QStringLiteral("جاري الاختبار..."));
        }
        QTRY_COMPARE(toasts(), QStringList{message});
        QVERIFY(view->usbTestButton()->isEnabled());
        QCOMPARE(view->usbTestButton()->text(), QStringLiteral("اختبار اتصال USB"));
        if (hang) {
            // The late answer is not shown a second time.
            m_spooler->holdWrites = false;
            QTest::qWait(200);
            QCOMPARE(toasts(), QStringList{message});
        }
    }

    // The real spooler: detection lists our CUPS queue, and the test sends it
    // a job holding only the initialise command.
    void usbTestPrintsTheInitJobThroughCups()
    {
        if (m_cupsQueue.isEmpty())
            QSKIP("needs the private CUPS scheduler that scripts/test starts (CUPS_SERVER)");
        m_nextSpooler = std::make_shared<SystemPrintSpooler>();
        PrinterSettingsView* view = open();
        QTRY_VERIFY(printerNames(view->printerList()).contains(m_cupsQueue));
        view->printerList()->setCurrentIndex(view->printerList()->findData(m_cupsQueue));

        QTest::mouseClick(view->usbTestButton(), Qt::LeftButton);
        QTRY_COMPARE(toasts(), QStringList{"تم الاتصال بطابعة USB بنجاح"});
        const QString job = m_cupsPrinter->waitForLine(QRegularExpression("^job \\d+: "), 30000);
        QVERIFY2(job.startsWith(QStringLiteral("job ")), qPrintable(job));
        QCOMPARE(readFile(jobBase(job) + QStringLiteral(".bin")), QByteArray("\x1b\x40"));
    }

    void saveValidatesThenStores_data()
    {
        addSaveCases(
            {"both wrong: the address wins", "blanks around both", "address without port removes it"});
    }
    void saveValidatesThenStores()
    {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(QString, message);
        QFETCH(QString, storedIp);
        QFETCH(int, storedPort);
        QCoro::waitFor(m_prefs->savePrinterConfig(PrinterConfig::wireless("1.1.1.1", 9000)));
        m_spooler->setNames({"A", "B"});
        PrinterSettingsView* view = open();
        view->ipField()->setText(ip);
        view->portField()->setText(port);
        view->wirelessModeList()->setCurrentIndex(1);
        view->usbModeList()->setCurrentIndex(1);
        view->printerList()->setCurrentIndex(1);

        QTest::mouseClick(view->saveButtons().constLast(), Qt::LeftButton);
        QTRY_COMPARE(toasts(), QStringList{message});
        const bool saved = message == savedMessage;
        compareStoreAfterSave(*m_prefs, storedIp, storedPort, saved);
        QCOMPARE(m_window->navigation.location(), saved ? home : settingsRoute);
    }

    // A store that cannot write must not be reported as saved.
    void saveThatCannotBeWrittenStaysOpen()
    {
        const QString blocked = m_dir.filePath(QStringLiteral("blocked.ini"));
        QVERIFY(QDir().mkpath(blocked)); // a folder where the settings file should be
        m_prefs = openTestPrefs(blocked);
        PrinterSettingsView* view = open();
        view->ipField()->setText(QStringLiteral("10.0.0.5"));
        QTest::mouseClick(view->saveButtons().constFirst(), Qt::LeftButton);
        QTRY_COMPARE(toasts(), QStringList{"تعذر حفظ إعدادات الطابعة"});
        QCOMPARE(m_window->navigation.location(), settingsRoute);
        QVERIFY(view->saveButtons().constFirst()->isEnabled());
    }

    void resetAsksThenClearsEverything()
    {
        QCoro::waitFor(m_prefs->savePrinterConfig(PrinterConfig::wireless("10.0.0.5", 9101)));
        QCoro::waitFor(m_prefs->saveUsbPrinterConfig(PrinterConfig::usb("A")));
        QCoro::waitFor(m_prefs->saveWirelessPrintingEnabled(false));
        QCoro::waitFor(m_prefs->saveUsbPrintingEnabled(false));
        QCoro::waitFor(m_prefs->saveWirelessPrintMode(PrintMode::both));
        QCoro::waitFor(m_prefs->saveUsbPrintMode(PrintMode::both));
        m_spooler->setNames({"A", "B"});
        PrinterSettingsView* view = open();
        QCOMPARE(view->printerList()->currentData().toString(), QStringLiteral("A"));

        // "إلغاء", then closing the dialog otherwise: both count as no.
        for (const bool escape : {false, true}) {
            QTest::mouseClick(view->resetButtons().constFirst(), Qt::LeftButton);
            QDialog* dialog = resetDialog(view);
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(dialog->windowTitle(), QStringLiteral("إعادة تعيين إعدادات الطابعة"));
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->findChild<QPushButton*>("resetNo"), Qt::LeftButton);
            QTRY_VERIFY(!resetDialog(view));
            QTest::qWait(20);
            QVERIFY(m_prefs->getPrinterConfig().has_value());
            QVERIFY(toasts().isEmpty());
        }

        QTest::mouseClick(view->resetButtons().constLast(), Qt::LeftButton);
        QDialog* dialog = resetDialog(view);
        QVERIFY(dialog);
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY(texts.contains("سيتم حذف جميع إعدادات الطابعة اللاسلكية و USB. هل أنت متأكد؟"));
        QCOMPARE(dialog->findChild<QPushButton*>("resetNo")->text(), QStringLiteral("إلغاء"));
        QTest::mouseClick(dialog->findChild<QPushButton*>("resetYes"), Qt::LeftButton);

        QTRY_COMPARE(toasts(), QStringList{"تمت إعادة تعيين إعدادات الطابعة"});
        QVERIFY(!m_prefs->getPrinterConfig().has_value());
        QVERIFY(!m_prefs->getUsbPrinterConfig().has_value());
        QVERIFY(m_prefs->isWirelessPrintingEnabled());
        QVERIFY(m_prefs->isUsbPrintingEnabled());
        QCOMPARE(m_prefs->getWirelessPrintMode(), PrintMode::mainInvoice);
        QCOMPARE(m_prefs->getUsbPrintMode(), PrintMode::mainInvoice);
        QCOMPARE(view->ipField()->text(), QString());
        QCOMPARE(view->portField()->text(), QStringLiteral("9100"));
        QVERIFY(view->wirelessSwitch()->toggle()->isChecked());
        QVERIFY(view->usbSwitch()->toggle()->isChecked());
        // The lists keep what they showed.
        QCOMPARE(view->wirelessModeList()->currentText(), QStringLiteral("كلاهما"));
        QCOMPARE(view->usbModeList()->currentText(), QStringLiteral("كلاهما"));
        // No printers until the list is refreshed.
        QCOMPARE(view->printerList()->count(), 0);
        QCOMPARE(view->printerList()->placeholderText(), QStringLiteral("لم يتم العثور على طابعات"));
        QTest::mouseClick(view->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(printerNames(view->printerList()), (QStringList{"A", "B"}));
        QCOMPARE(view->printerList()->currentIndex(), -1);
    }

    // Leaving while the USB test and the reset dialog are pending: nothing
    // shows up afterwards and nothing crashes.
    void resultsAfterLeavingAreDropped()
    {
        m_timings.usbTestTimeout = 10s;
        m_spooler->setNames({"A"});
        PrinterSettingsView* view = open();
        QPointer<PrinterSettingsView> alive(view);
        m_spooler->holdWrites = true;
        QTest::mouseClick(view->usbTestButton(), Qt::LeftButton);
        QTRY_COMPARE(int(m_spooler->writes), 1);
        QTest::mouseClick(view->resetButtons().constFirst(), Qt::LeftButton);
        QVERIFY(resetDialog(view));
        // Taken away by the navigation, not by its own back button.
        QVERIFY(m_window->navigation.pop());
        QTRY_VERIFY(!alive);
        m_spooler->holdWrites = false;
        QTest::qWait(300);
        QVERIFY(toasts().isEmpty());
        QCOMPARE(m_window->navigation.location(), home);
    }

    void previewShowsEachPrintModesPages()
    {
        Tenant shop;
        shop.id = 7;
        shop.name = QStringLiteral("Rayhan Market");
        shop.vatNumber = QStringLiteral("300000000000003");
        shop.address = QStringLiteral("الرياض");
        QCoro::waitFor(m_prefs->saveFullTenantInfo(shop));
        QCoro::waitFor(m_prefs->saveUsbPrintMode(PrintMode::both));
        PrinterSettingsView* view = open();

        QTest::mouseClick(view->previewButton(), Qt::LeftButton);
        QVERIFY(!view->previewButton()->isEnabled());
        ReceiptPreviewDialog* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = view->findChild<ReceiptPreviewDialog*>()) != nullptr, 20000);
        QVERIFY(dialog->isVisible());
        QVERIFY(view->previewButton()->isEnabled());
        QCOMPARE(dialog->captions(),
                 (QStringList{"الطابعة اللاسلكية — الفاتورة الرئيسية", "طابعة USB — كلاهما"}));
        const auto& sections = dialog->sections();
        QCOMPARE(sections.size(), 2);
        // Main invoice: one cut page; both: the invoice's page and the list's page.
        QCOMPARE(sections[0].pages.size(), 1);
        QCOMPARE(sections[1].pages.size(), 2);
        QVERIFY(sections[0].summary.textLines().join('\n').contains(shop.name));
        QCOMPARE(sections[0].summary.qrCodes.size(), 1);
        QCOMPARE(dialog->pageLabels().size(), 3);
        QCOMPARE(dialog->pageLabels().constFirst()->pixmap().width(), 576);
    }

    void previewNeedsTheShopRecord()
    {
        PrinterSettingsView* view = open();
        QTest::mouseClick(view->previewButton(), Qt::LeftButton);
        QTRY_COMPARE(toasts(), QStringList{"بيانات المتجر غير متوفرة"});
        QVERIFY(!view->findChild<ReceiptPreviewDialog*>());
    }

    void screenshots()
    {
        const QString out = qEnvironmentVariable("TARVENDO_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("set TARVENDO_SCREENSHOT_DIR to save the printer settings screens");
        Tenant shop;
        shop.name = QStringLiteral("Rayhan Market");
        shop.address = QStringLiteral("الرياض، حي العليا");
        shop.phone = QStringLiteral("0112345678");
        shop.vatNumber = QStringLiteral("300000000000003");
        shop.taxNumber = QStringLiteral("1010123456");
        QCoro::waitFor(m_prefs->saveFullTenantInfo(shop));
        QCoro::waitFor(m_prefs->savePrinterConfig(PrinterConfig::wireless("192.168.1.100", 9100)));
        QCoro::waitFor(m_prefs->saveUsbPrintMode(PrintMode::both));
        m_spooler->setNames({"XP-80C", "EPSON TM-T20III"});
        QCoro::waitFor(m_prefs->saveUsbPrinterConfig(PrinterConfig::usb("XP-80C")));
        PrinterSettingsView* view = open();
        QTest::qWait(400); // the page's entrance
        QDir().mkpath(out);
        QVERIFY(m_window->host.grab().save(QDir(out).filePath("printer-settings.png")));
        view->tabs()->setCurrentIndex(1);
        QTest::qWait(50);
        QVERIFY(m_window->host.grab().save(QDir(out).filePath("printer-settings-usb.png")));
        QTest::mouseClick(view->previewButton(), Qt::LeftButton);
        ReceiptPreviewDialog* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = view->findChild<ReceiptPreviewDialog*>()) != nullptr, 20000);
        QTest::qWait(50);
        QVERIFY(dialog->grab().save(QDir(out).filePath("receipt-preview.png")));
    }
};

QTEST_MAIN(TestPrinterSettingsView)
#include "test_printer_settings_view.moc"
