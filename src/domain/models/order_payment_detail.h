#pragma once

#include <QString>

struct OrderPaymentDetail {
    QString name; // the payment method's name

    bool operator==(const OrderPaymentDetail&) const = default;
};
