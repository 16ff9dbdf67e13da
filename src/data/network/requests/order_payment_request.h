#pragma once

struct OrderPaymentRequest {
    int paymentTypeId = 0;
    double amount = 0.0;

    bool operator==(const OrderPaymentRequest&) const = default;
};

// The JSON body, members in this order.
template <typename F> void describe(const OrderPaymentRequest& r, F&& member)
{
    member("paymentTypeId", r.paymentTypeId);
    member("amount", r.amount);
}
