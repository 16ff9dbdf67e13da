#pragma once

#include "domain/models/client.h"
#include "domain/models/create_order_result.h"
#include "domain/models/product.h"

#include <QString>

#include <optional>
#include <variant>

// What the sales screen asks of HomeBloc.

struct LoadInitialData {
    double screenWidth = 0.0;
};

struct SearchProducts {
    QString query;
};

struct FilterByCategory {
    int categoryId = 0;
};

struct FilterBySubCategory {
    int subCategoryId = 0;
};

struct FilterByBrand {
    int brandId = 0;
};

struct AddToCart {
    Product product;
    int quantity = 1;
};

struct RemoveFromCart {
    int productId = 0;
};

struct ClearCart {
};

struct UpdateCartItem {
    int productId = 0;
    double unitPrice = 0.0;
    int quantity = 1;
};

struct SelectClient {
    std::optional<Client> client; // none clears the choice
};

struct ToggleDefaultCustomer {
};

struct ToggleSidebar {
};

struct SelectPaymentMethod {
    int paymentTypeId = 0;
};

struct SelectVat {
    int vatId = 0;
};

struct Checkout {
};

struct PrintReceipt {
    CreateOrderResult orderResult;
};

struct ResetWarning {
};

struct ScanBarcode {
    QString barcode;
};

using HomeEvent = std::variant<LoadInitialData, SearchProducts, FilterByCategory, FilterBySubCategory,
                               FilterByBrand, AddToCart, RemoveFromCart, ClearCart, UpdateCartItem,
                               SelectClient, ToggleDefaultCustomer, ToggleSidebar, SelectPaymentMethod,
                               SelectVat, Checkout, PrintReceipt, ResetWarning, ScanBarcode>;

// "HomeEvent.addToCart(product: ..., quantity: 1)" and so on, for diagnostics.
QString homeEventText(const HomeEvent& event);
