#include "presentation/home/viewModel/product_search_index.h"

ProductSearchIndex::ProductSearchIndex(QList<Product> products) : m_products(std::move(products))
{
    m_lowerNames.reserve(m_products.size());
    m_lowerSkus.reserve(m_products.size());
    for (const Product& product : std::as_const(m_products)) {
        m_lowerNames.append(product.name.toLower());
        m_lowerSkus.append(product.sku.toLower());
    }
}

bool ProductSearchIndex::covers(const QList<Product>& products) const
{
    return products.size() == m_products.size() && products.constData() == m_products.constData();
}

QList<Product> ProductSearchIndex::filter(std::optional<int> brandId, std::optional<int> categoryId,
                                          const std::optional<QString>& searchQuery,
                                          std::optional<int> subCategoryId) const
{
    const QString search = searchQuery ? searchQuery->toLower() : QString();
    QList<Product> passed;
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        const Product& product = m_products.at(i);
        if (categoryId && product.categoryId != *categoryId)
            continue;
        // A product without a sub-category never matches a chosen one.
        if (subCategoryId && product.subCategoryId != subCategoryId)
            continue;
        if (brandId && product.brandId != *brandId)
            continue;
        if (!search.isEmpty() && !m_lowerNames.at(i).contains(search) && !m_lowerSkus.at(i).contains(search))
            continue;
        passed.append(product);
    }
    return passed;
}

std::optional<Product> ProductSearchIndex::findBySku(const QString& code) const
{
    const QString lowerCode = code.toLower();
    const auto it = std::find(m_lowerSkus.cbegin(), m_lowerSkus.cend(), lowerCode);
    if (it == m_lowerSkus.cend())
        return std::nullopt;
    return m_products.at(it - m_lowerSkus.cbegin());
}
