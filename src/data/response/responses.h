#pragma once

#include "data/network/json_reader.h"

#include <QList>
#include <QString>

#include <optional>

// The back office's answers as sent. Every member is optional: missing and
// null both mean absent. Each record lists its members once in describe(),
// which JsonReader uses to read it. Members marked Unmapped are checked for
// their type and dropped.

struct VatResponse {
    std::optional<int> id;
    std::optional<QString> title;
    std::optional<double> percentage;

    bool operator==(const VatResponse&) const = default;
};

template <typename F> void describe(VatResponse& r, F&& member)
{
    member("id", r.id);
    member("title", r.title);
    member("percentage", r.percentage);
}

struct PosUserResponse {
    std::optional<int> id;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<Unmapped<QString>> username;
    std::optional<Unmapped<QString>> email;
    std::optional<Unmapped<QString>> phone;
    std::optional<Unmapped<QString>> image;
    std::optional<QString> role;
    std::optional<Unmapped<int>> roleId;

    bool operator==(const PosUserResponse&) const = default;
};

template <typename F> void describe(PosUserResponse& r, F&& member)
{
    member("id", r.id);
    member("firstName", r.firstName);
    member("lastName", r.lastName);
    member("username", r.username);
    member("email", r.email);
    member("phone", r.phone);
    member("image", r.image);
    member("role", r.role);
    member("roleId", r.roleId);
}

struct TenantResponse {
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> logo;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> taxNumber;
    std::optional<QString> vatNumber;
    std::optional<QString> status;
    std::optional<bool> setupCompleted;

    bool operator==(const TenantResponse&) const = default;
};

template <typename F> void describe(TenantResponse& r, F&& member)
{
    member("id", r.id);
    member("name", r.name);
    member("logo", r.logo);
    member("phone", r.phone);
    member("email", r.email);
    member("address", r.address);
    member("taxNumber", r.taxNumber);
    member("vatNumber", r.vatNumber);
    member("status", r.status);
    member("setupCompleted", r.setupCompleted);
}

struct PosLoginResponse {
    std::optional<QString> token;
    std::optional<PosUserResponse> user;
    std::optional<TenantResponse> tenant;
    std::optional<QList<QString>> permissions;
    std::optional<QString> error;
    std::optional<QList<VatResponse>> vats;

    bool operator==(const PosLoginResponse&) const = default;
};

template <typename F> void describe(PosLoginResponse& r, F&& member)
{
    member("token", r.token);
    member("user", r.user);
    member("tenant", r.tenant);
    member("permissions", r.permissions);
    member("error", r.error);
    member("vats", r.vats);
}

struct PosLogoutResponse {
    std::optional<QString> message;

    bool operator==(const PosLogoutResponse&) const = default;
};

template <typename F> void describe(PosLogoutResponse& r, F&& member)
{
    member("message", r.message);
}

struct DiscountResponse {
    std::optional<int> id;
    std::optional<double> value;
    std::optional<QString> type;

    bool operator==(const DiscountResponse&) const = default;
};

template <typename F> void describe(DiscountResponse& r, F&& member)
{
    member("id", r.id);
    member("value", r.value);
    member("type", r.type);
}

struct UomResponse {
    std::optional<int> id;
    std::optional<QString> name;

    bool operator==(const UomResponse&) const = default;
};

template <typename F> void describe(UomResponse& r, F&& member)
{
    member("id", r.id);
    member("name", r.name);
}

struct ProductResponse {
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> sku;
    std::optional<double> price;
    std::optional<int> stock;
    std::optional<int> categoryId;
    std::optional<Unmapped<QString>> categoryName;
    std::optional<int> subCategoryId;
    std::optional<Unmapped<QString>> subCategoryName;
    std::optional<Unmapped<QString>> brandName;
    std::optional<int> brandId;
    std::optional<Unmapped<VatResponse>> vat;
    std::optional<Unmapped<DiscountResponse>> discount;
    std::optional<Unmapped<UomResponse>> uom;
    std::optional<QString> image;

    bool operator==(const ProductResponse&) const = default;
};

