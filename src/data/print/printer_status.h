#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Which of the two receipt printers a message is about.
enum class PrinterKind { wireless, usb };

// What a receipt printer says about itself: the real-time status bytes of a
// network printer, or the spooler's view of a USB printer.
struct PrinterStatus {
    bool paperEnd = false;
    bool paperNearEnd = false;
    bool coverOpen = false;
    bool error = false;
    bool offline = false;

    // A printer in this state would not print: the job is not sent to it.
    bool blocksPrinting() const { return paperEnd || coverOpen || error || offline; }
    bool isReady() const { return !blocksPrinting() && !paperNearEnd; }
    // What is wrong, for the cashier (Arabic); empty when the printer is ready.
    QString causeText() const;
    // The same for log lines, English: "ready", "paper end, cover open".
    QString diagnosticText() const;

    // From the answers to DLE EOT 2 (off-line cause) and DLE EOT 4 (paper roll
    // sensor); absent when either byte is not a status byte.
    static std::optional<PrinterStatus> fromEscPos(std::uint8_t offlineCause, std::uint8_t paperSensor);
    // From the spooler's PRINTER_INFO_2 Status flags.
    static PrinterStatus fromSpoolerFlags(std::uint32_t flags);

    bool operator==(const PrinterStatus&) const = default;
};

QString printerKindName(PrinterKind kind);
// The job was not sent: "فشلت الطباعة على الطابعة اللاسلكية: نفد الورق".
QString printerBlockedMessage(PrinterKind kind, const PrinterStatus& status);
// Printed, but something needs attention soon: "الطابعة اللاسلكية: الورق قارب على النفاد".
QString printerWarningMessage(PrinterKind kind, const PrinterStatus& status);
// The network printer that printing switched off after it could not be reached.
QString wirelessSwitchedOffMessage();
