#pragma once

#include <QString>

#include <optional>

struct CreateClientRequest {
    QString name;
    QString phone;
    std::optional<QString> email;

    bool operator==(const CreateClientRequest&) const = default;
};
