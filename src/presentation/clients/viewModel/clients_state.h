/*
 * Defines the four states of the client list as plain values, exactly one of which is held at a
 * time. The defaulted comparisons let the holder skip a state equal to the current one, and a
 * field added later joins that check by itself.
 */
#pragma once

#include "domain/models/client.h"
#include "domain/models/pagination.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

struct ClientsInitial {
    bool operator==(const ClientsInitial&) const = default;
};

struct ClientsLoading {
    bool operator==(const ClientsLoading&) const = default;
};

struct ClientsLoaded {
    QList<Client> clients;
    std::optional<Pagination> pagination;
    std::optional<QString> searchQuery;
    bool isLoadingMore = false;
    bool isAdding = false;
    std::optional<QString> errorMessage; // why the last creation failed

    bool operator==(const ClientsLoaded&) const = default;
};

struct ClientsError {
    QString message;

    bool operator==(const ClientsError&) const = default;
};

using ClientsState = std::variant<ClientsInitial, ClientsLoading, ClientsLoaded, ClientsError>;
