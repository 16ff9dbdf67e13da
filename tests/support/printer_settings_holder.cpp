#include "printer_settings_holder.h"

#include "data/print/native_tcp_service.h"
#include "data/print/usb_printer_service.h"
#include "usb_test_services.h"

std::unique_ptr<PrinterSettingsCubit> printerSettingsHolder(std::shared_ptr<AppPrefs> prefs,
                                                            std::shared_ptr<PrintSpooler> spooler,
                                                            CapabilityProfile profile,
                                                            PrinterSettingsCubit::Timings timings)
{
    return std::make_unique<PrinterSettingsCubit>(
        PrinterSettingsCubit::Services{
            std::move(prefs),
            std::make_unique<NativeTcpService>(NativeTcpService::Timings{std::chrono::milliseconds(0)}),
            std::make_shared<UsbPrinterService>(usbServiceOver(std::move(spooler))), std::move(profile)},
        timings);
}
