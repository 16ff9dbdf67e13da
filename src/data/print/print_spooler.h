#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The print-spooler and port functions the USB printing needs, one operation per
// Windows call (wide-character variants). Windows builds implement it with
// winspool and CreateFile; other systems with their own spooler.
class PrintSpooler
{
public:
    using PrinterHandle = void*;
    using FileHandle = void*;

    // DOC_INFO_1
    struct DocInfo1 {
        std::u16string docName;
        std::optional<std::u16string> outputFile;
        std::u16string datatype;
    };

    virtual ~PrintSpooler() = default;

    // OpenPrinterW(name, &handle, no defaults)
    virtual bool openPrinter(const std::u16string& name, PrinterHandle* handle) = 0;
    // StartDocPrinterW(handle, 1, &info): the job id, 0 on failure
    virtual std::uint32_t startDocPrinter(PrinterHandle handle, const DocInfo1& info) = 0;
    virtual bool startPagePrinter(PrinterHandle handle) = 0;
    virtual bool writePrinter(PrinterHandle handle, const std::uint8_t* data, std::uint32_t length,
                              std::uint32_t* written) = 0;
    virtual bool endPagePrinter(PrinterHandle handle) = 0;
    virtual bool endDocPrinter(PrinterHandle handle) = 0;
    virtual bool closePrinter(PrinterHandle handle) = 0;

    // GetPrinterW at level 2 without a buffer: the size it needs, 0 when it fails.
    virtual std::uint32_t printerInfo2Size(PrinterHandle handle) = 0;
    // GetPrinterW at level 2 into a buffer of that size: PRINTER_INFO_2's pPortName, absent on failure.
    virtual std::optional<std::u16string> printerInfo2PortName(PrinterHandle handle,
                                                               std::uint32_t bufferSize) = 0;

    // The same: PRINTER_INFO_2's Status flags (PRINTER_STATUS_...), absent on failure.
    virtual std::optional<std::uint32_t> printerInfo2Status(PrinterHandle handle,
                                                            std::uint32_t bufferSize) = 0;

    // EnumPrintersW(PRINTER_ENUM_LOCAL, no name, level 2) without a buffer: the size it needs.
    virtual std::uint32_t enumPrinters2Size() = 0;
    // The same into a buffer of that size: every record's pPrinterName in order, absent on failure.
    virtual std::optional<std::vector<std::u16string>> enumPrinters2Names(std::uint32_t bufferSize) = 0;

    // CreateFileW(path, GENERIC_WRITE, 0, no security, OPEN_EXISTING, 0, no template);
    // absent for INVALID_HANDLE_VALUE.
    virtual std::optional<FileHandle> createFileForWrite(const std::u16string& path) = 0;
    virtual bool writeFile(FileHandle file, const std::uint8_t* data, std::uint32_t length,
                           std::uint32_t* written) = 0;
    virtual bool closeHandle(FileHandle file) = 0;

    // GetLastError, read right after the failing call.
    virtual std::uint32_t lastError() = 0;
};

// The spooler of the system the program runs on.
std::shared_ptr<PrintSpooler> makeSystemPrintSpooler();
