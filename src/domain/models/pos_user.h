#pragma once

#include <QString>

// The logged-in cashier.
struct PosUser {
    int id = 0;
    QString firstName;
    QString lastName;
    QString role;
    QString token;

    bool operator==(const PosUser&) const = default;
};
