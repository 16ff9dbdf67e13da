// Drives the spooler code that runs on the shops' Windows tills against a real
// spooler (Wine's, which forwards to CUPS). One operation per run; the log
// lines go to standard output, the exit code is the operation's result.
//   spooler_check list
//   spooler_check print PRINTER FILE
//   spooler_check kick PRINTER
//   spooler_check direct-kick PRINTER
#include "data/print/system_print_spooler.h"
#include "data/print/windows_usb_print_service.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    WindowsUsbPrintService service(std::make_shared<SystemPrintSpooler>(), [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });

    if (command == "list" && argc == 2) {
        for (const auto& name : service.listPrinters()) {
            std::printf("printer: %s\n", name.c_str());
        }
        return 0;
    }
    if (command == "print" && argc == 4) {
        std::ifstream file(argv[3], std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        return service.printBytes(argv[2], bytes) ? 0 : 1;
    }
    if (command == "kick" && argc == 3) {
        return service.kickCashDrawer(argv[2]) ? 0 : 1;
    }
    if (command == "direct-kick" && argc == 3) {
        return service.kickDrawerDirectUsb(argv[2]) ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: spooler_check list | print PRINTER FILE | kick PRINTER | direct-kick PRINTER\n");
    return 2;
}
