#include "data/print/system_print_spooler.h"

#include "data/print/utf16_text.h"

#include <cups/cups.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The spooler on Linux: CUPS queues stand for installed printers, a job is a RAW
// CUPS job, and a queue's "device-uri" is its port.

namespace
{

// Failure codes: the Windows error numbers the callers log.
constexpr std::uint32_t errorFileNotFound = 2;          // ERROR_FILE_NOT_FOUND
constexpr std::uint32_t errorAccessDenied = 5;          // ERROR_ACCESS_DENIED
constexpr std::uint32_t errorInvalidHandle = 6;         // ERROR_INVALID_HANDLE
constexpr std::uint32_t errorNotReady = 21;             // ERROR_NOT_READY
constexpr std::uint32_t errorWriteFault = 29;           // ERROR_WRITE_FAULT
constexpr std::uint32_t errorGenFailure = 31;           // ERROR_GEN_FAILURE
constexpr std::uint32_t errorInsufficientBuffer = 122;  // ERROR_INSUFFICIENT_BUFFER
constexpr std::uint32_t errorInvalidPrinterName = 1801; // ERROR_INVALID_PRINTER_NAME
constexpr std::uint32_t errorInvalidDatatype = 1804;    // ERROR_INVALID_DATATYPE

// What an open printer handle stands for. The HTTP connection is libcups'
// per-thread default one, so a job must stay on the thread that started it.
struct CupsPrinter {
    std::string name;
    int jobId = 0;
    bool documentOpen = false;
};

// The size EnumPrintersW reports is one PRINTER_INFO_2W record (136 bytes on
// 64-bit Windows) per printer, before the strings.
constexpr std::uint32_t printerInfo2RecordSize = 136;

CupsPrinter* printerOf(PrintSpooler::PrinterHandle handle)
{
    return static_cast<CupsPrinter*>(handle);
}

// One destination's option, read fresh from the scheduler.
std::optional<std::string> destinationOption(const std::string& name, const char* option)
{
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (!dest) {
        return std::nullopt;
    }
    const char* value = cupsGetOption(option, dest->num_options, dest->options);
    std::optional<std::string> result = value ? std::optional<std::string>(value) : std::string();
    cupsFreeDests(1, dest);
    return result;
}

// The local device path a device URI names ("file:/dev/usb/lp0", "parallel:/dev/lp0",
// "serial:/dev/ttyS0?baud=9600"), or nothing for network and backend URIs.
std::optional<std::string> devicePath(const std::string& uri)
{
    const auto colon = uri.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const auto scheme = uri.substr(0, colon);
    if (scheme != "file" && scheme != "parallel" && scheme != "serial") {
        return std::nullopt;
    }
    auto path = uri.substr(colon + 1);
    if (path.starts_with("//")) {
        path.erase(0, 2);
    }
    path = path.substr(0, path.find('?'));
    if (!path.starts_with("/dev/")) {
        return std::nullopt;
    }
    return path;
}

std::uint32_t codeForErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return errorFileNotFound;
    case EACCES:
    case EPERM:
        return errorAccessDenied;
    default:
        return errorGenFailure;
    }
}

} // namespace

std::shared_ptr<PrintSpooler> makeSystemPrintSpooler()
{
    return std::make_shared<SystemPrintSpooler>();
}

bool SystemPrintSpooler::openPrinter(const std::u16string& name, PrinterHandle* handle)
{
    const auto utf8 = utf16ToUtf8(name);
    if (utf8.empty() || !destinationOption(utf8, "printer-state")) {
        return fail(errorInvalidPrinterName);
    }
    *handle = new CupsPrinter{utf8};
    return true;
}

std::uint32_t SystemPrintSpooler::startDocPrinter(PrinterHandle handle, const DocInfo1& info)
{
    auto* printer = printerOf(handle);
    if (!printer || printer->documentOpen) {
        fail(errorInvalidHandle);
        return 0;
    }
    if (info.datatype != u"RAW" || info.outputFile) {
        fail(errorInvalidDatatype);
        return 0;
    }
    // A stopped or rejecting queue would hold the job without printing it; the
    // cashier must hear that the printer is not printing.
    const auto state = destinationOption(printer->name, "printer-state");
    const auto accepting = destinationOption(printer->name, "printer-is-accepting-jobs");
    if (!state || *state == std::to_string(IPP_PSTATE_STOPPED) || accepting == "false") {
        fail(errorNotReady);
        return 0;
    }
    const auto title = utf16ToUtf8(info.docName);
    const int jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, printer->name.c_str(), title.c_str(), 0, nullptr);
    if (jobId <= 0) {
        fail(errorNotReady);
        return 0;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer->name.c_str(), jobId, title.c_str(), CUPS_FORMAT_RAW,
                          1) != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer->name.c_str(), jobId, 0);
        fail(errorNotReady);
        return 0;
    }
    printer->jobId = jobId;
    printer->documentOpen = true;
    return std::uint32_t(jobId);
}

bool SystemPrintSpooler::startPagePrinter(PrinterHandle handle)
{
    const auto* printer = printerOf(handle);
    return printer && printer->documentOpen ? true : fail(errorInvalidHandle);
}

bool SystemPrintSpooler::writePrinter(PrinterHandle handle, const std::uint8_t* data, std::uint32_t length,
                                      std::uint32_t* written)
{
    *written = 0;
    const auto* printer = printerOf(handle);
    if (!printer || !printer->documentOpen) {
        return fail(errorInvalidHandle);
    }
    if (length > 0 && cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(data), length) !=
                          HTTP_STATUS_CONTINUE) {
        return fail(errorWriteFault);
    }
    *written = length;
    return true;
}

