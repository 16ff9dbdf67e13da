#include "presentation/home/viewModel/product_search_index.h"

#include <QStringMatcher>

#include <vector>

namespace
{
// Cannot be typed into the search box, so no search text spans two fields.
constexpr QChar separator = QChar(0);
} // namespace

ProductSearchIndex::ProductSearchIndex(QList<Product> products) : m_products(std::move(products))
{
    m_nameStarts.reserve(m_products.size() + 1);
    m_skuStarts.reserve(m_products.size());
    for (const Product& product : std::as_const(m_products)) {
        m_nameStarts.append(m_text.size());
        m_text += product.name.toLower();
        m_text += separator;
        m_skuStarts.append(m_text.size());
        m_text += product.sku.toLower();
        m_text += separator;
    }
    m_nameStarts.append(m_text.size());
}

QStringView ProductSearchIndex::lowerName(qsizetype i) const
{
    return QStringView(m_text).sliced(m_nameStarts.at(i), m_skuStarts.at(i) - 1 - m_nameStarts.at(i));
}

QStringView ProductSearchIndex::lowerSku(qsizetype i) const
{
    return QStringView(m_text).sliced(m_skuStarts.at(i), m_nameStarts.at(i + 1) - 1 - m_skuStarts.at(i));
}

bool ProductSearchIndex::covers(const QList<Product>& products) const
{
    return products.size() == m_products.size() && products.constData() == m_products.constData();
}

bool ProductSearchIndex::contains(qsizetype i, const QString& search) const
{
    return lowerName(i).contains(search) || lowerSku(i).contains(search);
}

std::vector<bool> ProductSearchIndex::productsContaining(const QString& search) const
{
    std::vector<bool> found(m_products.size(), false);
    if (search.contains(separator)) {
        for (qsizetype i = 0; i < m_products.size(); ++i)
            found[i] = contains(i, search);
        return found;
    }
    // One character is found quickest on its own; longer texts with a prepared matcher.
    const QStringMatcher matcher(search);
    const QChar single = search.size() == 1 ? search.front() : QChar();
    const auto next = [&](qsizetype from) {
        return single.isNull() ? matcher.indexIn(m_text, from) : m_text.indexOf(single, from);
    };
    qsizetype product = 0;
    for (qsizetype at = next(0); at >= 0; at = next(m_nameStarts.at(product))) {
        // Matches come in text order: walk on to the product that holds this one.
        while (m_nameStarts.at(product + 1) <= at)
            ++product;
        found[product] = true;
        ++product;
    }
    return found;
}

QList<Product> ProductSearchIndex::filter(std::optional<int> brandId, std::optional<int> categoryId,
                                          const std::optional<QString>& searchQuery,
                                          std::optional<int> subCategoryId) const
{
    const QString search = searchQuery ? searchQuery->toLower() : QString();
    // Without other filters one pass over the whole text is quickest; with
    // them, only the few products that pass them are searched.
    const bool filtered = categoryId || subCategoryId || brandId;
    const std::vector<bool> matching =
        search.isEmpty() || filtered ? std::vector<bool>() : productsContaining(search);
    std::vector<qsizetype> passing;
    passing.reserve(m_products.size());
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        const Product& product = m_products.at(i);
        if (categoryId && product.categoryId != *categoryId)
            continue;
        // A product without a sub-category never matches a chosen one.
        if (subCategoryId && product.subCategoryId != subCategoryId)
            continue;
        if (brandId && product.brandId != *brandId)
            continue;
        if (!search.isEmpty() && !(filtered ? contains(i, search) : bool(matching[i])))
            continue;
        passing.push_back(i);
    }
    // Everything passed: the catalogue itself, shared rather than copied.
    if (qsizetype(passing.size()) == m_products.size())
        return m_products;
    QList<Product> passed;
    passed.reserve(qsizetype(passing.size()));
    for (const qsizetype i : passing)
        passed.append(m_products.at(i));
    return passed;
}

std::optional<Product> ProductSearchIndex::findBySku(const QString& code) const
{
    const QString lowerCode = code.toLower();
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        if (lowerSku(i) == lowerCode)
            return m_products.at(i);
    }
    return std::nullopt;
}
