#pragma once

#include <QString>

struct PosLoginInput {
    QString email;
    QString password;

    bool operator==(const PosLoginInput&) const = default;
};