template <typename F> void describe(ProductResponse& r, F&& member)
{
    member("id", r.id);
    member("name", r.name);
    member("sku", r.sku);
    member("price", r.price);
    member("stock", r.stock);
    member("categoryId", r.categoryId);
    member("categoryName", r.categoryName);
    member("subCategoryId", r.subCategoryId);
    member("subCategoryName", r.subCategoryName);
    member("brandName", r.brandName);
    member("brandId", r.brandId);
    member("vat", r.vat);
    member("discount", r.discount);
    member("uom", r.uom);
    member("image", r.image);
}

// The catalogue sells by id, name and price: a product without one of them
// would show as a nameless 0.00 card, so the answer is refused instead.
inline const char* missingMember(const ProductResponse& r)
{
    if (!r.id)
        return "a product id";
    if (!r.name)
        return "a product name";
    if (!r.price)
        return "a product price";
    return nullptr;
}

struct ProductsResponse {
    std::optional<QList<ProductResponse>> data;
    std::optional<Unmapped<int>> total;

    bool operator==(const ProductsResponse&) const = default;
};

template <typename F> void describe(ProductsResponse& r, F&& member)
{
    member("data", r.data);
    member("total", r.total);
}

struct SubCategoryResponse {
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<int> productCount;

    bool operator==(const SubCategoryResponse&) const = default;
};

template <typename F> void describe(SubCategoryResponse& r, F&& member)
{
    member("id", r.id);
    member("name", r.name);
    member("productCount", r.productCount);
}

struct BrandResponse {
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<int> productCount;

    bool operator==(const BrandResponse&) const = default;
};

template <typename F> void describe(BrandResponse& r, F&& member)
{
    member("id", r.id);
    member("name", r.name);
    member("productCount", r.productCount);
}

struct CategoryResponse {
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<int> productCount;
    std::optional<QList<SubCategoryResponse>> subCategories;

    bool operator==(const CategoryResponse&) const = default;
};

template <typename F> void describe(CategoryResponse& r, F&& member)
{
    member("id", r.id);
    member("name", r.name);
    member("productCount", r.productCount);
    member("subCategories", r.subCategories);
}

struct CategoriesResponse {
    std::optional<QList<CategoryResponse>> data;
    std::optional<QList<BrandResponse>> brands;
    std::optional<int> total;

    bool operator==(const CategoriesResponse&) const = default;
};

template <typename F> void describe(CategoriesResponse& r, F&& member)
{
    member("data", r.data);
    member("brands", r.brands);
    member("total", r.total);
}

struct PaymentMethodResponse {
    std::optional<int> id;
    std::optional<QString> code;
    std::optional<QString> name;

    bool operator==(const PaymentMethodResponse&) const = default;
};

template <typename F> void describe(PaymentMethodResponse& r, F&& member)
{
    member("id", r.id);
    member("code", r.code);
    member("name", r.name);
}

struct PaymentMethodsResponse {
    std::optional<QList<PaymentMethodResponse>> data;

    bool operator==(const PaymentMethodsResponse&) const = default;
};

template <typename F> void describe(PaymentMethodsResponse& r, F&& member)
{
    member("data", r.data);
}

struct PaginationResponse {
    std::optional<int> page;
    std::optional<int> limit;
    std::optional<int> total;
    std::optional<int> totalPages;

    bool operator==(const PaginationResponse&) const = default;
};

template <typename F> void describe(PaginationResponse& r, F&& member)
{
    member("page", r.page);
    member("limit", r.limit);
    member("total", r.total);
    member("totalPages", r.totalPages);
}

struct ClientResponse {
    std::optional<int> id;
    std::optional<QString> clientCode;
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<bool> isTaxLiable;
    std::optional<QString> vatNumber;
    std::optional<QString> taxNumber;
    std::optional<int> orderCount;
    std::optional<double> totalPurchases;
    std::optional<QString> lastVisit;
    std::optional<bool> isDefault;

    bool operator==(const ClientResponse&) const = default;
};

