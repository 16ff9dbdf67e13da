#pragma once

#include <QString>

#include <optional>

struct GetOrdersInput {
    int page = 0;
    int limit = 0;
    std::optional<QString> search;

    bool operator==(const GetOrdersInput&) const = default;
};
