#pragma once

#include "data/print/print_mode.h"

#include <QString>

// How the settings screen names a print mode.
inline QString printModeLabel(PrintMode mode)
{
    switch (mode) {
    case PrintMode::productList:
        return QStringLiteral("فاتورة المنتجات");
    case PrintMode::both:
        return QStringLiteral("كلاهما");
    case PrintMode::mainInvoice:
        break;
    }
    return QStringLiteral("الفاتورة الرئيسية");
}
