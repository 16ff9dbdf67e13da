#include "presentation/settings/viewModel/printer_settings_cubit.h"

#include "app/app_prefs.h"
#include "data/print/usb_printer_service.h"
#include "presentation/common/with_time_limit.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace
{
const QString notStoredMessage = QStringLiteral("تعذر حفظ إعدادات الطابعة");

// The text as a port number, if it is one.
std::optional<int> portNumber(const QString& text)
{
    bool isNumber = false;
    const int port = text.toInt(&isNumber);
    return isNumber ? std::optional(port) : std::nullopt;
}

// The printer's answer, keeping the service alive until its worker answers:
// a time limit that runs out first does not wait for a hung spooler.
QCoro::Task<bool> testPrinterOn(std::shared_ptr<UsbPrinterService> usb, QString name)
{
    auto testing = usb->testPrinter(std::move(name));
    co_return co_await std::move(testing);
}
} // namespace

PrinterSettingsCubit::PrinterSettingsCubit(Services services, Timings timings, QObject* parent)
    : StateHolder<PrinterSettingsState>(PrinterSettingsState{}, parent), m_prefs(std::move(services.prefs)),
      m_tcp(std::move(services.tcp)), m_usb(std::move(services.usb)), m_profile(std::move(services.profile)),
      m_timings(timings)
{
}

PrinterSettingsCubit::~PrinterSettingsCubit()
{
    m_tcp->dispose();
}

void PrinterSettingsCubit::close()
{
    m_tcp->dispose();
    StateHolder::close();
}

bool PrinterSettingsCubit::isValidIpAddress(const QString& text)
{
    return isDottedIpv4(text);
}

void PrinterSettingsCubit::loadConfig()
{
    update([this](PrinterSettingsState& next) {
        next.wirelessEnabled = m_prefs->isWirelessPrintingEnabled();
        next.usbEnabled = m_prefs->isUsbPrintingEnabled();
        next.wirelessMode = m_prefs->getWirelessPrintMode();
        next.usbMode = m_prefs->getUsbPrintMode();
        const auto wireless = m_prefs->getPrinterConfig();
        if (wireless)
            next.ipText = wireless->ip.value_or(QString());
        next.portText = QString::number(wireless ? wireless->port.value_or(defaultPort) : defaultPort);
        if (const auto usb = m_prefs->getUsbPrinterConfig())
            next.selectedUsbPrinter = usb->usbPrinterName;
    });
}

QCoro::Task<> PrinterSettingsCubit::detectPrinters()
{
    const QPointer<PrinterSettingsCubit> self(this);
    const auto usb = m_usb;
    auto listing = usb->listAvailablePrinters();
    const Result<QStringList> found = co_await std::move(listing);
    if (!stillOpen(self) || !found)
        co_return;
    update([&](PrinterSettingsState& next) {
        next.detectedPrinters = *found;
        if (next.selectedUsbPrinter && !found->contains(*next.selectedUsbPrinter))
            next.selectedUsbPrinter.reset();
        if (!next.selectedUsbPrinter && found->size() == 1)
            next.selectedUsbPrinter = found->first();
    });
}

void PrinterSettingsCubit::setIpText(const QString& text)
{
    update([&](PrinterSettingsState& next) { next.ipText = text; });
}

void PrinterSettingsCubit::setPortText(const QString& text)
{
    update([&](PrinterSettingsState& next) { next.portText = text; });
}

void PrinterSettingsCubit::setWirelessMode(PrintMode mode)
{
    update([&](PrinterSettingsState& next) { next.wirelessMode = mode; });
}

void PrinterSettingsCubit::setUsbMode(PrintMode mode)
{
    update([&](PrinterSettingsState& next) { next.usbMode = mode; });
}

void PrinterSettingsCubit::selectUsbPrinter(const QString& name)
{
    update([&](PrinterSettingsState& next) { next.selectedUsbPrinter = name; });
}

QCoro::Task<> PrinterSettingsCubit::setWirelessEnabled(bool enabled)
{
    update([&](PrinterSettingsState& next) { next.wirelessEnabled = enabled; });
    return reportIfNotStored(m_prefs->saveWirelessPrintingEnabled(enabled));
}

