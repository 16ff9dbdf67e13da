#pragma once

#include "data/network/failture.h"

#include <QString>

// The failure kinds, in their fixed order.
enum class DataSource {
    success,
    noContent,
    badRequest,
    forbidden,
    unautorised,
    notFound,
    internalServerError,
    recieveTimeOut,
    cacheError,
    noInternetConnection,
    unknown,
    connectionTimeout,
    cancel,
};

// The kind's own name, e.g. "unknown".
QString dataSourceName(DataSource kind);

// "DataSource." followed by the kind's name.
QString toString(DataSource kind);

// The failure of the kind: its code and, as message, its name.
Failture toFailture(DataSource kind);
