#include "data/print/windows_usb_print_service.h"

#include "data/print/utf16_text.h"

#include <exception>
#include <thread>

namespace
{

const std::vector<std::uint8_t> kickInit{0x0A, 0x0A, 0x0A, 0x1B, 0x40};
// Full cut, then a pulse on drawer pin 2: 50 x 2 ms on, 250 x 2 ms off.
const std::vector<std::uint8_t> kickCutAndPulse{0x1D, 0x56, 0x00, 0x1B, 0x70, 0x00, 0x32, 0xFA};
// Initialise, two feeds, pulse on drawer pin 5 (200 x 2 ms on and off), two feeds.
const std::vector<std::uint8_t> directKick{0x1B, 0x40, 0x0A, 0x0A, 0x1B, 0x70, 0x01, 0xC8, 0xC8, 0x0A, 0x0A};
const std::vector<std::uint8_t> initialiseOnly{0x1B, 0x40};

// Closes a printer handle on every way out of a call.
class PrinterGuard
{
public:
    PrinterGuard(PrintSpooler& spooler, PrintSpooler::PrinterHandle handle)
        : m_spooler(spooler), m_handle(handle)
    {
    }
    ~PrinterGuard()
    {
        try {
            m_spooler.closePrinter(m_handle);
        } catch (...) {
            // Nothing more can be released; the caller already has its result.
        }
    }
    PrinterGuard(const PrinterGuard&) = delete;
    PrinterGuard& operator=(const PrinterGuard&) = delete;

private:
    PrintSpooler& m_spooler;
    PrintSpooler::PrinterHandle m_handle;
};

class FileGuard
{
public:
    FileGuard(PrintSpooler& spooler, PrintSpooler::FileHandle handle) : m_spooler(spooler), m_handle(handle)
    {
    }
    ~FileGuard()
    {
        try {
            m_spooler.closeHandle(m_handle);
        } catch (...) {
        }
    }
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;

private:
    PrintSpooler& m_spooler;
    PrintSpooler::FileHandle m_handle;
};

std::string quoted(const std::string& name)
{
    return "'" + name + "'";
}

} // namespace

WindowsUsbPrintService::WindowsUsbPrintService(std::shared_ptr<PrintSpooler> spooler, LogSink logSink,
                                               Sleep sleep)
    : m_spooler(std::move(spooler)), m_logSink(std::move(logSink)), m_sleep(std::move(sleep))
{
}

