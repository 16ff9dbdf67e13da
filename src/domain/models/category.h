#pragma once

#include "domain/models/sub_category.h"

#include <QList>
#include <QString>

struct Category {
    int id = 0;
    QString name;
    QList<SubCategory> subCategories;

    bool operator==(const Category&) const = default;
};
