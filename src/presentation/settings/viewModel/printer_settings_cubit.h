#pragma once

#include "data/print/capability_profile.h"
#include "data/print/native_tcp_service.h"
#include "presentation/common/state_holder.h"
#include "presentation/settings/viewModel/printer_settings_state.h"
#include "presentation/settings/viewModel/receipt_preview.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

class AppPrefs;
class UsbPrinterService;

// The printer settings screen's state and operations: the network
// ("wireless") printer by address and port, the USB printer by name, each
// with its switch and print mode; connection tests, save, reset and the
// receipt preview. The switches are stored when toggled, everything else by
// save.
class PrinterSettingsCubit : public StateHolder<PrinterSettingsState>
{
public:
    struct Services {
        std::shared_ptr<AppPrefs> prefs;
        // The screen's own transports, apart from the ones printing uses.
        std::unique_ptr<NativeTcpService> tcp;
        std::shared_ptr<UsbPrinterService> usb;
        CapabilityProfile profile;
    };

    struct Timings {
        std::chrono::milliseconds wirelessTestTimeout{10000};
        std::chrono::milliseconds usbTestTimeout{5000};
        // For the printer's answer to a status request; many never answer.
        std::chrono::milliseconds statusTimeout{500};
    };

    static constexpr int defaultPort = 9100;

    PrinterSettingsCubit(Services services, Timings timings, QObject* parent = nullptr);
    explicit PrinterSettingsCubit(Services services, QObject* parent = nullptr)
        : PrinterSettingsCubit(std::move(services), Timings{}, parent)
    {
    }
    ~PrinterSettingsCubit() override;

    // Four dot-separated decimal numbers from 0 to 255.
    static bool isValidIpAddress(const QString& text);

    // The stored switches, print modes and printers.
    void loadConfig();
    // The installed USB printers; keeps the choice when it is still installed,
    // picks the only one when nothing is chosen. A failure leaves the list.
    QCoro::Task<> detectPrinters();

    // Edits, kept until save.
    void setIpText(const QString& text);
    void setPortText(const QString& text);
    void setWirelessMode(PrintMode mode);
    void setUsbMode(PrintMode mode);
    void selectUsbPrinter(const QString& name);
    // Stored at once.
    QCoro::Task<> setWirelessEnabled(bool enabled);
    QCoro::Task<> setUsbEnabled(bool enabled);

    // Connects and disconnects; nothing is sent to the printer.
    QCoro::Task<> testWirelessConnection();
    // A job holding only the initialise command, waited for a limited time.
    QCoro::Task<> testUsbConnection();
    // Validates the address and port, then stores everything but the switches.
    QCoro::Task<> saveConfig();
    // Removes every printer setting; the cashier has confirmed it.
    QCoro::Task<> resetAllConfig();
    // What each printer would print for a sample order in its print mode;
    // none when the shop record is missing or the layout failed (with a notice).
    QCoro::Task<std::optional<QList<ReceiptPreviewSection>>> renderPreview();

    void clearNotice();
    // Drops any open test connection; nothing is published afterwards.
    void close() override;

private:
    template <typename Change> void update(Change&& change)
    {
        PrinterSettingsState next = state();
        std::forward<Change>(change)(next);
        emitState(std::move(next));
    }
    void notify(const QString& text, bool failure);
    // A write the cashier does not wait for: a failure is still shown.
    QCoro::Task<> reportIfNotStored(QCoro::Task<bool> storing);
    // After a wait: whether the holder still lives and publishes.
    static bool stillOpen(const QPointer<PrinterSettingsCubit>& self) { return self && !self->isClosed(); }

    std::shared_ptr<AppPrefs> m_prefs;
    std::unique_ptr<NativeTcpService> m_tcp;
    std::shared_ptr<UsbPrinterService> m_usb;
    CapabilityProfile m_profile;
    Timings m_timings;
};
