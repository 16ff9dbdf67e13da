#pragma once

#include "data/print/print_spooler.h"
#include "data/print/windows_usb_print_service.h"

#include <memory>

// The USB print path over `spooler` as the tests drive it: its lines go to the
// test's log (where MessageCapture reads them) and its pauses take no time.
std::shared_ptr<WindowsUsbPrintService> usbServiceOver(std::shared_ptr<PrintSpooler> spooler);
