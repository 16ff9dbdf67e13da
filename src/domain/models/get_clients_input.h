#pragma once

#include <QString>

#include <optional>

struct GetClientsInput {
    int page = 0;
    int limit = 0;
    std::optional<QString> search;
    bool withStats = false;

    bool operator==(const GetClientsInput&) const = default;
};
