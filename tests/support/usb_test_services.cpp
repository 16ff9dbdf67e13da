#include "usb_test_services.h"

#include <QDebug>
#include <QString>

std::shared_ptr<WindowsUsbPrintService> usbServiceOver(std::shared_ptr<PrintSpooler> spooler)
{
    return std::make_shared<WindowsUsbPrintService>(
        std::move(spooler),
        [](const std::string& line) { qDebug().noquote() << QString::fromStdString(line); },
        [](std::chrono::milliseconds) {});
}
