#include "virtual_printer_options.h"

#include <QCommandLineParser>

namespace
{
const QString kListen = QStringLiteral("listen");
const QString kOut = QStringLiteral("out");
const QString kRefuse = QStringLiteral("refuse");
const QString kCloseAtOnce = QStringLiteral("close-at-once");
const QString kStall = QStringLiteral("stall");
const QString kBytesPerSecond = QStringLiteral("bytes-per-second");
const QString kCloseAfter = QStringLiteral("close-after");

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
        "  job <n>: <bytes> bytes, pages=<p> cuts=<c> qr=<q> kicks=<pins> unknown=<u> truncated=<yes|no> -> "
        "<folder>/<base>\n"
        "Other lines: \"listening on HOST:PORT\", \"refusing on HOST:PORT\", and one line for each\n"
        "connection that did not make a job.\n"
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
