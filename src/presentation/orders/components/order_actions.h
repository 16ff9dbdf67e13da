#pragma once

#include "domain/models/order.h"

#include <QString>

#include <functional>

// What an order row or card reports to its screen.
struct OrderActions {
    std::function<void(const QString& orderId)> toggleSelection;
    std::function<void(const Order& order)> download;
};
