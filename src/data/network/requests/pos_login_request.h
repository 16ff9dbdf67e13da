#pragma once

#include <QString>

struct PosLoginRequest {
    QString email;
    QString password; // as typed; only ever sent in the login body

    bool operator==(const PosLoginRequest&) const = default;
};

// The JSON body, members in this order.
template <typename F> void describe(const PosLoginRequest& r, F&& member)
{
    member("email", r.email);
    member("password", r.password);
}
