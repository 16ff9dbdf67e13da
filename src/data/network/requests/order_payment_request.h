#pragma once

struct OrderPaymentRequest {
    int paymentTypeId = 0;
    double amount = 0.0;

    bool operator==(const OrderPaymentRequest&) const = default;
};
