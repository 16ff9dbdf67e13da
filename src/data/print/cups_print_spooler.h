#pragma once

#include "data/print/print_spooler.h"

#include <cstdint>

// The spooler on Linux: CUPS queues stand for installed printers, a job is a RAW
// CUPS job, and a queue's "device-uri" is its port. Failure codes follow the
// Windows error numbers the callers log.
class CupsPrintSpooler final : public PrintSpooler
{
public:
    static constexpr std::uint32_t errorFileNotFound = 2;          // ERROR_FILE_NOT_FOUND
    static constexpr std::uint32_t errorAccessDenied = 5;          // ERROR_ACCESS_DENIED
    static constexpr std::uint32_t errorInvalidHandle = 6;         // ERROR_INVALID_HANDLE
    static constexpr std::uint32_t errorNotReady = 21;             // ERROR_NOT_READY
    static constexpr std::uint32_t errorWriteFault = 29;           // ERROR_WRITE_FAULT
    static constexpr std::uint32_t errorGenFailure = 31;           // ERROR_GEN_FAILURE
    static constexpr std::uint32_t errorInsufficientBuffer = 122;  // ERROR_INSUFFICIENT_BUFFER
    static constexpr std::uint32_t errorInvalidPrinterName = 1801; // ERROR_INVALID_PRINTER_NAME
    static constexpr std::uint32_t errorInvalidDatatype = 1804;    // ERROR_INVALID_DATATYPE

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
    // The queue's printer-state-reasons as the Windows flags they stand for.
    std::optional<std::uint32_t> printerInfo2Status(PrinterHandle handle, std::uint32_t bufferSize) override;
    std::uint32_t enumPrinters2Size() override;
    std::optional<std::vector<std::u16string>> enumPrinters2Names(std::uint32_t bufferSize) override;
    std::optional<FileHandle> createFileForWrite(const std::u16string& path) override;
    bool writeFile(FileHandle file, const std::uint8_t* data, std::uint32_t length,
                   std::uint32_t* written) override;
    bool closeHandle(FileHandle file) override;
    std::uint32_t lastError() override;

private:
    bool fail(std::uint32_t code);

    // Like GetLastError: the code of the last failing call on this object.
    std::uint32_t m_lastError = 0;
};
