#pragma once

#include <QString>

struct PosLoginRequest {
    QString email;
    QString password; // as typed; only ever sent in the login body

    bool operator==(const PosLoginRequest&) const = default;
};
