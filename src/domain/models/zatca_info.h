#pragma once

#include <QString>

// E-invoice data sent with an order.
struct ZatcaInfo {
    QString qrCode;

    bool operator==(const ZatcaInfo&) const = default;
};