QCoro::Task<> PrinterSettingsCubit::setUsbEnabled(bool enabled)
{
    update([&](PrinterSettingsState& next) { next.usbEnabled = enabled; });
    return reportIfNotStored(m_prefs->saveUsbPrintingEnabled(enabled));
}

QCoro::Task<> PrinterSettingsCubit::reportIfNotStored(QCoro::Task<bool> storing)
{
    const QPointer<PrinterSettingsCubit> self(this);
    const bool stored = co_await std::move(storing);
    if (!stored && stillOpen(self))
        notify(notStoredMessage, true);
}

QCoro::Task<> PrinterSettingsCubit::testWirelessConnection()
{
    const QString ip = state().ipText.trimmed();
    if (ip.isEmpty()) {
        notify(QStringLiteral("يرجى إدخال عنوان IP الطابعة أولاً"), true);
        co_return;
    }
    const int port = portNumber(state().portText.trimmed()).value_or(defaultPort);

    const QPointer<PrinterSettingsCubit> self(this);
    update([](PrinterSettingsState& next) { next.testingWireless = true; });
    auto connecting = m_tcp->connect(ip, port, m_timings.wirelessTestTimeout);
    const TcpConnectionResult result = co_await std::move(connecting);
    if (!stillOpen(self))
        co_return;
    if (result.success) {
        auto asking = m_tcp->queryStatus(m_timings.statusTimeout);
        const std::optional<PrinterStatus> status = co_await std::move(asking);
        if (!stillOpen(self))
            co_return;
        // A printer that does not say counts as ready, as it does when printing.
        if (status && !status->isReady())
            notify(QStringLiteral("متصلة — ") + status->causeText(), status->blocksPrinting());
        else
            notify(QStringLiteral("تم الاتصال بالطابعة اللاسلكية بنجاح"), false);
    } else {
        notify(QStringLiteral("فشل الاتصال: تأكد من أن:\n1. الجهاز متصل بنفس شبكة WiFi\n"
                              "2. الطابعة تعمل وموصلة بالشبكة\n") +
                   result.error.value_or(QString()),
               true);
    }
    auto closing = m_tcp->disconnect();
    co_await std::move(closing);
    if (!self)
        co_return;
    update([](PrinterSettingsState& next) { next.testingWireless = false; });
}

QCoro::Task<> PrinterSettingsCubit::testUsbConnection()
{
    const QString name = state().selectedUsbPrinter.value_or(QString());
    if (name.isEmpty()) {
        notify(QStringLiteral("يرجى اختيار اسم الطابعة أولاً"), true);
        co_return;
    }
    const QPointer<PrinterSettingsCubit> self(this);
    update([](PrinterSettingsState& next) { next.testingUsb = true; });
    auto testing = withTimeLimit(testPrinterOn(m_usb, name), m_timings.usbTestTimeout);
    const std::optional<bool> printed = co_await std::move(testing);
    if (!stillOpen(self))
        co_return;
    if (!printed)
        notify(QStringLiteral("فشل الاتصال — لم تستجب الطابعة. تأكد من تشغيلها"), true);
    else if (*printed)
        notify(QStringLiteral("تم الاتصال بطابعة USB بنجاح"), false);
    else
        notify(QStringLiteral("فشل الاتصال — تأكد من توصيل الطابعة"), true);
    update([](PrinterSettingsState& next) { next.testingUsb = false; });
}

