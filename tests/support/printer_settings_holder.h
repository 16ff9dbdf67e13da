#pragma once

#include "data/print/print_spooler.h"
#include "presentation/settings/viewModel/printer_settings_cubit.h"

#include <memory>

// The printer settings holder as the screen gets it, over the test's settings
// and spooler: real TCP with no pause before closing, the USB path through
// usbServiceOver(). Nothing is loaded or detected yet.
std::unique_ptr<PrinterSettingsCubit> printerSettingsHolder(std::shared_ptr<AppPrefs> prefs,
                                                            std::shared_ptr<PrintSpooler> spooler,
                                                            CapabilityProfile profile,
                                                            PrinterSettingsCubit::Timings timings);