bool SystemPrintSpooler::endPagePrinter(PrinterHandle handle)
{
    return startPagePrinter(handle);
}

bool SystemPrintSpooler::endDocPrinter(PrinterHandle handle)
{
    auto* printer = printerOf(handle);
    if (!printer || !printer->documentOpen) {
        return fail(errorInvalidHandle);
    }
    printer->documentOpen = false;
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer->name.c_str()) > IPP_STATUS_OK_CONFLICTING) {
        return fail(errorWriteFault);
    }
    return true;
}

bool SystemPrintSpooler::closePrinter(PrinterHandle handle)
{
    auto* printer = printerOf(handle);
    if (!printer) {
        return fail(errorInvalidHandle);
    }
    // A job left open was abandoned half-way: end the request and drop the job
    // rather than print a partial receipt.
    if (printer->documentOpen) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, printer->name.c_str());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer->name.c_str(), printer->jobId, 0);
    }
    delete printer;
    return true;
}

std::uint32_t SystemPrintSpooler::printerInfo2Size(PrinterHandle handle)
{
    const auto* printer = printerOf(handle);
    if (!printer) {
        fail(errorInvalidHandle);
        return 0;
    }
    const auto uri = destinationOption(printer->name, "device-uri");
    if (!uri) {
        fail(errorInvalidPrinterName);
        return 0;
    }
    return std::uint32_t((utf8ToUtf16(*uri).size() + 1) * sizeof(char16_t));
}

std::optional<std::u16string> SystemPrintSpooler::printerInfo2PortName(PrinterHandle handle,
                                                                       std::uint32_t bufferSize)
{
    const auto* printer = printerOf(handle);
    if (!printer) {
        fail(errorInvalidHandle);
        return std::nullopt;
    }
    const auto uri = destinationOption(printer->name, "device-uri");
    if (!uri) {
        fail(errorInvalidPrinterName);
        return std::nullopt;
    }
    auto port = utf8ToUtf16(*uri);
    if ((port.size() + 1) * sizeof(char16_t) > bufferSize) {
        // The queue changed between the two calls.
        fail(errorInsufficientBuffer);
        return std::nullopt;
    }
    return port;
}

std::optional<std::uint32_t> SystemPrintSpooler::printerInfo2Status(PrinterHandle handle, std::uint32_t)
{
    const auto* printer = printerOf(handle);
    if (!printer) {
        fail(errorInvalidHandle);
        return std::nullopt;
    }
    const auto reasons = destinationOption(printer->name, "printer-state-reasons");
    if (!reasons) {
        fail(errorInvalidPrinterName);
        return std::nullopt;
    }
    // Reasons carry a "-error", "-warning" or "-report" suffix; the PRINTER_STATUS_ flags of winspool.h.
    const std::pair<const char*, std::uint32_t> known[] = {
        {"media-empty", 0x10}, {"media-needed", 0x10}, {"door-open", 0x400000}, {"cover-open", 0x400000},
        {"media-jam", 0x8},    {"offline", 0x80},      {"shutdown", 0x80},
    };
    std::uint32_t flags = 0;
    std::size_t start = 0;
    while (start <= reasons->size()) {
        const auto end = std::min(reasons->find(',', start), reasons->size());
        const auto reason = std::string_view(*reasons).substr(start, end - start);
        for (const auto& [name, flag] : known) {
            if (reason.starts_with(name)) {
                flags |= flag;
            }
        }
        start = end + 1;
    }
    return flags;
}

std::uint32_t SystemPrintSpooler::enumPrinters2Size()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cupsFreeDests(count, dests);
    return std::uint32_t(count) * printerInfo2RecordSize;
}

std::optional<std::vector<std::u16string>> SystemPrintSpooler::enumPrinters2Names(std::uint32_t bufferSize)
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<std::u16string> names;
    for (int i = 0; i < count; ++i) {
        // Instances are option sets of one queue, not printers of their own.
        if (!dests[i].instance) {
            names.push_back(utf8ToUtf16(dests[i].name));
        }
    }
    cupsFreeDests(count, dests);
    if (std::uint32_t(count) * printerInfo2RecordSize > bufferSize) {
        fail(errorInsufficientBuffer);
        return std::nullopt;
    }
    return names;
}

std::optional<PrintSpooler::FileHandle> SystemPrintSpooler::createFileForWrite(const std::u16string& path)
{
    // The caller names ports the Windows way, "\\.\" followed by the port.
    const std::u16string prefix = u"\\\\.\\";
    const auto port = utf16ToUtf8(path.starts_with(prefix) ? path.substr(prefix.size()) : path);
    const auto device = devicePath(port);
    if (!device) {
        fail(errorFileNotFound);
        return std::nullopt;
    }
    // Never created, never truncated: only an existing character device is a port.
    const int fd = ::open(device->c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fail(codeForErrno(errno));
        return std::nullopt;
    }
    struct stat info {
    };
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
        ::close(fd);
        fail(errorAccessDenied);
        return std::nullopt;
    }
    return reinterpret_cast<FileHandle>(static_cast<std::intptr_t>(fd));
}

bool SystemPrintSpooler::writeFile(FileHandle file, const std::uint8_t* data, std::uint32_t length,
                                   std::uint32_t* written)
{
    const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(file));
    *written = 0;
    while (*written < length) {
        const auto n = ::write(fd, data + *written, length - *written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(codeForErrno(errno));
        }
        *written += std::uint32_t(n);
    }
    return true;
}

bool SystemPrintSpooler::closeHandle(FileHandle file)
{
    return ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(file))) == 0 ? true
                                                                                 : fail(errorInvalidHandle);
}
