#include "virtual_printer_options.h"

#include <QCommandLineParser>

#include <utility>

namespace
{
const QString kListen = QStringLiteral("listen");
const QString kOut = QStringLiteral("out");
const QString kRefuse = QStringLiteral("refuse");
const QString kCloseAtOnce = QStringLiteral("close-at-once");
const QString kStall = QStringLiteral("stall");
const QString kBytesPerSecond = QStringLiteral("bytes-per-second");
const QString kCloseAfter = QStringLiteral("close-after");
const QString kPaperEnd = QStringLiteral("paper-end");
const QString kPaperNearEnd = QStringLiteral("paper-near-end");
const QString kCoverOpen = QStringLiteral("cover-open");
const QString kNoStatus = QStringLiteral("no-status");

void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "An ESC/POS receipt printer in software. It listens on a raw TCP port like a network\n"
        "receipt printer; every connection's bytes are one job. For each job it writes to the\n"
        "output folder:\n"
        "  job-<date>-<time>-<n>.bin      the bytes as received\n"
        "  job-<date>-<time>-<n>-<k>.png  page k as printed (one per cut, 576 dots wide)\n"
        "  job-<date>-<time>-<n>.json     summary: text lines, images, QR codes, cuts,\n"
        "                                 drawer kicks, unknown commands\n"
        "and prints one line per job on standard output:\n"
        "  job <n>: <bytes> bytes, pages=<p> cuts=<c> qr=<q> kicks=<pins> unknown=<u> truncated=<yes|no> "
        "status=<s> -> <folder>/<base>\n"
        "Other lines: \"listening on HOST:PORT\", \"refusing on HOST:PORT\", and one line for each\n"
        "connection that did not make a job; a connection that only asked for the status makes none:\n"
        "  connection <n>: answered status requests <n>=<byte hex>,...   (or: ignored status requests)\n"
        "\n"
        "Real-time status requests (DLE EOT n, n = 1 printer, 2 off-line cause, 3 error cause,\n"
        "4 paper roll sensor) that open a connection are answered at once with one status byte\n"
        "each, like a thermal printer; the job summary lists every status request (statusRequests).\n"
        "Its condition (combines with the fault modes below; also set on standard input):\n"
        "  --paper-end            paper roll end: off-line, paper end\n"
        "  --paper-near-end       paper roll near its end (still prints)\n"
        "  --cover-open           cover open: off-line\n"
        "  --no-status            answers no status request\n"
        "\n"
        "Fault modes, for testing what a till does with a misbehaving printer (choose at most one\n"
        "of --close-at-once, --stall, --bytes-per-second, --close-after; --refuse combines with them):\n"
        "  --refuse               do not listen: connections are refused\n"
        "  --close-at-once        accept every connection and close it at once\n"
        "  --stall                accept and never read (the sender's writes stop progressing)\n"
        "  --bytes-per-second N   read slowly, N bytes per second\n"
        "  --close-after N        read N bytes, then close the connection and keep those N bytes as the job\n"
        "\n"
        "Standard input takes one command per line while running:\n"
        "  refuse    stop listening (new connections are refused)\n"
        "  listen    listen again on the same address and port\n"
        "  paper-end, paper-near-end, cover-open, no-status\n"
        "            set that condition (they add up)\n"
        "  ready     clears them all: paper in, cover closed, answering\n"
        "\n"
        "Example:\n"
        "  tarvendo-virtual-printer --listen 127.0.0.1:9100 --out demo-data/receipts"));
    parser.addHelpOption();
    parser.addOptions({
        {kListen,
         QStringLiteral("Address and port to listen on (default 127.0.0.1:9100; port 0 picks a free one)."),
         QStringLiteral("host:port"), QStringLiteral("127.0.0.1:9100")},
        {kOut, QStringLiteral("Folder for the jobs' files (created if missing). Required."),
         QStringLiteral("dir")},
        {kRefuse, QStringLiteral("Start without listening: connections are refused.")},
        {kCloseAtOnce, QStringLiteral("Accept each connection and close it at once.")},
        {kStall, QStringLiteral("Accept each connection and never read from it.")},
        {kBytesPerSecond, QStringLiteral("Read each connection slowly, N bytes per second."),
         QStringLiteral("N")},
        {kCloseAfter, QStringLiteral("Close each connection after reading N bytes."), QStringLiteral("N")},
        {kPaperEnd, QStringLiteral("Report the paper roll's end.")},
        {kPaperNearEnd, QStringLiteral("Report the paper roll near its end.")},
        {kCoverOpen, QStringLiteral("Report the cover open.")},
        {kNoStatus, QStringLiteral("Answer no status request.")},
    });
}

