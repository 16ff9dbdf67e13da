#include "data/print/printer_status.h"

#include <QStringList>

#include <utility>

namespace
{
// Bits 1 and 4 are always set and bits 0 and 7 always clear in a status byte.
bool isStatusByte(std::uint8_t byte)
{
    return (byte & 0x93) == 0x12;
}

// PRINTER_INFO_2 Status flags (winspool.h).
constexpr std::uint32_t spoolerError = 0x00000002;
constexpr std::uint32_t spoolerPaperJam = 0x00000008;
constexpr std::uint32_t spoolerPaperOut = 0x00000010;
constexpr std::uint32_t spoolerPaperProblem = 0x00000040;
constexpr std::uint32_t spoolerOffline = 0x00000080;
constexpr std::uint32_t spoolerNotAvailable = 0x00001000;
constexpr std::uint32_t spoolerDoorOpen = 0x00400000;
} // namespace

std::optional<PrinterStatus> PrinterStatus::fromEscPos(std::uint8_t offlineCause, std::uint8_t paperSensor)
{
    if (!isStatusByte(offlineCause) || !isStatusByte(paperSensor))
        return std::nullopt;
    PrinterStatus status;
    status.coverOpen = offlineCause & 0x04;
    status.paperEnd = (offlineCause & 0x20) || (paperSensor & 0x60) == 0x60;
    status.error = offlineCause & 0x40;
    status.paperNearEnd = (paperSensor & 0x0C) == 0x0C;
    return status;
}

PrinterStatus PrinterStatus::fromSpoolerFlags(std::uint32_t flags)
{
    PrinterStatus status;
    status.paperEnd = flags & spoolerPaperOut;
    status.coverOpen = flags & spoolerDoorOpen;
    status.error = flags & (spoolerError | spoolerPaperJam | spoolerPaperProblem);
    status.offline = flags & (spoolerOffline | spoolerNotAvailable);
    return status;
}

QString PrinterStatus::causeText() const
{
    QStringList causes;
    if (coverOpen)
        causes << QStringLiteral("الغطاء مفتوح");
    if (paperEnd)
        causes << QStringLiteral("نفد الورق");
    else if (paperNearEnd)
        causes << QStringLiteral("الورق قارب على النفاد");
    if (error)
        causes << QStringLiteral("الطابعة في حالة خطأ");
    if (offline)
        causes << QStringLiteral("الطابعة غير متصلة");
    return causes.join(QStringLiteral("، "));
}

QString PrinterStatus::diagnosticText() const
{
    QStringList causes;
    const std::pair<bool, const char*> flags[] = {{coverOpen, "cover open"},
                                                  {paperEnd, "paper end"},
                                                  {paperNearEnd, "paper near end"},
                                                  {error, "error"},
                                                  {offline, "offline"}};
    for (const auto& [set, name] : flags) {
        if (set)
            causes << QString::fromLatin1(name);
    }
    return causes.isEmpty() ? QStringLiteral("ready") : causes.join(QStringLiteral(", "));
}

QString printerKindName(PrinterKind kind)
{
    return kind == PrinterKind::wireless ? QStringLiteral("الطابعة اللاسلكية") : QStringLiteral("طابعة USB");
}

QString printerBlockedMessage(PrinterKind kind, const PrinterStatus& status)
{
    return QStringLiteral("فشلت الطباعة على %1: %2").arg(printerKindName(kind), status.causeText());
}

QString printerWarningMessage(PrinterKind kind, const PrinterStatus& status)
{
    return QStringLiteral("%1: %2").arg(printerKindName(kind), status.causeText());
}

QString wirelessSwitchedOffMessage()
{
    return QStringLiteral("فشلت الطباعة: تم إيقاف الطابعة اللاسلكية لتعذر الوصول إليها — "
                          "فعّلها من إعدادات الطابعة (تفعيل الطباعة اللاسلكية)");
}
