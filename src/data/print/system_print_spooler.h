#pragma once

#include "data/print/print_spooler.h"

#include <cstdint>

// The system's spooler, one definition a platform: the Windows spooler and port
// files (winspool, CreateFile, wide-character calls) in windows/win_print_spooler.cpp,
// CUPS elsewhere in cups_print_spooler.cpp, which answers with the same Windows
// error numbers.
class SystemPrintSpooler final : public PrintSpooler
{
public:
    bool openPrinter(const std::u16string& name, PrinterHandle* handle) override;
    std::uint32_t startDocPrinter(PrinterHandle handle, const DocInfo1& info) override;
    bool startPagePrinter(PrinterHandle handle) override;
    bool writePrinter(PrinterHandle handle, const std::uint8_t* data, std::uint32_t length,
                      std::uint32_t* written) override;
    bool endPagePrinter(PrinterHandle handle) override;
    bool endDocPrinter(PrinterHandle handle) override;
    bool closePrinter(PrinterHandle handle) override;
    std::uint32_t printerInfo2Size(PrinterHandle handle) override;
    std::optional<std::u16string> printerInfo2PortName(PrinterHandle handle,
                                                       std::uint32_t bufferSize) override;
    std::optional<std::uint32_t> printerInfo2Status(PrinterHandle handle, std::uint32_t bufferSize) override;
    std::uint32_t enumPrinters2Size() override;
    std::optional<std::vector<std::u16string>> enumPrinters2Names(std::uint32_t bufferSize) override;
    std::optional<FileHandle> createFileForWrite(const std::u16string& path) override;
    bool writeFile(FileHandle file, const std::uint8_t* data, std::uint32_t length,
                   std::uint32_t* written) override;
    bool closeHandle(FileHandle file) override;
    std::uint32_t lastError() override { return m_lastError; }

private:
    // Keeps the failing call's code, as GetLastError does, whatever runs before
    // the caller asks for it.
    bool fail(std::uint32_t code)
    {
        m_lastError = code;
        return false;
    }

    std::uint32_t m_lastError = 0;
};
