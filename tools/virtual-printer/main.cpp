// tarvendo-virtual-printer: an ESC/POS network receipt printer in software that keeps
// pictures of what it printed. See --help.
#include "virtual_printer_options.h"
#include "virtual_printer_server.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace
{
// Lines on standard input: "refuse" and "listen" switch the listening port off and on,
// so that a test can make a till's connection attempts fail and then succeed; the
// condition commands change what the printer answers to status requests.
void watchStandardInput(VirtualPrinterServer* server)
{
#ifdef Q_OS_UNIX
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, server);
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, server, [server, notifier, pending] {
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            notifier->setEnabled(false);
            return;
        }
        pending->append(buffer, n);
        qsizetype end;
        while ((end = pending->indexOf('\n')) >= 0) {
            const QByteArray command = pending->first(end).trimmed();
            pending->remove(0, end + 1);
            if (!command.isEmpty() && !server->command(command))
                std::fprintf(stderr, "unknown command on standard input: %s\n", command.constData());
        }
    });
#else
    Q_UNUSED(server);
#endif
}
} // namespace

int main(int argc, char* argv[])
{
#ifdef Q_OS_LINUX
    // A test run that dies (a crash, a time-out) must not leave its printer listening behind it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    // Printer text is drawn with fonts, which needs a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tarvendo-virtual-printer"));

    bool showHelp = false;
    const auto options = VirtualPrinterOptions::parse(QGuiApplication::arguments(), &showHelp);
    if (!options) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(options.error()),
                     qPrintable(VirtualPrinterOptions::helpText()));
        return 2;
    }
    if (showHelp) {
        std::fputs(qPrintable(VirtualPrinterOptions::helpText()), stdout);
        return 0;
    }

    VirtualPrinterServer server(*options);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    watchStandardInput(&server);
    return QGuiApplication::exec();
}
