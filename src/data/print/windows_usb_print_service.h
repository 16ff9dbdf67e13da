#pragma once

#include "data/print/print_spooler.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Raw ESC/POS jobs to a spooler printer, its cash drawer (through the printer's
// port or through the spooler) and the list of installed printers. Plain C++ so
// that the very same code runs on the shops' Windows tills and in our checks.
// Names are UTF-8; every call is synchronous and may block on the spooler.
class WindowsUsbPrintService
{
public:
    // Receives whole lines, "[WinUSB] " included.
    using LogSink = std::function<void(const std::string& line)>;
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    WindowsUsbPrintService(std::shared_ptr<PrintSpooler> spooler, LogSink logSink, Sleep sleep = realSleep);

    bool printBytes(const std::string& printerName, const std::vector<std::uint8_t>& bytes);
    bool kickCashDrawer(const std::string& printerName);
    bool kickDrawerDirectUsb(const std::string& printerName);
    bool testPrinter(const std::string& printerName);
    // Spooler failures give an empty list; exceptions from the spooler propagate.
    std::vector<std::string> listPrinters();
    // Absent when the printer or its port is unknown; exceptions propagate.
    std::optional<std::string> getPrinterPortName(const std::string& printerName);
    // PRINTER_INFO_2's Status flags; absent when the spooler does not say. Exceptions propagate.
    std::optional<std::uint32_t> getPrinterStatusFlags(const std::string& printerName);

    static void realSleep(std::chrono::milliseconds duration);

private:
    void log(const std::string& message) const;
    // Opens the printer, learns the size GetPrinter level 2 needs and calls `read`
    // with the handle and that size; absent when opening or sizing fails.
    template <typename Read>
    auto withPrinterInfo2(const std::string& printerName, Read read) -> decltype(read(nullptr, 0u));
    // One write of a RAW job: true when the spooler took every byte; logs nothing.
    bool writeAll(PrintSpooler::PrinterHandle handle, const std::vector<std::uint8_t>& bytes,
                  std::uint32_t* written, std::uint32_t* errorCode);

    std::shared_ptr<PrintSpooler> m_spooler;
    LogSink m_logSink;
    Sleep m_sleep;
};
