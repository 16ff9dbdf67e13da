#pragma once

#include <QString>

struct OrderClient {
    QString name;
    QString phone;

    bool operator==(const OrderClient&) const = default;
};
