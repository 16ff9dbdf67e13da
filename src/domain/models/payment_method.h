#pragma once

#include <QString>

struct PaymentMethod {
    int id = 0;
    QString code;
    QString name;

    // A payment method is identified by its id alone: the back office may rename it.
    bool operator==(const PaymentMethod& other) const { return id == other.id; }
};
