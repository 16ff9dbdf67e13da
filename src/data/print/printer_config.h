#pragma once

#include <QString>

#include <optional>

// The address of one receipt printer: ip/port for the network printer,
// usbPrinterName for the spooler printer; fields that do not apply are absent.
struct PrinterConfig {
    std::optional<QString> ip;
    std::optional<int> port;
    std::optional<QString> usbPrinterName;

    static PrinterConfig wireless(const QString& ip, int port) { return {ip, port, std::nullopt}; }
    static PrinterConfig usb(const QString& name) { return {std::nullopt, std::nullopt, name}; }

    bool operator==(const PrinterConfig&) const = default;
};

// Four dot-separated numbers from 0 to 255, as the printer settings screen
// asks for them.
bool isDottedIpv4(const QString& text);
// What a network printer's address may be: a dotted IPv4 address or a host name.
bool isPrinterAddress(const QString& text);
bool isPortNumber(qint64 port);

struct MultiPrinterConfig {
    std::optional<PrinterConfig> wireless;
    std::optional<PrinterConfig> usb;

    bool operator==(const MultiPrinterConfig&) const = default;
};