template <typename F> void describe(ClientResponse& r, F&& member)
{
    member("id", r.id);
    member("clientCode", r.clientCode);
    member("name", r.name);
    member("phone", r.phone);
    member("email", r.email);
    member("isTaxLiable", r.isTaxLiable);
    member("vatNumber", r.vatNumber);
    member("taxNumber", r.taxNumber);
    member("orderCount", r.orderCount);
    member("totalPurchases", r.totalPurchases);
    member("lastVisit", r.lastVisit);
    member("isDefault", r.isDefault);
}

struct ClientsResponse {
    std::optional<QList<ClientResponse>> data;
    std::optional<int> total;
    std::optional<PaginationResponse> pagination;

    bool operator==(const ClientsResponse&) const = default;
};

template <typename F> void describe(ClientsResponse& r, F&& member)
{
    member("data", r.data);
    member("total", r.total);
    member("pagination", r.pagination);
}

struct OrderItemDetailResponse {
    std::optional<int> id;
    std::optional<int> productId;
    std::optional<QString> name;
    std::optional<QString> sku;
    std::optional<int> quantity;
    std::optional<double> unitPrice;
    std::optional<double> discount;
    std::optional<double> finalAmount;
    std::optional<double> tax;
    std::optional<double> taxAmount;

    bool operator==(const OrderItemDetailResponse&) const = default;
};

template <typename F> void describe(OrderItemDetailResponse& r, F&& member)
{
    member("id", r.id);
    member("productId", r.productId);
    member("name", r.name);
    member("sku", r.sku);
    member("quantity", r.quantity);
    member("unitPrice", r.unitPrice);
    member("discount", r.discount);
    member("finalAmount", r.finalAmount);
    member("tax", r.tax);
    member("taxAmount", r.taxAmount);
}

struct OrderPaymentDetailResponse {
    std::optional<int> paymentTypeId;
    std::optional<QString> name;
    std::optional<double> amount;

    bool operator==(const OrderPaymentDetailResponse&) const = default;
};

template <typename F> void describe(OrderPaymentDetailResponse& r, F&& member)
{
    member("paymentTypeId", r.paymentTypeId);
    member("name", r.name);
    member("amount", r.amount);
}

struct OrderClientResponse {
    std::optional<int> id;
    std::optional<QString> clientCode;
    std::optional<QString> name;
    std::optional<QString> phone;

    bool operator==(const OrderClientResponse&) const = default;
};

template <typename F> void describe(OrderClientResponse& r, F&& member)
{
    member("id", r.id);
    member("clientCode", r.clientCode);
    member("name", r.name);
    member("phone", r.phone);
}

struct CashierResponse {
    std::optional<int> id;
    std::optional<QString> name;
    std::optional<QString> username;

    bool operator==(const CashierResponse&) const = default;
};

template <typename F> void describe(CashierResponse& r, F&& member)
{
    member("id", r.id);
    member("name", r.name);
    member("username", r.username);
}

struct CompanyInfoResponse {
    std::optional<QString> name;
    std::optional<QString> logo;
    std::optional<QString> vatNumber;
    std::optional<QString> crNumber;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> address;

    bool operator==(const CompanyInfoResponse&) const = default;
};

template <typename F> void describe(CompanyInfoResponse& r, F&& member)
{
    member("name", r.name);
    member("logo", r.logo);
    member("vatNumber", r.vatNumber);
    member("crNumber", r.crNumber);
    member("phone", r.phone);
    member("email", r.email);
    member("address", r.address);
}

struct ZatcaResponse {
    std::optional<QString> qrCode;
    std::optional<QString> sellerName;
    std::optional<QString> vatNumber;
    std::optional<QString> timestamp;
    std::optional<QString> totalWithVat;
    std::optional<QString> vatAmount;
    std::optional<QString> invoiceType;
    std::optional<QString> status;

    bool operator==(const ZatcaResponse&) const = default;
};

template <typename F> void describe(ZatcaResponse& r, F&& member)
{
    member("qrCode", r.qrCode);
    member("sellerName", r.sellerName);
    member("vatNumber", r.vatNumber);
    member("timestamp", r.timestamp);
    member("totalWithVat", r.totalWithVat);
    member("vatAmount", r.vatAmount);
    member("invoiceType", r.invoiceType);
    member("status", r.status);
}

