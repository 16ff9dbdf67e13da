#pragma once

#include "data/print/print_mode.h"

#include <QString>
#include <QStringList>

#include <optional>

// A message for the cashier, shown once by the screen.
struct PrinterSettingsNotice {
    QString text;
    bool failure = false;

    bool operator==(const PrinterSettingsNotice&) const = default;
};

// The printer settings as the cashier edits them: the stored values on
// opening, then the edits, kept in memory until save.
struct PrinterSettingsState {
    QString ipText;
    QString portText;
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
    std::optional<PrinterSettingsNotice> notice; // cleared by the screen once shown
    bool saved = false;                          // a save went through: the screen closes

    bool operator==(const PrinterSettingsState&) const = default;
};
