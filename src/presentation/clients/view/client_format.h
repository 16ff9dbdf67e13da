#pragma once

#include "domain/models/client.h"

#include <QString>

// How the clients screen writes a client's statistics: "-" when the back
// office sent none.
struct ClientFormat {
    static QString orderCount(const Client& client);
    static QString totalPurchases(const Client& client);
    static QString lastVisit(const Client& client);
};
