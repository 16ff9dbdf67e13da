#pragma once

#include <QString>

struct SubCategory {
    int id = 0;
    QString name;

    bool operator==(const SubCategory&) const = default;
};
