#pragma once

#include "data/network/failture.h"
#include "data/print/printer_status.h"
#include "data/print/windows_usb_print_service.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class QThreadPool;

// The USB printer as the rest of the program sees it. Every call forwards to
// WindowsUsbPrintService on a worker thread of its own, one call after another in
// the order they were made, so a hanging spooler never freezes the window.
class UsbPrinterService
{
public:
    explicit UsbPrinterService(std::shared_ptr<WindowsUsbPrintService> service);
    ~UsbPrinterService();
    UsbPrinterService(const UsbPrinterService&) = delete;
    UsbPrinterService& operator=(const UsbPrinterService&) = delete;

    QCoro::Task<bool> printBytes(QString printerName, QByteArray bytes);
    QCoro::Task<bool> kickCashDrawer(QString printerName);
    QCoro::Task<bool> kickDrawerDirectUsb(QString printerName);
    QCoro::Task<bool> testPrinter(QString printerName);
    // What the spooler says of the printer, waiting at most `timeout`; absent when
    // it does not say in time (printing then goes on as before).
    QCoro::Task<std::optional<PrinterStatus>>
    printerStatus(QString printerName, std::chrono::milliseconds timeout = std::chrono::seconds(2));
    // A failure only when enumerating itself failed; no printers is an empty list.
    QCoro::Task<Result<QStringList>> listAvailablePrinters();

    // The service over this system's spooler, logging to the debug console.
    static std::shared_ptr<WindowsUsbPrintService> makeSystemPrintService();

private:
    QCoro::Task<bool> runGuarded(std::function<bool(WindowsUsbPrintService&)> call, QString what);

    std::shared_ptr<WindowsUsbPrintService> m_service;
    std::unique_ptr<QThreadPool> m_worker;
};
