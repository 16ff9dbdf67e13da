#pragma once

#include <QString>

struct Brand {
    int id = 0;
    QString name;

    bool operator==(const Brand&) const = default;
};
