#pragma once

#include "data/print/print_spooler.h"

// The Windows print spooler and port files (winspool, CreateFile), wide-character calls.
class WinPrintSpooler final : public PrintSpooler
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
    std::uint32_t lastError() override;

private:
    // Keeps GetLastError of the failing call, whatever runs before the caller asks.
    bool failed();

    std::uint32_t m_lastError = 0;
};
