#include "data/print/usb_printer_service.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <vector>

namespace
{

void logLine(const std::string& line)
{
    qDebug().noquote() << QString::fromStdString(line);
}

std::vector<std::uint8_t> toVector(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size()};
}

} // namespace

UsbPrinterService::UsbPrinterService(std::shared_ptr<WindowsUsbPrintService> service)
    : m_service(std::move(service)), m_worker(std::make_unique<QThreadPool>())
{
    // One thread: calls keep their order, and a spooler job stays on the thread that opened it.
    m_worker->setMaxThreadCount(1);
}

// Waits for a running spooler call: it holds the service and must finish first.
UsbPrinterService::~UsbPrinterService() = default;

std::shared_ptr<WindowsUsbPrintService> UsbPrinterService::makeSystemPrintService()
{
    return std::make_shared<WindowsUsbPrintService>(makeSystemPrintSpooler(), logLine);
}

QCoro::Task<bool> UsbPrinterService::runGuarded(std::function<bool(WindowsUsbPrintService&)> call,
                                                QString what)
{
    auto future = QtConcurrent::run(m_worker.get(), [service = m_service, call = std::move(call), what] {
        try {
            return call(*service);
        } catch (const std::exception& error) {
            logLine("[WinUSB] ❌ [" + what.toStdString() + "] Exception: " + error.what());
            return false;
        }
    });
    co_return co_await future;
}

QCoro::Task<bool> UsbPrinterService::printBytes(QString printerName, QByteArray bytes)
{
    return runGuarded([name = printerName.toStdString(), data = toVector(bytes)](
                          WindowsUsbPrintService& service) { return service.printBytes(name, data); },
                      QStringLiteral("printBytes"));
}

QCoro::Task<bool> UsbPrinterService::kickCashDrawer(QString printerName)
{
    return runGuarded([name = printerName.toStdString()](
                          WindowsUsbPrintService& service) { return service.kickCashDrawer(name); },
                      QStringLiteral("kickCashDrawer"));
}

QCoro::Task<bool> UsbPrinterService::kickDrawerDirectUsb(QString printerName)
{
    return runGuarded([name = printerName.toStdString()](
                          WindowsUsbPrintService& service) { return service.kickDrawerDirectUsb(name); },
                      QStringLiteral("kickDrawerDirectUsb"));
}

QCoro::Task<bool> UsbPrinterService::testPrinter(QString printerName)
{
    return runGuarded([name = printerName.toStdString()](
                          WindowsUsbPrintService& service) { return service.testPrinter(name); },
                      QStringLiteral("testPrinter"));
}

QCoro::Task<std::optional<PrinterStatus>> UsbPrinterService::printerStatus(QString printerName,
                                                                           std::chrono::milliseconds timeout)
{
    auto future = QtConcurrent::run(
        m_worker.get(),
        [service = m_service, name = printerName.toStdString()]() -> std::optional<std::uint32_t> {
            try {
                return service->getPrinterStatusFlags(name);
            } catch (const std::exception& error) {
                logLine(std::string("[WinUSB] ❌ [printerStatus] Exception: ") + error.what());
                return std::nullopt;
            }
        });
    QFutureWatcher<std::optional<std::uint32_t>> watcher;
    watcher.setFuture(future);
    if (!future.isFinished()) {
        co_await qCoro(&watcher, &QFutureWatcherBase::finished, timeout);
    }
    if (!future.isFinished()) {
        logLine("[WinUSB] Printer status of '" + printerName.toStdString() + "' not known in time");
        co_return std::nullopt;
    }
    const auto flags = future.result();
    if (!flags) {
        co_return std::nullopt;
    }
    co_return PrinterStatus::fromSpoolerFlags(*flags);
}

QCoro::Task<Result<QStringList>> UsbPrinterService::listAvailablePrinters()
{
    auto future = QtConcurrent::run(m_worker.get(), [service = m_service]() -> Result<QStringList> {
        try {
            QStringList names;
            for (const auto& name : service->listPrinters()) {
                names.append(QString::fromStdString(name));
            }
            return names;
        } catch (const std::exception& error) {
            return std::unexpected(Failture{-1, QString::fromUtf8(error.what())});
        }
    });
    co_return co_await future;
}
