#pragma once

#include "domain/models/product.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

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
    QStringView lowerName(qsizetype i) const;
    QStringView lowerSku(qsizetype i) const;
    bool contains(qsizetype i, const QString& search) const;
    // Which products hold `search` in their name or SKU.
    std::vector<bool> productsContaining(const QString& search) const;

    QList<Product> m_products;
    // Lower-cased name, separator, lower-cased SKU, separator, product after
    // product: one text so that a search is one pass over it.
    QString m_text;
    QList<qsizetype> m_nameStarts; // one more than products: the end of the text
    QList<qsizetype> m_skuStarts;
};
