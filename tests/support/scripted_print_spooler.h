#pragma once

#include "data/print/print_spooler.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// An installed-printers list that the test scripts; a job can be held on its
// write until the test lets it go, like a spooler that hangs.
class ScriptedPrintSpooler final : public PrintSpooler
{
public:
    std::mutex mutex;
    std::vector<std::u16string> names;
    bool enumThrows = false;
    std::atomic<bool> holdWrites = false;
    std::atomic<int> enumerations = 0;
    std::atomic<int> writes = 0;

    void setNames(const QStringList& list)
    {
        const std::lock_guard lock(mutex);
        names.clear();
        for (const QString& name : list)
            names.push_back(name.toStdU16String());
    }

    bool openPrinter(const std::u16string& name, PrinterHandle* handle) override
    {
        const std::lock_guard lock(mutex);
        *handle = this;
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    std::uint32_t startDocPrinter(PrinterHandle, const DocInfo1&) override { return 1; }
    bool startPagePrinter(PrinterHandle) override { return true; }
    bool writePrinter(PrinterHandle, const std::uint8_t*, std::uint32_t length,
                      std::uint32_t* written) override
    {
        ++writes;
        while (holdWrites)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        *written = length;
        return true;
    }
    bool endPagePrinter(PrinterHandle) override { return true; }
    bool endDocPrinter(PrinterHandle) override { return true; }
    bool closePrinter(PrinterHandle) override { return true; }
    std::uint32_t printerInfo2Size(PrinterHandle) override { return 0; }
    std::optional<std::u16string> printerInfo2PortName(PrinterHandle, std::uint32_t) override
    {
        return std::nullopt;
    }
    std::optional<std::uint32_t> printerInfo2Status(PrinterHandle, std::uint32_t) override
    {
        return std::nullopt;
    }
    std::uint32_t enumPrinters2Size() override
    {
        ++enumerations;
        if (enumThrows)
            throw std::runtime_error("spooler service stopped");
        const std::lock_guard lock(mutex);
        return names.empty() ? 0 : 64;
    }
    std::optional<std::vector<std::u16string>> enumPrinters2Names(std::uint32_t) override
    {
        const std::lock_guard lock(mutex);
        return names;
    }
    std::optional<FileHandle> createFileForWrite(const std::u16string&) override { return std::nullopt; }
    bool writeFile(FileHandle, const std::uint8_t*, std::uint32_t, std::uint32_t*) override { return false; }
    bool closeHandle(FileHandle) override { return true; }
    std::uint32_t lastError() override { return 1801; }
};
