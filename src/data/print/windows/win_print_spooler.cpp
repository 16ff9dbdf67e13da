#include "data/print/system_print_spooler.h"

#include <windows.h>
#include <winspool.h>

#include <memory>

namespace
{

// A zero-terminated, zero-filled copy that the wide-character calls may write to;
// freed when it goes out of scope, on every path.
std::vector<wchar_t> wideBuffer(const std::u16string& text)
{
    std::vector<wchar_t> buffer(text.size() + 1, L'\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    return buffer;
}

std::u16string fromWide(const wchar_t* text)
{
    std::u16string out;
    for (; text && *text; ++text) {
        out += char16_t(*text);
    }
    return out;
}

// A zero-filled native buffer, aligned for the records the spooler writes into it.
std::unique_ptr<std::uint64_t[]> recordBuffer(std::uint32_t bytes)
{
    return std::make_unique<std::uint64_t[]>((bytes + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
}

HANDLE printerOf(PrintSpooler::PrinterHandle handle)
{
    return static_cast<HANDLE>(handle);
}

// GetPrinterW at level 2 into a buffer of its own; null when it fails.
std::unique_ptr<std::uint64_t[]> printerInfo2(PrintSpooler::PrinterHandle handle, std::uint32_t bufferSize)
{
    auto buffer = recordBuffer(bufferSize);
    DWORD needed = 0;
    if (!GetPrinterW(printerOf(handle), 2, reinterpret_cast<LPBYTE>(buffer.get()), bufferSize, &needed)) {
        return nullptr;
    }
    return buffer;
}

} // namespace

std::shared_ptr<PrintSpooler> makeSystemPrintSpooler()
{
    return std::make_shared<SystemPrintSpooler>();
}

bool SystemPrintSpooler::openPrinter(const std::u16string& name, PrinterHandle* handle)
{
    auto wideName = wideBuffer(name);
    HANDLE printer = nullptr;
    if (!OpenPrinterW(wideName.data(), &printer, nullptr)) {
        return fail(GetLastError());
    }
    *handle = printer;
    return true;
}

std::uint32_t SystemPrintSpooler::startDocPrinter(PrinterHandle handle, const DocInfo1& info)
{
    auto docName = wideBuffer(info.docName);
    auto datatype = wideBuffer(info.datatype);
    std::vector<wchar_t> outputFile;
    DOC_INFO_1W record{};
    record.pDocName = docName.data();
    if (info.outputFile) {
        outputFile = wideBuffer(*info.outputFile);
        record.pOutputFile = outputFile.data();
    }
    record.pDatatype = datatype.data();
    const DWORD job = StartDocPrinterW(printerOf(handle), 1, reinterpret_cast<LPBYTE>(&record));
    if (job == 0) {
        fail(GetLastError());
    }
    return job;
}

bool SystemPrintSpooler::startPagePrinter(PrinterHandle handle)
{
    return StartPagePrinter(printerOf(handle)) ? true : fail(GetLastError());
}

bool SystemPrintSpooler::writePrinter(PrinterHandle handle, const std::uint8_t* data, std::uint32_t length,
                                      std::uint32_t* written)
{
    DWORD count = 0;
    const BOOL ok = WritePrinter(printerOf(handle), const_cast<std::uint8_t*>(data), length, &count);
    *written = count;
    return ok ? true : fail(GetLastError());
}

bool SystemPrintSpooler::endPagePrinter(PrinterHandle handle)
{
    return EndPagePrinter(printerOf(handle)) ? true : fail(GetLastError());
}

bool SystemPrintSpooler::endDocPrinter(PrinterHandle handle)
{
    return EndDocPrinter(printerOf(handle)) ? true : fail(GetLastError());
}

bool SystemPrintSpooler::closePrinter(PrinterHandle handle)
{
    return ClosePrinter(printerOf(handle)) ? true : fail(GetLastError());
}

std::uint32_t SystemPrintSpooler::printerInfo2Size(PrinterHandle handle)
{
    DWORD needed = 0;
    GetPrinterW(printerOf(handle), 2, nullptr, 0, &needed);
    if (needed == 0) {
        fail(GetLastError());
    }
    return needed;
}

std::optional<std::u16string> SystemPrintSpooler::printerInfo2PortName(PrinterHandle handle,
                                                                       std::uint32_t bufferSize)
{
    const auto buffer = printerInfo2(handle, bufferSize);
    if (!buffer) {
        fail(GetLastError());
        return std::nullopt;
    }
    return fromWide(reinterpret_cast<const PRINTER_INFO_2W*>(buffer.get())->pPortName);
}

std::optional<std::uint32_t> SystemPrintSpooler::printerInfo2Status(PrinterHandle handle,
                                                                    std::uint32_t bufferSize)
{
    const auto buffer = printerInfo2(handle, bufferSize);
    if (!buffer) {
        fail(GetLastError());
        return std::nullopt;
    }
    return std::uint32_t(reinterpret_cast<const PRINTER_INFO_2W*>(buffer.get())->Status);
}

std::uint32_t SystemPrintSpooler::enumPrinters2Size()
{
    DWORD needed = 0;
    DWORD returned = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
    if (needed == 0) {
        fail(GetLastError());
    }
    return needed;
}

std::optional<std::vector<std::u16string>> SystemPrintSpooler::enumPrinters2Names(std::uint32_t bufferSize)
{
    auto buffer = recordBuffer(bufferSize);
    DWORD needed = 0;
    DWORD returned = 0;
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.get()), bufferSize,
                       &needed, &returned)) {
        fail(GetLastError());
        return std::nullopt;
    }
    const auto* records = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.get());
    std::vector<std::u16string> names;
    for (DWORD i = 0; i < returned; ++i) {
        names.push_back(fromWide(records[i].pPrinterName));
    }
    return names;
}

std::optional<PrintSpooler::FileHandle> SystemPrintSpooler::createFileForWrite(const std::u16string& path)
{
    auto widePath = wideBuffer(path);
    const HANDLE file = CreateFileW(widePath.data(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fail(GetLastError());
        return std::nullopt;
    }
    return file;
}

bool SystemPrintSpooler::writeFile(FileHandle file, const std::uint8_t* data, std::uint32_t length,
                                   std::uint32_t* written)
{
    DWORD count = 0;
    const BOOL ok = WriteFile(static_cast<HANDLE>(file), data, length, &count, nullptr);
    *written = count;
    return ok ? true : fail(GetLastError());
}

bool SystemPrintSpooler::closeHandle(FileHandle file)
{
    return CloseHandle(static_cast<HANDLE>(file)) ? true : fail(GetLastError());
}
