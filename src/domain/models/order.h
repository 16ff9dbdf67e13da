#pragma once

#include "domain/models/order_client.h"

#include <QDateTime>
#include <QString>

// One row of the order list.
struct Order {
    QString id;
    QString orderNumber;
    QDateTime date;
    double totalAmount = 0.0;
    QString status;
    QString paymentMethod;
    OrderClient client;

    bool operator==(const Order&) const = default;
};
