#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

struct ProductListItemData {
    QString name;
    int quantity = 0;

    bool operator==(const ProductListItemData&) const = default;
};

// The product-list receipt: what was ordered, without prices.
struct ProductListReceiptData {
    QString orderNumber; // the number printed under "رقم الطلب"
    QDateTime date;
    QString clientName;
    QList<ProductListItemData> items;

    bool operator==(const ProductListReceiptData&) const = default;
};
