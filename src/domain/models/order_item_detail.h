#pragma once

#include <QString>

struct OrderItemDetail {
    QString name;
    QString sku;
    int quantity = 0;
    double unitPrice = 0.0;
    double discount = 0.0;
    double finalAmount = 0.0;

    bool operator==(const OrderItemDetail&) const = default;
};
