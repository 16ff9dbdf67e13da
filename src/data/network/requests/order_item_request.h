#pragma once

struct OrderItemRequest {
    int productId = 0;
    int quantity = 0;
    double unitPrice = 0.0; // as edited by the cashier
    double basePrice = 0.0; // the catalogue price
    double discount = 0.0;
    double tax = 0.0;

    bool operator==(const OrderItemRequest&) const = default;
};

// The JSON body, members in this order.
template <typename F> void describe(const OrderItemRequest& r, F&& member)
{
    member("productId", r.productId);
    member("quantity", r.quantity);
    member("unitPrice", r.unitPrice);
    member("basePrice", r.basePrice);
    member("discount", r.discount);
    member("tax", r.tax);
}
