#pragma once

#include <QString>

#include <optional>

// The shop the cashier belongs to.
struct Tenant {
    int id = 0;
    QString name;
    std::optional<QString> logo;
    QString phone;
    QString email;
    QString address;
    QString taxNumber;
    QString vatNumber;
    QString status;
    bool setupCompleted = false;

    bool operator==(const Tenant&) const = default;
};