std::expected<qint64, QString> positiveNumber(const QCommandLineParser& parser, const QString& name)
{
    bool ok = false;
    const qint64 value = parser.value(name).toLongLong(&ok);
    if (!ok || value <= 0)
        return std::unexpected(QStringLiteral("--%1 needs a positive whole number").arg(name));
    return value;
}
} // namespace

quint8 PrinterCondition::statusByte(int n) const
{
    // Bits 1 and 4 are always set in a status byte.
    quint8 byte = 0x12;
    switch (n) {
    case 1:
        return (paperEnd || coverOpen) ? byte | 0x08 : byte; // off-line
    case 2:
        return byte | (coverOpen ? 0x04 : 0) | (paperEnd ? 0x20 : 0);
    case 4:
        return byte | ((paperEnd || paperNearEnd) ? 0x0C : 0) | (paperEnd ? 0x60 : 0);
    default:
        return byte;
    }
}

bool PrinterCondition::apply(const QByteArray& command)
{
    if (command == "ready")
        *this = {};
    else if (command == "paper-end")
        paperEnd = true;
    else if (command == "paper-near-end")
        paperNearEnd = true;
    else if (command == "cover-open")
        coverOpen = true;
    else if (command == "no-status")
        silent = true;
    else
        return false;
    return true;
}

QString PrinterCondition::describe() const
{
    QStringList set;
    const std::pair<bool, const QString*> flags[] = {{paperEnd, &kPaperEnd},
                                                     {paperNearEnd, &kPaperNearEnd},
                                                     {coverOpen, &kCoverOpen},
                                                     {silent, &kNoStatus}};
    for (const auto& [on, name] : flags) {
        if (on)
            set << *name;
    }
    return set.isEmpty() ? QStringLiteral("ready") : set.join(QLatin1Char(','));
}

QString VirtualPrinterOptions::helpText()
{
    QCommandLineParser parser;
    describe(parser);
    return parser.helpText();
}

std::expected<VirtualPrinterOptions, QString> VirtualPrinterOptions::parse(const QStringList& arguments,
                                                                           bool* showHelp)
{
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(arguments))
        return std::unexpected(parser.errorText());
    *showHelp = parser.isSet(QStringLiteral("help"));
    VirtualPrinterOptions options;
    if (*showHelp)
        return options;

    const QString listen = parser.value(kListen);
    const qsizetype colon = listen.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    const uint port = colon > 0 ? listen.sliced(colon + 1).toUInt(&portOk) : 0;
    if (colon <= 0 || !portOk || port > 65535 || !options.host.setAddress(listen.first(colon)))
        return std::unexpected(
            QStringLiteral("--listen needs an IP address and a port, like 127.0.0.1:9100"));
    options.port = quint16(port);

    options.outFolder = parser.value(kOut);
    if (options.outFolder.isEmpty())
        return std::unexpected(QStringLiteral("--out DIR is required"));
    options.refuse = parser.isSet(kRefuse);
    for (const QString& name : {kPaperEnd, kPaperNearEnd, kCoverOpen, kNoStatus}) {
        if (parser.isSet(name))
            options.condition.apply(name.toLatin1());
    }

    int faults = 0;
    if (parser.isSet(kCloseAtOnce)) {
        options.fault = FaultMode::closeAtOnce;
        ++faults;
    }
    if (parser.isSet(kStall)) {
        options.fault = FaultMode::stall;
        ++faults;
    }
    if (parser.isSet(kBytesPerSecond)) {
        const auto rate = positiveNumber(parser, kBytesPerSecond);
        if (!rate)
            return std::unexpected(rate.error());
        options.fault = FaultMode::slow;
        options.bytesPerSecond = *rate;
        ++faults;
    }
    if (parser.isSet(kCloseAfter)) {
        const auto count = positiveNumber(parser, kCloseAfter);
        if (!count)
            return std::unexpected(count.error());
        options.fault = FaultMode::closeAfter;
        options.closeAfterBytes = *count;
        ++faults;
    }
    if (faults > 1)
        return std::unexpected(QStringLiteral(
            "choose at most one of --close-at-once, --stall, --bytes-per-second, --close-after"));
    return options;
}
