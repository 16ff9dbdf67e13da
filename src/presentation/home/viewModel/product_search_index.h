#pragma once

#include "domain/models/product.h"

#include <QList>
#include <QString>

#include <optional>

// A catalogue with the lower-cased names and SKUs that search and barcode
// lookups compare against, made once per catalogue so that a keystroke does
// not lower-case the whole catalogue again.
class ProductSearchIndex
{
public:
    ProductSearchIndex() = default;
    explicit ProductSearchIndex(QList<Product> products);

    // Whether this index was made over exactly this list (lists are shared
    // copies of one another until changed).
    bool covers(const QList<Product>& products) const;

    // The products that pass every given filter, in catalogue order; an empty
    // search text filters nothing.
    QList<Product> filter(std::optional<int> brandId, std::optional<int> categoryId,
                          const std::optional<QString>& searchQuery, std::optional<int> subCategoryId) const;

    // The first product whose SKU equals the code, ignoring letter case.
    std::optional<Product> findBySku(const QString& code) const;

private:
    QList<Product> m_products;
    QList<QString> m_lowerNames;
    QList<QString> m_lowerSkus;
};
