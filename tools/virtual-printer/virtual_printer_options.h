#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <expected>

// How the virtual printer misbehaves with every connection it accepts.
enum class FaultMode { none, closeAtOnce, stall, slow, closeAfter };

// What the printer answers to real-time status requests (DLE EOT n).
struct PrinterCondition {
    bool paperEnd = false;
    bool paperNearEnd = false;
    bool coverOpen = false;
    bool silent = false; // answers no status request, as many printers do

    // The status byte for DLE EOT n (1 to 4).
    quint8 statusByte(int n) const;
    // "ready", "paper-end", ... as a standard-input command names it; false for another line.
    bool apply(const QByteArray& command);
    // "ready", or the set conditions by their command names: "paper-end,no-status".
    QString describe() const;
};

struct VirtualPrinterOptions {
    QHostAddress host = QHostAddress::LocalHost;
    quint16 port = 9100;
    QString outFolder;
    bool refuse = false; // start without listening; "listen" on standard input starts it
    FaultMode fault = FaultMode::none;
    qint64 bytesPerSecond = 0;  // FaultMode::slow
    qint64 closeAfterBytes = 0; // FaultMode::closeAfter
    PrinterCondition condition;

    // The help text on success with showHelp set; an error message on failure.
    static std::expected<VirtualPrinterOptions, QString> parse(const QStringList& arguments, bool* showHelp);
    static QString helpText();
};
