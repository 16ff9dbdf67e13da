#pragma once

#include "data/print/print_result.h"
#include "data/print/printer_config.h"
#include "data/print/printer_status.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <utility>

class AppPrefs;
class NativeTcpService;
class UsbPrinterService;

// Delivers one receipt job to every configured printer at once (the network
// printer over raw TCP, the USB printer through the spooler), then opens the
// cash drawer through each printer that printed. Never raises.
class PrinterManager : public std::enable_shared_from_this<PrinterManager>
{
public:
    struct Timings {
        std::chrono::milliseconds reachabilityTimeout{2000};
        std::chrono::milliseconds connectTimeout{5000};
        std::chrono::milliseconds firstRetryPause{500};
        std::chrono::milliseconds secondRetryPause{1000};
        // Between a printed receipt and its drawer kick.
        std::chrono::milliseconds kickPause{1000};
        // For the network printer's answer to a status request; many never answer.
        std::chrono::milliseconds statusTimeout{500};
    };

    PrinterManager(std::shared_ptr<NativeTcpService> tcp, std::shared_ptr<UsbPrinterService> usb,
                   std::shared_ptr<AppPrefs> prefs, Timings timings);
    PrinterManager(std::shared_ptr<NativeTcpService> tcp, std::shared_ptr<UsbPrinterService> usb,
                   std::shared_ptr<AppPrefs> prefs)
        : PrinterManager(std::move(tcp), std::move(usb), std::move(prefs), Timings{})
    {
    }

    // Keeps itself alive until the job is done.
    QCoro::Task<PrintResult> printWithPerPrinterContent(MultiPrinterConfig config, QByteArray usbBytes,
                                                        QByteArray wirelessBytes);

    // 1B 40 0A 0A, the kick, 0A 0A.
    static QByteArray assembleKickSequence(const QByteArray& kick);

private:
    // Printed (with what needs attention soon, if anything), or why not in words for the cashier.
    using UsbOutcome = std::expected<std::optional<QString>, QString>;
    struct WirelessCheck {
        bool reachable = false;
        std::optional<PrinterStatus> status; // absent when the printer did not say
    };

    QCoro::Task<WirelessCheck> checkWirelessReachable(PrinterConfig config);
    QCoro::Task<bool> tryWireless(PrinterConfig config, QByteArray bytes);
    QCoro::Task<bool> wirelessAttempt(QString ip, int port, QByteArray bytes, int attempt);
    QCoro::Task<UsbOutcome> tryUsb(PrinterConfig config, QByteArray bytes);
    QCoro::Task<> kickDrawerWireless(QString ip, int port);
    QCoro::Task<bool> sendKickOnFreshConnection(QString ip, int port, QByteArray kick, QString label);
    QCoro::Task<> logAndDelay(QString label, int attemptIndex, QString reason);

    std::shared_ptr<NativeTcpService> m_tcp;
    std::shared_ptr<UsbPrinterService> m_usb;
    std::shared_ptr<AppPrefs> m_prefs;
    Timings m_timings;
};