struct OrderDetailsDataResponse {
    std::optional<QString> id;
    std::optional<QString> orderNumber;
    std::optional<QString> invoiceNumber;
    std::optional<QString> orderStatus;
    std::optional<QString> date;
    // Only the fetched order carries these two; the created one never did, and
    // its answer was read whatever they held: any value is taken and dropped.
    std::optional<Unmapped<void>> note;
    std::optional<Unmapped<void>> termsAndConditions;
    std::optional<double> totalAmount;
    std::optional<double> totalWithTax;
    std::optional<double> totalTaxAmount;
    std::optional<double> totalDiscountAmount;
    std::optional<double> paidAmount;
    std::optional<double> dueAmount;
    std::optional<QList<OrderItemDetailResponse>> items;
    std::optional<QList<OrderPaymentDetailResponse>> payments;
    std::optional<OrderClientResponse> erpClient;
    std::optional<CashierResponse> cashier;
    std::optional<CompanyInfoResponse> company;
    std::optional<QString> zatcaQrCode;
    std::optional<ZatcaResponse> zatca;

    bool operator==(const OrderDetailsDataResponse&) const = default;
};

template <typename F> void describe(OrderDetailsDataResponse& r, F&& member)
{
    member("id", r.id);
    member("orderNumber", r.orderNumber);
    member("invoiceNumber", r.invoiceNumber);
    member("orderStatus", r.orderStatus);
    member("date", r.date);
    member("note", r.note);
    member("termsAndConditions", r.termsAndConditions);
    member("totalAmount", r.totalAmount);
    member("totalWithTax", r.totalWithTax);
    member("totalTaxAmount", r.totalTaxAmount);
    member("totalDiscountAmount", r.totalDiscountAmount);
    member("paidAmount", r.paidAmount);
    member("dueAmount", r.dueAmount);
    member("items", r.items);
    member("payments", r.payments);
    member("erpClient", r.erpClient);
    member("cashier", r.cashier);
    member("company", r.company);
    member("zatcaQrCode", r.zatcaQrCode);
    member("zatca", r.zatca);
}

// The created order comes back as the same record as a fetched one.
using CreateOrderDataResponse = OrderDetailsDataResponse;

struct CreateOrderResponse {
    std::optional<CreateOrderDataResponse> data;
    std::optional<QString> message;

    bool operator==(const CreateOrderResponse&) const = default;
};

template <typename F> void describe(CreateOrderResponse& r, F&& member)
{
    member("data", r.data);
    member("message", r.message);
}

struct OrderDetailsResponse {
    std::optional<OrderDetailsDataResponse> data;

    bool operator==(const OrderDetailsResponse&) const = default;
};

template <typename F> void describe(OrderDetailsResponse& r, F&& member)
{
    member("data", r.data);
}

struct OrderResponse {
    std::optional<QString> id;
    std::optional<QString> orderNumber;
    std::optional<QString> date;
    std::optional<double> totalAmount;
    std::optional<double> subtotal;
    std::optional<double> tax;
    std::optional<double> discount;
    std::optional<double> paidAmount;
    std::optional<double> dueAmount;
    std::optional<QString> status;
    std::optional<QString> paymentMethod;
    std::optional<OrderClientResponse> client;

    bool operator==(const OrderResponse&) const = default;
};

template <typename F> void describe(OrderResponse& r, F&& member)
{
    member("id", r.id);
    member("orderNumber", r.orderNumber);
    member("date", r.date);
    member("totalAmount", r.totalAmount);
    member("subtotal", r.subtotal);
    member("tax", r.tax);
    member("discount", r.discount);
    member("paidAmount", r.paidAmount);
    member("dueAmount", r.dueAmount);
    member("status", r.status);
    member("paymentMethod", r.paymentMethod);
    member("client", r.client);
}

struct OrdersResponse {
    std::optional<QList<OrderResponse>> data;
    std::optional<PaginationResponse> pagination;

    bool operator==(const OrdersResponse&) const = default;
};

template <typename F> void describe(OrdersResponse& r, F&& member)
{
    member("data", r.data);
    member("pagination", r.pagination);
}
