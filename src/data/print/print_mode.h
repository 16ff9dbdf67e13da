#pragma once

#include <QString>

// Which receipts a printer gets; stored by name.
enum class PrintMode { mainInvoice, productList, both };

inline QString printModeName(PrintMode mode)
{
    switch (mode) {
    case PrintMode::productList:
        return QStringLiteral("productList");
    case PrintMode::both:
        return QStringLiteral("both");
    case PrintMode::mainInvoice:
        break;
    }
    return QStringLiteral("mainInvoice");
}
