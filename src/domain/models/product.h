#pragma once

#include <QString>

#include <optional>

struct Product {
    int id = 0;
    QString name;
    QString sku; // the barcode scanner matches on it
    double price = 0.0;
    int stock = 0;
    int categoryId = 0;
    std::optional<int> subCategoryId;
    int brandId = 0;
    std::optional<QString> image;

    bool operator==(const Product&) const = default;
};
