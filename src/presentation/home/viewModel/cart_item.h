#pragma once

#include "domain/models/product.h"

#include <optional>

// One line of the cart; the product's id identifies the line.
struct CartItem {
    Product product;
    int quantity = 1;
    double unitPrice = 0.0; // what the customer pays per unit; the cashier may edit it
    double basePrice = 0.0; // the catalogue price the line was made with; "reset price" returns to it

    // The fields a copy may change; omitted ones keep their values.
    struct Changes {
        std::optional<int> quantity = std::nullopt;
        std::optional<double> unitPrice = std::nullopt;
        std::optional<double> basePrice = std::nullopt;
    };

    CartItem copyWith(const Changes& changes) const;

    bool operator==(const CartItem&) const = default;
};
