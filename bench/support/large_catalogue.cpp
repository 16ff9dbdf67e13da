#include "large_catalogue.h"

#include <QStringList>

QList<Product> largeCatalogue(int size, const QString& pictureBase)
{
    static const QStringList words{"Juice", "عصير", "Water", "ماء", "Bread", "خبز", "Milk", "حليب"};
    QList<Product> products;
    products.reserve(size);
    for (int i = 0; i < size; ++i) {
        Product p;
        p.id = i + 1;
        p.name = words.at(i % words.size()) + QStringLiteral(" Item %1").arg(i);
        p.sku = QStringLiteral("SKU-%1").arg(i, 6, 10, QLatin1Char('0'));
        p.price = 1.0 + i % 100;
        p.stock = i % 50;
        p.categoryId = i % 20;
        p.subCategoryId = i % 3 ? std::optional(i % 60) : std::nullopt;
        p.brandId = i % 30;
        if (!pictureBase.isEmpty() && i % 4)
            p.image = pictureBase +
                      (i % 4 == 1 ? QStringLiteral("/gone/%1.png") : QStringLiteral("/p/%1.png")).arg(i);
        products.append(p);
    }
    return products;
}
