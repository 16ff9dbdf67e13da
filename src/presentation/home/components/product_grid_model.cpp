#include "presentation/home/components/product_grid_model.h"

void ProductGridModel::setProducts(const QList<Product>& products)
{
    // The state hands the same shared list on until a filter changes it.
    if (products.constData() == m_products.constData() && products.size() == m_products.size())
        return;
    beginResetModel();
    m_products = products;
    endResetModel();
}

int ProductGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_products.size());
}

QVariant ProductGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_products.size())
        return {};
    const Product& p = m_products.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return p.name;
    case PriceRole:
        return p.price;
    case ImageRole:
        return p.image.value_or(QString());
    default:
        return {};
    }
}
