#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <expected>

// How the virtual printer misbehaves with every connection it accepts.
enum class FaultMode { none, closeAtOnce, stall, slow, closeAfter };

struct VirtualPrinterOptions {
    QHostAddress host = QHostAddress::LocalHost;
    quint16 port = 9100;
    QString outFolder;
    bool refuse = false; // start without listening; "listen" on standard input starts it
    FaultMode fault = FaultMode::none;
    qint64 bytesPerSecond = 0;  // FaultMode::slow
    qint64 closeAfterBytes = 0; // FaultMode::closeAfter

    // The help text on success with showHelp set; an error message on failure.
    static std::expected<VirtualPrinterOptions, QString> parse(const QStringList& arguments, bool* showHelp);
    static QString helpText();
};
