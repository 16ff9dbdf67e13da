#pragma once

#include "data/print/capability_profile.h"
#include "data/print/native_tcp_service.h"
#include "data/print/print_mode.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class AppNavigation;
class AppPrefs;
class BusyButton;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class SwitchTile;
class UsbPrinterService;

// Where the cashier sets up the network ("wireless") and the USB receipt
// printers: address or printer name, on/off, which receipts each gets; tests
// each connection, saves, resets, and previews what each printer would print.
// The switches are stored when toggled, everything else by save.
class PrinterSettingsView : public QWidget
{
    Q_OBJECT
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
    };

    // What the screen holds besides its text fields.
    struct State {
        QStringList detectedPrinters;
        std::optional<QString> selectedUsbPrinter;
        bool wirelessEnabled = true;
        bool usbEnabled = true;
        PrintMode wirelessMode = PrintMode::mainInvoice;
        PrintMode usbMode = PrintMode::mainInvoice;
        bool saving = false;
        bool testingWireless = false;
        bool testingUsb = false;
        bool previewing = false;
    };

    static constexpr int kDefaultPort = 9100;

    PrinterSettingsView(Services services, AppNavigation& navigation, Timings timings,
                        QWidget* parent = nullptr);
    PrinterSettingsView(Services services, AppNavigation& navigation, QWidget* parent = nullptr)
        : PrinterSettingsView(std::move(services), navigation, Timings{}, parent)
    {
    }
    ~PrinterSettingsView() override;

    // Four dot-separated decimal numbers from 0 to 255.
    static bool isValidIpAddress(const QString& text);

    const State& state() const { return m_state; }

    QTabWidget* tabs() const { return m_tabs; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* previewButton() const { return m_preview; }
    SwitchTile* wirelessSwitch() const { return m_wirelessSwitch; }
    SwitchTile* usbSwitch() const { return m_usbSwitch; }
    QComboBox* wirelessModeList() const { return m_wirelessModeList; }
    QComboBox* usbModeList() const { return m_usbModeList; }
    QLineEdit* ipField() const { return m_ipField; }
    QLineEdit* portField() const { return m_portField; }
    QComboBox* printerList() const { return m_printerList; }
    BusyButton* refreshButton() const { return m_refresh; }
    BusyButton* wirelessTestButton() const { return m_wirelessTest; }
    BusyButton* usbTestButton() const { return m_usbTest; }
    // One per tab: wireless first.
    QList<BusyButton*> saveButtons() const { return m_saveButtons; }
    QList<BusyButton*> resetButtons() const { return m_resetButtons; }

private:
    void loadConfig();
    QCoro::Task<> detectPrinters();
    QCoro::Task<> testWirelessConnection();
    QCoro::Task<> testUsbConnection();
    QCoro::Task<> saveConfig();
    void resetAllConfig();
    QCoro::Task<> applyReset();
    QCoro::Task<> showReceiptPreview();

    QWidget* buildWirelessTab();
    QWidget* buildUsbTab();
    QWidget* buildActions(QWidget* page);
    // Puts the state on the widgets, in one update.
    void render();
    void showMessage(const QString& message, bool failure);
    // Leaves the screen; results that arrive later are dropped.
    void leaveScreen();
    bool isShown() const { return !m_closed; }

    std::shared_ptr<AppPrefs> m_prefs;
    std::unique_ptr<NativeTcpService> m_tcp;
    std::shared_ptr<UsbPrinterService> m_usb;
    CapabilityProfile m_profile;
    AppNavigation& m_navigation;
    Timings m_timings;
    State m_state;
    bool m_closed = false;

    QTabWidget* m_tabs = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_preview = nullptr;
    SwitchTile* m_wirelessSwitch = nullptr;
    SwitchTile* m_usbSwitch = nullptr;
    QComboBox* m_wirelessModeList = nullptr;
    QComboBox* m_usbModeList = nullptr;
    QLineEdit* m_ipField = nullptr;
    QLineEdit* m_portField = nullptr;
    QComboBox* m_printerList = nullptr;
    BusyButton* m_refresh = nullptr;
    BusyButton* m_wirelessTest = nullptr;
    BusyButton* m_usbTest = nullptr;
    QList<BusyButton*> m_saveButtons;
    QList<BusyButton*> m_resetButtons;
};
