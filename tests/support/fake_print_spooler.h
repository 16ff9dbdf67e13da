#pragma once

#include "data/print/print_spooler.h"
#include "data/print/utf16_text.h"

#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A spooler that follows a script: which printers exist, which call fails and
// how. It records every call so a test can check the order and that every
// handle was released.
class FakePrintSpooler final : public PrintSpooler
{
public:
    // Scripted behaviour.
    std::map<std::u16string, std::u16string> printers;   // name -> port name
    std::map<std::u16string, std::uint32_t> statusFlags; // name -> PRINTER_INFO_2 Status (0 when not listed)
    std::uint32_t startDocError = 0;                     // non-zero: StartDocPrinter fails with it
    bool startPageFails = false;
    bool endPageFails = false;
    bool endDocFails = false;
    int failingWrite = -1;             // index of the WritePrinter/WriteFile call that goes wrong
    std::uint32_t writeError = 0;      // that call fails with this code (0: it succeeds)
    std::uint32_t shortWrite = 0;      // bytes that call reports as written
    bool throwOnWrite = false;         // ...or raises
    std::uint32_t createFileError = 0; // non-zero: CreateFile fails with it
    bool enumFails = false;
    bool throwOnEnum = false;
    std::vector<std::u16string> extraEnumNames; // names listed besides the printers (may be empty)

    // What happened.
    std::vector<std::string> calls;
    std::vector<std::vector<std::uint8_t>> written;
    std::vector<std::thread::id> threads;
    int openPrinters = 0;
    int openFiles = 0;

    static constexpr std::uint32_t invalidPrinterName = 1801;

    bool openPrinter(const std::u16string& name, PrinterHandle* handle) override
    {
        record("OpenPrinter " + utf16ToUtf8(name));
        if (!printers.contains(name)) {
            return fail(invalidPrinterName);
        }
        *handle = new std::u16string(name);
        ++openPrinters;
        return true;
    }
    std::uint32_t startDocPrinter(PrinterHandle, const DocInfo1& info) override
    {
        record("StartDocPrinter " + utf16ToUtf8(info.docName) + " " + utf16ToUtf8(info.datatype) +
               (info.outputFile ? " to file" : ""));
        return startDocError ? (fail(startDocError), 0u) : 7u;
    }
    bool startPagePrinter(PrinterHandle) override { return step("StartPagePrinter", startPageFails); }
    bool writePrinter(PrinterHandle, const std::uint8_t* data, std::uint32_t length,
                      std::uint32_t* written) override
    {
        return write("WritePrinter", data, length, written);
    }
    bool endPagePrinter(PrinterHandle) override { return step("EndPagePrinter", endPageFails); }
    bool endDocPrinter(PrinterHandle) override { return step("EndDocPrinter", endDocFails); }
    bool closePrinter(PrinterHandle handle) override
    {
        record("ClosePrinter");
        delete static_cast<std::u16string*>(handle);
        --openPrinters;
        return true;
    }
    std::uint32_t printerInfo2Size(PrinterHandle handle) override
    {
        record("GetPrinter size");
        return std::uint32_t(136 + 2 * printers.at(*static_cast<std::u16string*>(handle)).size() + 2);
    }
    std::optional<std::u16string> printerInfo2PortName(PrinterHandle handle, std::uint32_t) override
    {
        record("GetPrinter");
        return printers.at(*static_cast<std::u16string*>(handle));
    }
    std::optional<std::uint32_t> printerInfo2Status(PrinterHandle handle, std::uint32_t) override
    {
        record("GetPrinter status");
        const auto flags = statusFlags.find(*static_cast<std::u16string*>(handle));
        return flags == statusFlags.end() ? 0u : flags->second;
    }
    std::uint32_t enumPrinters2Size() override
    {
        record("EnumPrinters size");
        if (throwOnEnum) {
            throw std::runtime_error("spooler service stopped");
        }
        return std::uint32_t(136 * (printers.size() + extraEnumNames.size()));
    }
    std::optional<std::vector<std::u16string>> enumPrinters2Names(std::uint32_t) override
    {
        record("EnumPrinters");
        if (enumFails) {
            fail(5);
            return std::nullopt;
        }
        std::vector<std::u16string> names;
        for (const auto& [name, port] : printers) {
            names.push_back(name);
        }
        names.insert(names.end(), extraEnumNames.begin(), extraEnumNames.end());
        return names;
    }
    std::optional<FileHandle> createFileForWrite(const std::u16string& path) override
    {
        record("CreateFile " + utf16ToUtf8(path));
        if (createFileError) {
            fail(createFileError);
            return std::nullopt;
        }
        ++openFiles;
        return reinterpret_cast<FileHandle>(std::intptr_t(42));
    }
    bool writeFile(FileHandle, const std::uint8_t* data, std::uint32_t length,
                   std::uint32_t* written) override
    {
        return write("WriteFile", data, length, written);
    }
    bool closeHandle(FileHandle) override
    {
        record("CloseHandle");
        --openFiles;
        return true;
    }
    std::uint32_t lastError() override { return m_lastError; }

private:
    void record(const std::string& call)
    {
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
    }
    bool fail(std::uint32_t code)
    {
        m_lastError = code;
        return false;
    }
    bool step(const std::string& name, bool fails)
    {
        record(name);
        return fails ? fail(1) : true;
    }
    bool write(const std::string& name, const std::uint8_t* data, std::uint32_t length,
               std::uint32_t* written)
    {
        record(name + " " + std::to_string(length));
        const bool scripted = int(m_writes++) == failingWrite;
        if (scripted && throwOnWrite) {
            throw std::runtime_error("device vanished");
        }
        *written = scripted ? shortWrite : length;
        this->written.emplace_back(data, data + *written);
        if (scripted && writeError) {
            return fail(writeError);
        }
        return true;
    }

    std::uint32_t m_lastError = 0;
    unsigned m_writes = 0;
};