QCoro::Task<> PrinterSettingsCubit::saveConfig()
{
    const QString ip = state().ipText.trimmed();
    const QString portText = state().portText.trimmed();
    std::optional<QString> error;
    if (!ip.isEmpty() && !isValidIpAddress(ip))
        error = QStringLiteral("يرجى إدخال عنوان IP صحيح (مثال: 192.168.1.100)");
    const std::optional<int> port = portText.isEmpty() ? std::nullopt : portNumber(portText);
    if (!portText.isEmpty() && (!port || !isPortNumber(*port)) && !error)
        error = QStringLiteral("يرجى إدخال رقم منفذ صحيح (1-65535)");
    if (error) {
        notify(*error, true);
        co_return;
    }

    const QPointer<PrinterSettingsCubit> self(this);
    // Everything to store is taken now: storing goes on even if the screen is left meanwhile.
    const auto prefs = m_prefs;
    const std::optional<QString> usbName = state().selectedUsbPrinter;
    const PrintMode wirelessMode = state().wirelessMode;
    const PrintMode usbMode = state().usbMode;
    update([](PrinterSettingsState& next) { next.saving = true; });

    bool stored = true;
    if (!ip.isEmpty() && port) {
        auto write = prefs->savePrinterConfig(PrinterConfig::wireless(ip, *port));
        stored &= co_await std::move(write);
    } else {
        auto write = prefs->clearPrinterConfig();
        stored &= co_await std::move(write);
    }
    if (usbName && !usbName->isEmpty()) {
        auto write = prefs->saveUsbPrinterConfig(PrinterConfig::usb(*usbName));
        stored &= co_await std::move(write);
    } else {
        auto write = prefs->clearUsbPrinterConfig();
        stored &= co_await std::move(write);
    }
    auto writeWirelessMode = prefs->saveWirelessPrintMode(wirelessMode);
    stored &= co_await std::move(writeWirelessMode);
    auto writeUsbMode = prefs->saveUsbPrintMode(usbMode);
    stored &= co_await std::move(writeUsbMode);

    if (!stillOpen(self))
        co_return;
    // A store that could not write keeps the screen open: the cashier's entries are not lost.
    update([&](PrinterSettingsState& next) {
        next.saving = false;
        next.saved = stored;
        next.notice = stored ? PrinterSettingsNotice{QStringLiteral("تم حفظ الإعدادات بنجاح"), false}
                             : PrinterSettingsNotice{notStoredMessage, true};
    });
}

QCoro::Task<> PrinterSettingsCubit::resetAllConfig()
{
    const QPointer<PrinterSettingsCubit> self(this);
    const auto prefs = m_prefs;
    auto reset = prefs->resetAllPrinterSettings();
    co_await std::move(reset);
    if (!stillOpen(self))
        co_return;
    // The print-mode lists keep what they showed.
    update([](PrinterSettingsState& next) {
        next.ipText.clear();
        next.portText = QString::number(defaultPort);
        next.selectedUsbPrinter.reset();
        next.detectedPrinters.clear();
        next.wirelessEnabled = true;
        next.usbEnabled = true;
        next.notice = PrinterSettingsNotice{QStringLiteral("تمت إعادة تعيين إعدادات الطابعة"), false};
    });
}

QCoro::Task<std::optional<QList<ReceiptPreviewSection>>> PrinterSettingsCubit::renderPreview()
{
    const std::optional<Tenant> tenant = m_prefs->getFullTenant();
    if (!tenant) {
        notify(QStringLiteral("بيانات المتجر غير متوفرة"), true);
        co_return std::nullopt;
    }
    const QList<ReceiptPreviewPrinter> printers{{QStringLiteral("الطابعة اللاسلكية"), state().wirelessMode},
                                                {QStringLiteral("طابعة USB"), state().usbMode}};
    const QPointer<PrinterSettingsCubit> self(this);
    update([](PrinterSettingsState& next) { next.previewing = true; });
    // Rasterising and decoding two receipts takes far longer than a frame: off the window's thread.
    auto rendering = QtConcurrent::run([preview = ReceiptPreview(m_profile), tenant = *tenant, printers] {
        return preview.render(tenant, printers);
    });
    auto sections = co_await rendering;
    if (!stillOpen(self))
        co_return std::nullopt;
    update([&](PrinterSettingsState& next) {
        next.previewing = false;
        if (!sections)
            next.notice =
                PrinterSettingsNotice{QStringLiteral("فشل في بناء الفاتورة: ") + sections.error(), true};
    });
    if (!sections)
        co_return std::nullopt;
    co_return std::optional(std::move(*sections));
}

void PrinterSettingsCubit::clearNotice()
{
    update([](PrinterSettingsState& next) { next.notice.reset(); });
}

void PrinterSettingsCubit::notify(const QString& text, bool failure)
{
    update([&](PrinterSettingsState& next) { next.notice = PrinterSettingsNotice{text, failure}; });
}
