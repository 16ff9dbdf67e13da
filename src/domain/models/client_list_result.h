#pragma once

#include "domain/models/client.h"
#include "domain/models/pagination.h"

#include <QList>

#include <optional>

struct ClientListResult {
    QList<Client> clients;
    std::optional<Pagination> pagination;

    bool operator==(const ClientListResult&) const = default;
};
