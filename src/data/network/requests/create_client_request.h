#pragma once

#include <QString>

#include <optional>

struct CreateClientRequest {
    QString name;
    QString phone;
    std::optional<QString> email;

    bool operator==(const CreateClientRequest&) const = default;
};

// The JSON body, members in this order.
template <typename F> void describe(const CreateClientRequest& r, F&& member)
{
    member("name", r.name);
    member("phone", r.phone);
    member("email", r.email);
}
