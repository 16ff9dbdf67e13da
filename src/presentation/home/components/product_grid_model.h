#pragma once

#include "domain/models/product.h"

#include <QAbstractListModel>
#include <QList>

// The grid's products, one row each, in the order the state lists them.
// Holds a shared copy of the state's list, so setting it costs nothing.
class ProductGridModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { PriceRole = Qt::UserRole + 1, ImageRole };

    using QAbstractListModel::QAbstractListModel;

    // Resets the model unless it already holds this very list.
    void setProducts(const QList<Product>& products);
    const Product& product(int row) const { return m_products.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<Product> m_products;
};
