#include "data/print/printer_manager.h"

#include "app/app_prefs.h"
#include "data/print/native_tcp_service.h"
#include "data/print/usb_printer_service.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QStringList>

namespace
{

constexpr int wirelessAttempts = 3;

void log(const QString& line)
{
    qDebug().noquote() << QStringLiteral("[PrinterManager] ") + line;
}

bool hasAddress(const PrinterConfig& config)
{
    return config.ip && !config.ip->isEmpty() && config.port && *config.port != 0;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

PrinterManager::PrinterManager(std::shared_ptr<NativeTcpService> tcp, std::shared_ptr<UsbPrinterService> usb,
                               std::shared_ptr<AppPrefs> prefs, Timings timings)
    : m_tcp(std::move(tcp)), m_usb(std::move(usb)), m_prefs(std::move(prefs)), m_timings(timings)
{
}

QByteArray PrinterManager::assembleKickSequence(const QByteArray& kick)
{
    return QByteArray::fromHex("1b400a0a") + kick + QByteArray::fromHex("0a0a");
}

QCoro::Task<PrintResult> PrinterManager::printWithPerPrinterContent(MultiPrinterConfig config,
                                                                    QByteArray usbBytes,
                                                                    QByteArray wirelessBytes)
{
    const auto self = shared_from_this();
    if (!config.wireless && !config.usb) {
        log(QStringLiteral("No printers configured"));
        co_return PrintResult::error(QStringLiteral("لم يتم إعداد الطابعة"));
    }

    // Said to the cashier: why the network printer got nothing, and what needs attention.
    std::optional<QString> wirelessProblem;
    QStringList warnings;
    std::optional<QCoro::Task<bool>> wireless;
    if (config.wireless) {
        WirelessCheck check;
        if (m_prefs->isWirelessPrintingEnabled()) {
            check = co_await checkWirelessReachable(*config.wireless);
        }
        if (check.status && check.status->blocksPrinting()) {
            log(QStringLiteral("Skipping wireless print: the printer reports ") +
                check.status->diagnosticText());
            wirelessProblem = printerBlockedMessage(PrinterKind::wireless, *check.status);
        } else if (check.reachable) {
            if (check.status && check.status->paperNearEnd) {
                warnings << printerWarningMessage(PrinterKind::wireless, *check.status);
            }
            wireless.emplace(tryWireless(*config.wireless, wirelessBytes));
        } else {
            log(QStringLiteral(
                "Skipping wireless print: disabled in settings, invalid config, or not reachable"));
            if (m_prefs->isWirelessSwitchedOffUnreachable()) {
                wirelessProblem = wirelessSwitchedOffMessage();
            }
        }
    }
    std::optional<QCoro::Task<UsbOutcome>> usb;
    if (config.usb && m_prefs->isUsbPrintingEnabled()) {
        usb.emplace(tryUsb(*config.usb, usbBytes));
    }

    // Both tasks already run; waiting for the first does not hold up the second.
    int successes = 0;
    int failures = 0;
    std::optional<QString> lastError;
    // Not counted: no attempt was made; a later failure's message still takes its place.
    lastError = wirelessProblem;
    if (wireless) {
        if (co_await std::move(*wireless)) {
            log(QStringLiteral("Wireless ✅"));
            ++successes;
        } else {
            log(QStringLiteral("Wireless ❌"));
            ++failures;
            lastError = QStringLiteral("فشل الاتصال بالطابعة اللاسلكية");
        }
    }
    if (usb) {
        const UsbOutcome printed = co_await std::move(*usb);
        if (printed) {
            log(QStringLiteral("USB ✅"));
            ++successes;
            if (*printed) {
                warnings << **printed;
            }
        } else {
            const QString message = printed.error();
            log(QStringLiteral("USB ❌ — ") + message);
            ++failures;
            lastError = message;
        }
    }
    log(QStringLiteral("Done — %1 success, %2 failed").arg(successes).arg(failures));

    if (successes > 0) {
        // A printer that its state kept from printing is worth a word even when the other printed;
        // a switched-off one is shown on the sales screen anyway.
        if (wirelessProblem && *wirelessProblem != wirelessSwitchedOffMessage()) {
            warnings.prepend(*wirelessProblem);
        }
        PrintResult result{true, QStringLiteral("تمت الطباعة بنجاح")};
        if (!warnings.isEmpty()) {
            result.warning = warnings.join(u'\n');
        }
        co_return result;
    }
    co_return PrintResult::error(
        lastError.value_or(QStringLiteral("فشلت الطباعة على جميع الطابعات المتصلة")));
}

QCoro::Task<PrinterManager::WirelessCheck> PrinterManager::checkWirelessReachable(PrinterConfig config)
{
    if (!hasAddress(config)) {
        co_return WirelessCheck{};
    }
    const auto result = co_await m_tcp->connect(*config.ip, *config.port, m_timings.reachabilityTimeout);
    if (result.success) {
        // On this connection of its own, so that the receipt's job holds only the receipt.
        auto querying = m_tcp->queryStatus(m_timings.statusTimeout);
        const std::optional<PrinterStatus> status = co_await std::move(querying);
        m_tcp->dispose();
        co_return WirelessCheck{true, status};
    }
    log(QStringLiteral("Wireless reachability check failed for %1:%2 — %3")
            .arg(*config.ip)
            .arg(*config.port)
            .arg(result.error.value_or(QString())));
    // Stays off for later jobs until the cashier turns it back on.
    co_await m_prefs->switchOffUnreachableWireless();
    co_return WirelessCheck{};
}

QCoro::Task<bool> PrinterManager::tryWireless(PrinterConfig config, QByteArray bytes)
{
    if (!hasAddress(config)) {
        log(QStringLiteral("Skipping wireless print: invalid IP or port"));
        co_return false;
    }
    for (int attempt = 0; attempt < wirelessAttempts; ++attempt) {
        if (co_await wirelessAttempt(*config.ip, *config.port, bytes, attempt)) {
            co_return true;
        }
    }
    co_return false;
}

// One attempt in a coroutine of its own: this compiler mishandles locals that
// live across a co_await inside a loop body.
QCoro::Task<bool> PrinterManager::wirelessAttempt(QString ip, int port, QByteArray bytes, int attempt)
{
    const bool last = attempt == wirelessAttempts - 1;
    const TcpConnectionResult connected = co_await m_tcp->connect(ip, port, m_timings.connectTimeout);
    if (!connected.success) {
        if (last) {
            log(QStringLiteral("Wireless: All 3 attempts exhausted"));
        } else {
            co_await logAndDelay(QStringLiteral("Wireless"), attempt,
                                 QStringLiteral("Connection failed: ") + connected.error.value_or(QString()));
        }
        co_return false;
    }
    if (co_await m_tcp->sendData(bytes)) {
        co_await kickDrawerWireless(ip, port);
        co_await m_tcp->disconnect();
        co_return true;
    }
    if (last) {
        log(QStringLiteral("Wireless: All 3 attempts exhausted"));
    } else {
        co_await logAndDelay(QStringLiteral("Wireless"), attempt, QStringLiteral("Send failed"));
    }
    co_await m_tcp->disconnect();
    co_return false;
}

QCoro::Task<> PrinterManager::logAndDelay(QString label, int attemptIndex, QString reason)
{
    const auto delay = attemptIndex == 0 ? m_timings.firstRetryPause : m_timings.secondRetryPause;
    log(QStringLiteral("%1: Attempt %2 — %3 — retrying in %4ms...")
            .arg(label)
            .arg(attemptIndex + 1)
            .arg(reason)
            .arg(delay.count()));
    co_await QCoro::sleepFor(delay);
}

QCoro::Task<> PrinterManager::kickDrawerWireless(QString ip, int port)
{
    co_await m_tcp->disconnect();
    co_await QCoro::sleepFor(m_timings.kickPause);
    const QByteArray pin2Kick = QByteArray::fromHex("1b700019fa");
    const QString pin2Label = QStringLiteral("Pin 2 (Drawer 1)");
    const bool pin2 = co_await sendKickOnFreshConnection(ip, port, pin2Kick, pin2Label);
    const QByteArray pin5Kick = QByteArray::fromHex("1b7001c8c8");
    const QString pin5Label = QStringLiteral("Pin 5 (Drawer 2)");
    const bool pin5 = co_await sendKickOnFreshConnection(ip, port, pin5Kick, pin5Label);
    log(QStringLiteral(
            "Wireless drawer kick complete — pin2=%1, pin5=%2 (failures ignored, receipt already sent)")
            .arg(boolText(pin2), boolText(pin5)));
}

QCoro::Task<bool> PrinterManager::sendKickOnFreshConnection(QString ip, int port, QByteArray kick,
                                                            QString label)
{
    const auto connected = co_await m_tcp->connect(ip, port, m_timings.connectTimeout);
    if (!connected.success) {
        log(QStringLiteral("Wireless %1 kick: connect FAILED (ignored): %2")
                .arg(label, connected.error.value_or(QString())));
        co_return false;
    }
    log(QStringLiteral("Wireless %1 kick: connection established (%2:%3)").arg(label, ip).arg(port));
    const QByteArray sequence = assembleKickSequence(kick);
    const bool sent = co_await m_tcp->sendData(sequence);
    if (sent) {
        log(QStringLiteral("Wireless %1 kick: write OK (%2 bytes)").arg(label).arg(sequence.size()));
    } else {
        log(QStringLiteral("Wireless %1 kick: write FAILED (ignored)").arg(label));
    }
    co_await m_tcp->disconnect();
    co_return sent;
}

QCoro::Task<PrinterManager::UsbOutcome> PrinterManager::tryUsb(PrinterConfig config, QByteArray bytes)
{
    if (!config.usbPrinterName || config.usbPrinterName->isEmpty()) {
        log(QStringLiteral("USB: Invalid printer name (permanent)"));
        co_return std::unexpected(QStringLiteral("اسم الطابعة غير صالح"));
    }
    const QString name = *config.usbPrinterName;
    auto asking = m_usb->printerStatus(name);
    const std::optional<PrinterStatus> status = co_await std::move(asking);
    if (status && status->blocksPrinting()) {
        log(QStringLiteral("USB: %1 reports %2 — not printing").arg(name, status->diagnosticText()));
        co_return std::unexpected(printerBlockedMessage(PrinterKind::usb, *status));
    }
    if (!co_await m_usb->printBytes(name, bytes)) {
        log(QStringLiteral("USB: printBytes returned false (attempt 1) — no more retries"));
        co_return std::unexpected(
            QString(QStringLiteral("فشلت الطباعة — تعذرت كتابة البيانات إلى الطابعة ") + name));
    }
    co_await QCoro::sleepFor(m_timings.kickPause);
    if (co_await m_usb->kickDrawerDirectUsb(name)) {
        log(QStringLiteral("Drawer opened via direct USB write"));
    } else {
        log(QStringLiteral("Direct USB write failed, trying spooler kick..."));
        const bool kicked = co_await m_usb->kickCashDrawer(name);
        log(QStringLiteral("Spooler kick result for %1: %2").arg(name, boolText(kicked)));
    }
    if (status && status->paperNearEnd) {
        co_return UsbOutcome{printerWarningMessage(PrinterKind::usb, *status)};
    }
    co_return UsbOutcome{std::nullopt};
}
