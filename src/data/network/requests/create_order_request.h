#pragma once

#include "data/network/requests/order_item_request.h"
#include "data/network/requests/order_payment_request.h"

#include <QList>
#include <QString>

#include <optional>

struct CreateOrderRequest {
    int erpClientId = 0;
    QList<OrderItemRequest> items;
    QList<OrderPaymentRequest> payments;
    std::optional<QString> note;
    std::optional<QString> termsAndConditions;
    double tax = 0.0; // the VAT percentage applied to the order

    bool operator==(const CreateOrderRequest&) const = default;
};

// The JSON body, members in this order.
template <typename F> void describe(const CreateOrderRequest& r, F&& member)
{
    member("erpClientId", r.erpClientId);
    member("items", r.items);
    member("payments", r.payments);
    member("note", r.note);
    member("termsAndConditions", r.termsAndConditions);
    member("tax", r.tax);
}
