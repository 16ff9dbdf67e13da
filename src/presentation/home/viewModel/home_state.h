#pragma once

#include "data/print/print_result.h"
#include "domain/models/brand.h"
#include "domain/models/category.h"
#include "domain/models/client.h"
#include "domain/models/payment_method.h"
#include "domain/models/product.h"
#include "domain/models/vat_option.h"
#include "presentation/home/viewModel/cart_item.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

struct HomeInitial {
    bool operator==(const HomeInitial&) const = default;
};

// The catalogue is being loaded.
struct HomeLoading {
    bool operator==(const HomeLoading&) const = default;
};

// The working state of the sales screen.
struct HomeLoaded {
    QList<Category> categories;
    QList<Brand> brands;
    QList<Product> allProducts; // the catalogue as loaded
    QList<Product> products;    // the catalogue after search and filters: what the grid shows
    QList<CartItem> cartItems;
    QList<PaymentMethod> paymentMethods;
    std::optional<Client> selectedClient;
    std::optional<Client> defaultClient; // the walk-in customer
    std::optional<QString> searchQuery;  // never empty
    std::optional<int> selectedCategoryId;
    std::optional<int> selectedSubCategoryId;
    std::optional<int> selectedBrandId;
    double cartTotal = 0.0; // subtotal plus VAT
    double cartSubtotal = 0.0;
    double cartTax = 0.0;
    bool isSidebarCollapsed = true;
    int gridColumnCount = 2;
    int selectedPaymentTypeId = 1;
    bool isCheckingOut = false;
    bool checkoutSuccess = false; // one-shot, cleared by ResetWarning
    PrintStatus printStatus = PrintStatus::idle;
    bool isScanningBarcode = false; // a barcode is being looked up on the back office
    double vatPercentage = 0.0;
    bool useDefaultCustomer = false;
    std::optional<QString> warningMessage; // one-shot, cleared by ResetWarning
    std::optional<QString> lastPrintError;
    QList<VatOption> vatOptions;
    int selectedVatId = -1;

    bool operator==(const HomeLoaded&) const = default;
};

struct HomeError {
    QString message;

    bool operator==(const HomeError&) const = default;
};

using HomeState = std::variant<HomeInitial, HomeLoading, HomeLoaded, HomeError>;

// "HomeState.error(message: ...)" and so on, for diagnostics.
QString homeStateText(const HomeState& state);
