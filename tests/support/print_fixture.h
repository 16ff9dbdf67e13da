#pragma once

#include "app/app_prefs.h"
#include "data/print/native_tcp_service.h"
#include "data/print/printer_manager.h"
#include "data/print/usb_printer_service.h"
#include "domain/models/tenant.h"
#include "fake_print_spooler.h"
#include "test_prefs.h"
#include "usb_test_services.h"

#include <QTemporaryDir>

#include <chrono>

// The printing services over a settings file of their own, a scripted spooler
// for the USB printer (installed as "Receipt" on USB001) and real TCP.
struct PrintFixture {
    QTemporaryDir dir;
    std::shared_ptr<AppPrefs> prefs;
    std::shared_ptr<FakePrintSpooler> spooler = std::make_shared<FakePrintSpooler>();
    std::shared_ptr<NativeTcpService> tcp;
    std::shared_ptr<UsbPrinterService> usb;
    std::shared_ptr<PrinterManager> manager;

    explicit PrintFixture(PrinterManager::Timings timings = quick(),
                          NativeTcpService::Timings tcpTimings = {
                              .closeDelay = std::chrono::milliseconds(10),
                              .sendStallTimeout = std::chrono::seconds(5)})
    {
        prefs = openTestPrefs(dir.filePath("settings.ini"));
        spooler->printers = {{u"Receipt", u"USB001"}};
        tcp = std::make_shared<NativeTcpService>(tcpTimings);
        usb = std::make_shared<UsbPrinterService>(usbServiceOver(spooler));
        manager = std::make_shared<PrinterManager>(tcp, usb, prefs, timings);
    }

    // The shop on the receipts, with a logo at that address or none.
    static Tenant shop(std::optional<QString> logo = std::nullopt)
    {
        return {.id = 1,
                .name = "متجر تارفندو",
                .logo = std::move(logo),
                .phone = "0500000000",
                .email = "shop@example.com",
                .address = "الرياض",
                .taxNumber = "300000000000003",
                .vatNumber = "300000000000003",
                .status = "active"};
    }

    // Real time-outs, but pauses short enough for a test.
    static PrinterManager::Timings quick()
    {
        using std::chrono::milliseconds;
        return {.reachabilityTimeout = milliseconds(2000),
                .connectTimeout = milliseconds(2000),
                .firstRetryPause = milliseconds(5),
                .secondRetryPause = milliseconds(10),
                .kickPause = milliseconds(5),
                .statusTimeout = milliseconds(300)};
    }

    QStringList spoolerCalls(const std::string& prefix) const
    {
        QStringList out;
        for (const auto& call : spooler->calls) {
            if (call.starts_with(prefix)) {
                out << QString::fromStdString(call);
            }
        }
        return out;
    }
};
