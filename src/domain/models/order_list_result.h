#pragma once

#include "domain/models/order.h"
#include "domain/models/pagination.h"

#include <QList>

#include <optional>

struct OrderListResult {
    QList<Order> orders;
    std::optional<Pagination> pagination;

    bool operator==(const OrderListResult&) const = default;
};
