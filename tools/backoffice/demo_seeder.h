#pragma once

#include <QString>

class BackofficeStore;

// Fills an empty database with a believable Saudi grocery: the shop, its cashier,
// VAT rates, categories, brands, products, payment methods, clients and past
// orders; or with a generated catalogue of any size for scale tests.
class DemoSeeder
{
public:
    static const QString kDemoEmail;
    static const QString kDemoPassword;

    explicit DemoSeeder(BackofficeStore& store);

    // Shop, cashier, VAT rates, categories, brands, payment methods, walk-in client.
    bool seedShop();
    // About sixty named products, twenty-odd clients and thirty-odd past orders.
    bool seedDemoData();
    // `count` generated products spread over the categories.
    bool seedGeneratedCatalogue(int count);

    // EAN-13 of a 12-digit body: the body and its check digit.
    static QString ean13(const QString& body);

private:
    bool seedProducts();
    bool seedClients();
    bool seedOrders();

    BackofficeStore& m_store;
};
