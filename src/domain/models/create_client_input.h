#pragma once

#include <QString>

struct CreateClientInput {
    QString name;
    QString phone;

    bool operator==(const CreateClientInput&) const = default;
};
