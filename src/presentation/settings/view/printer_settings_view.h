#pragma once

#include "presentation/settings/viewModel/printer_settings_cubit.h"

#include <QWidget>

#include <memory>

class AppNavigation;
class BusyButton;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class SwitchTile;

// Where the cashier sets up the network ("wireless") and the USB receipt
// printers: draws the state of its PrinterSettingsCubit and forwards the
// cashier's edits and actions to it; asks before a reset, shows the messages
// and the receipt preview, and leaves after a save.
class PrinterSettingsView : public QWidget
{
    Q_OBJECT
public:
    PrinterSettingsView(std::unique_ptr<PrinterSettingsCubit> cubit, AppNavigation& navigation,
                        QWidget* parent = nullptr);
    ~PrinterSettingsView() override;

    const PrinterSettingsState& state() const { return m_cubit->state(); }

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
    // Asks before every printer setting is wiped.
    void askToReset();
    QCoro::Task<> showReceiptPreview();

    QWidget* buildWirelessTab();
    QWidget* buildUsbTab();
    QWidget* buildActions(QWidget* page);
    // Puts the state on the widgets, in one update, and shows its message.
    void render();
    void showMessage(const QString& message, bool failure);
    // Leaves the screen; results that arrive later are dropped.
    void leaveScreen();

    std::unique_ptr<PrinterSettingsCubit> m_cubit;
    AppNavigation& m_navigation;
    bool m_left = false;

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
