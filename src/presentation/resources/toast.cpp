/*
 * Maps a toast kind to its fixed text; warning leaves the switch and takes the final return.
 */
#include "presentation/resources/toast.h"

QString toastText(Toast kind)
{
    switch (kind) {
    case Toast::error:
        return QStringLiteral("Toast.error");
    case Toast::success:
        return QStringLiteral("Toast.success");
    case Toast::info:
        return QStringLiteral("Toast.info");
    case Toast::warning:
        break;
    }
    return QStringLiteral("Toast.warning");
}
