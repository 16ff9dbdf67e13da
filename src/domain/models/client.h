#pragma once

#include <QString>

#include <optional>

// A customer of the shop.
struct Client {
    int id = 0;
    QString name;
    QString phone;
    std::optional<int> orderCount;
    std::optional<double> totalPurchases;
    std::optional<QString> lastVisit;

    bool operator==(const Client&) const = default;
};
