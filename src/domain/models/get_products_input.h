#pragma once

#include <QString>

#include <optional>

struct GetProductsInput {
    int page = 0;
    int limit = 0;
    std::optional<QString> search;

    bool operator==(const GetProductsInput&) const = default;
};