void WindowsUsbPrintService::realSleep(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

void WindowsUsbPrintService::log(const std::string& message) const
{
    if (m_logSink) {
        m_logSink("[WinUSB] " + message);
    }
}

bool WindowsUsbPrintService::writeAll(PrintSpooler::PrinterHandle handle,
                                      const std::vector<std::uint8_t>& bytes, std::uint32_t* written,
                                      std::uint32_t* errorCode)
{
    // The spooler gets its own copy of the data, as it would a native buffer.
    std::vector<std::uint8_t> buffer(bytes);
    *written = 0;
    const auto length = static_cast<std::uint32_t>(buffer.size());
    const bool ok = m_spooler->writePrinter(handle, buffer.data(), length, written);
    *errorCode = ok && *written == length ? 0 : m_spooler->lastError();
    return ok && *written == length;
}

bool WindowsUsbPrintService::printBytes(const std::string& printerName,
                                        const std::vector<std::uint8_t>& bytes)
{
    if (printerName.empty()) {
        log("❌ printerName is null or empty");
        return false;
    }
    if (bytes.empty()) {
        log("❌ bytes list is empty");
        return false;
    }
    try {
        PrintSpooler::PrinterHandle handle = nullptr;
        if (!m_spooler->openPrinter(utf8ToUtf16(printerName), &handle)) {
            const auto code = m_spooler->lastError();
            log("❌ OpenPrinter failed for printer: " + quoted(printerName) +
                ". GetLastError: " + std::to_string(code));
            return false;
        }
        const PrinterGuard printer(*m_spooler, handle);

        if (m_spooler->startDocPrinter(handle, {u"Tarvendo Receipt", std::nullopt, u"RAW"}) == 0) {
            const auto code = m_spooler->lastError();
            log("❌ StartDocPrinter failed. GetLastError: " + std::to_string(code));
            return false;
        }
        if (!m_spooler->startPagePrinter(handle)) {
            log("⚠️ StartPagePrinter returned 0 for \"" + printerName + "\"");
        }

        std::uint32_t written = 0;
        std::uint32_t code = 0;
        const bool ok = writeAll(handle, bytes, &written, &code);
        if (ok) {
            log("✅ Printed " + std::to_string(bytes.size()) + " bytes to " + quoted(printerName));
        } else {
            log("❌ WritePrinter failed. Wrote " + std::to_string(written) + " of " +
                std::to_string(bytes.size()) + " bytes. GetLastError: " + std::to_string(code));
        }

        if (!m_spooler->endPagePrinter(handle)) {
            log("⚠️ EndPagePrinter returned 0 for " + quoted(printerName) +
                " (may be normal on streaming USB printers)");
        }
        if (!m_spooler->endDocPrinter(handle)) {
            log("⚠️ EndDocPrinter returned 0 for " + quoted(printerName) +
                " (may be normal on streaming USB printers)");
        }
        m_sleep(std::chrono::milliseconds(50));
        return ok;
    } catch (const std::exception& error) {
        log(std::string("❌ Exception: ") + error.what());
        return false;
    }
}

bool WindowsUsbPrintService::kickCashDrawer(const std::string& printerName)
{
    if (printerName.empty()) {
        log("❌ printerName is null or empty");
        return false;
    }
    try {
        PrintSpooler::PrinterHandle handle = nullptr;
        if (!m_spooler->openPrinter(utf8ToUtf16(printerName), &handle)) {
            const auto code = m_spooler->lastError();
            log("❌ [kickCashDrawer] OpenPrinter failed for printer: " + quoted(printerName) +
                ". GetLastError: " + std::to_string(code));
            return false;
        }
        const PrinterGuard printer(*m_spooler, handle);

        if (m_spooler->startDocPrinter(handle, {u"CashDrawerKick", std::nullopt, u"RAW"}) == 0) {
            const auto code = m_spooler->lastError();
            log("❌ [kickCashDrawer] StartDocPrinter failed. GetLastError: " + std::to_string(code));
            return false;
        }
        if (!m_spooler->startPagePrinter(handle)) {
            log("⚠️ [kickCashDrawer] StartPagePrinter returned 0 for " + quoted(printerName));
        }

        std::uint32_t written = 0;
        std::uint32_t code = 0;
        const bool initSent = writeAll(handle, kickInit, &written, &code);
        if (initSent) {
            log("✅ [kickCashDrawer] ESC @ init sent to " + quoted(printerName));
        } else {
            log("❌ [kickCashDrawer] WritePrinter (init) failed. Wrote " + std::to_string(written) + " of " +
                std::to_string(kickInit.size()) + " bytes. GetLastError: " + std::to_string(code));
        }

        m_sleep(std::chrono::milliseconds(100));

        const bool kickSent = writeAll(handle, kickCutAndPulse, &written, &code);
        if (kickSent) {
            log("✅ Cut + cash drawer kick sent to " + quoted(printerName));
        } else {
            log("❌ [kickCashDrawer] WritePrinter (kick) failed. Wrote " + std::to_string(written) + " of " +
                std::to_string(kickCutAndPulse.size()) + " bytes. GetLastError: " + std::to_string(code));
        }

        if (!m_spooler->endPagePrinter(handle)) {
            log("⚠️ [kickCashDrawer] EndPagePrinter returned 0 for " + quoted(printerName));
        }
        if (!m_spooler->endDocPrinter(handle)) {
            log("⚠️ [kickCashDrawer] EndDocPrinter returned 0 for " + quoted(printerName));
        }
        return initSent && kickSent;
    } catch (const std::exception& error) {
        log(std::string("❌ [kickCashDrawer] Exception: ") + error.what());
        return false;
    }
}

template <typename Read>
auto WindowsUsbPrintService::withPrinterInfo2(const std::string& printerName, Read read)
    -> decltype(read(nullptr, 0u))
{
    PrintSpooler::PrinterHandle handle = nullptr;
    if (!m_spooler->openPrinter(utf8ToUtf16(printerName), &handle)) {
        return std::nullopt;
    }
    const PrinterGuard printer(*m_spooler, handle);
    const auto needed = m_spooler->printerInfo2Size(handle);
    if (needed == 0) {
        return std::nullopt;
    }
    return read(handle, needed);
}

std::optional<std::string> WindowsUsbPrintService::getPrinterPortName(const std::string& printerName)
{
    return withPrinterInfo2(
        printerName,
        [this](PrintSpooler::PrinterHandle handle, std::uint32_t size) -> std::optional<std::string> {
            const auto port = m_spooler->printerInfo2PortName(handle, size);
            if (!port || port->empty()) {
                return std::nullopt;
            }
            return utf16ToUtf8(*port);
        });
}

std::optional<std::uint32_t> WindowsUsbPrintService::getPrinterStatusFlags(const std::string& printerName)
{
    return withPrinterInfo2(printerName, [this](PrintSpooler::PrinterHandle handle, std::uint32_t size) {
        return m_spooler->printerInfo2Status(handle, size);
    });
}

bool WindowsUsbPrintService::kickDrawerDirectUsb(const std::string& printerName)
{
    const auto port = getPrinterPortName(printerName);
    if (!port) {
        log("[DirectUSB] Could not find port for printer: " + printerName);
        return false;
    }
    log("[DirectUSB] Printer \"" + printerName + "\" is on port: " + *port);

    const auto file = m_spooler->createFileForWrite(u"\\\\.\\" + utf8ToUtf16(*port));
    if (!file) {
        const auto code = m_spooler->lastError();
        log("[DirectUSB] CreateFile failed. Error: " + std::to_string(code));
        return false;
    }
    const FileGuard portFile(*m_spooler, *file);

    std::vector<std::uint8_t> buffer(directKick);
    std::uint32_t written = 0;
    const auto length = static_cast<std::uint32_t>(buffer.size());
    const bool ok = m_spooler->writeFile(*file, buffer.data(), length, &written) && written == length;
    if (ok) {
        log("[DirectUSB] Drawer kick sent to " + *port + " (" + std::to_string(written) + " bytes)");
    } else {
        const auto code = m_spooler->lastError();
        log("[DirectUSB] WriteFile failed. Wrote " + std::to_string(written) + " of " +
            std::to_string(length) + " bytes. Error: " + std::to_string(code));
    }
    return ok;
}

bool WindowsUsbPrintService::testPrinter(const std::string& printerName)
{
    return printBytes(printerName, initialiseOnly);
}

std::vector<std::string> WindowsUsbPrintService::listPrinters()
{
    const auto needed = m_spooler->enumPrinters2Size();
    if (needed == 0) {
        return {};
    }
    const auto names = m_spooler->enumPrinters2Names(needed);
    if (!names) {
        return {};
    }
    std::vector<std::string> printers;
    for (const auto& name : *names) {
        if (!name.empty()) {
            printers.push_back(utf16ToUtf8(name));
        }
    }
    return printers;
}
