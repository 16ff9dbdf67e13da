#pragma once

#include "data/network/transport_error.h"

#include <QString>

#include <expected>
#include <variant>

// An answer that does not have the shape of its response record: not a JSON
// object, or a member of the wrong JSON type.
struct DecodingError {
    QString description; // which member, for diagnostics only

    bool operator==(const DecodingError&) const = default;
};

// Whatever a back-office call can fail with; the repository turns it into a Failture.
using ApiError = std::variant<TransportError, DecodingError>;

template <typename T> using ApiResult = std::expected<T, ApiError>;
