#pragma once

#include "data/network/requests/order_item_request.h"
#include "data/network/requests/order_payment_request.h"

#include <QList>

struct CreateOrderInput {
    int clientId = 0;
    QList<OrderItemRequest> items;
    QList<OrderPaymentRequest> payments;
    double tax = 0.0; // the VAT percentage

    bool operator==(const CreateOrderInput&) const = default;
};
