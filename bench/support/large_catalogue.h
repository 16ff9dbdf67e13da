#pragma once

#include "domain/models/product.h"

#include <QList>
#include <QString>

// A catalogue of `size` products with Arabic and Latin names, spread over 20
// categories, 60 sub-categories (a third of the products has none) and 30
// brands. Without `pictureBase` no product has a picture; with it a quarter has
// none, a quarter an address under "<pictureBase>/gone/" and the rest one under
// "<pictureBase>/p/".
QList<Product> largeCatalogue(int size, const QString& pictureBase = {});
