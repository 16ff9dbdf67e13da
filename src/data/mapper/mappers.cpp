#include "data/mapper/mappers.h"

namespace
{
QString text(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

} // namespace

QDateTime parseDate(const std::optional<QString>& value)
{
    if (value) {
        const QDateTime parsed = QDateTime::fromString(*value, Qt::ISODateWithMs);
        if (parsed.isValid())
            return parsed;
    }
    return QDateTime::currentDateTime();
}

PosUser toDomain(const PosLoginResponse& response)
{
    PosUser user;
    if (response.user) {
        user.id = response.user->id.value_or(0);
        user.firstName = text(response.user->firstName);
        user.lastName = text(response.user->lastName);
        user.role = text(response.user->role);
    }
    user.token = text(response.token);
    return user;
}

std::optional<Tenant> toDomainTenant(const PosLoginResponse& response)
{
    if (!response.tenant)
        return std::nullopt;
    const TenantResponse& t = *response.tenant;
    Tenant tenant;
    tenant.id = t.id.value_or(0);
    tenant.name = text(t.name);
    tenant.logo = t.logo;
    tenant.phone = text(t.phone);
    tenant.email = text(t.email);
    tenant.address = text(t.address);
    tenant.taxNumber = text(t.taxNumber);
    tenant.vatNumber = t.vatNumber.value_or(QStringLiteral("0.0"));
    tenant.status = text(t.status);
    tenant.setupCompleted = t.setupCompleted.value_or(false);
    return tenant;
}

QList<VatOption> toDomainVats(const PosLoginResponse& response)
{
    QList<VatOption> options;
    if (!response.vats)
        return options;
    for (const VatResponse& vat : *response.vats) {
        const double percentage = vat.percentage.value_or(0.0);
        options.append(VatOption{vat.id.value_or(0), text(vat.title), percentage, percentage > 0});
    }
    return options;
}

Product toDomain(const ProductResponse& response)
{
    Product product;
    product.id = response.id.value_or(0);
    product.name = text(response.name);
    product.sku = text(response.sku);
    product.price = response.price.value_or(0.0);
    product.stock = response.stock.value_or(0);
    product.categoryId = response.categoryId.value_or(0);
    product.subCategoryId = response.subCategoryId;
    product.brandId = response.brandId.value_or(0);
    product.image = response.image;
    return product;
}

SubCategory toDomain(const SubCategoryResponse& response)
{
    return SubCategory{response.id.value_or(0), text(response.name)};
}

Category toDomain(const CategoryResponse& response)
{
    return Category{response.id.value_or(0), text(response.name), toDomainList(response.subCategories)};
}

Brand toDomain(const BrandResponse& response)
{
    return Brand{response.id.value_or(0), text(response.name)};
}

PaymentMethod toDomain(const PaymentMethodResponse& response)
{
    return PaymentMethod{response.id.value_or(0), text(response.code), text(response.name)};
}

Client toDomain(const ClientResponse& response)
{
    return Client{response.id.value_or(0), text(response.name),     text(response.phone),
                  response.orderCount,     response.totalPurchases, response.lastVisit};
}

Pagination toDomain(const PaginationResponse& response)
{
    return Pagination{response.page.value_or(0), response.total.value_or(0), response.totalPages.value_or(0)};
}

ClientListResult toDomain(const ClientsResponse& response)
{
    ClientListResult result;
    result.clients = toDomainList(response.data);
    if (response.pagination)
        result.pagination = toDomain(*response.pagination);
    return result;
}

OrderClient toDomain(const std::optional<OrderClientResponse>& response)
{
    if (!response)
        return OrderClient{};
    return OrderClient{text(response->name), text(response->phone)};
}

Order toDomain(const OrderResponse& response)
{
    Order order;
    order.id = text(response.id);
    order.orderNumber = text(response.orderNumber);
    order.date = parseDate(response.date);
    order.totalAmount = response.totalAmount.value_or(0.0);
    order.status = text(response.status);
    order.paymentMethod = text(response.paymentMethod);
    order.client = toDomain(response.client);
    return order;
}

OrderListResult toDomain(const OrdersResponse& response)
{
    OrderListResult result;
    result.orders = toDomainList(response.data);
    if (response.pagination)
        result.pagination = toDomain(*response.pagination);
    return result;
}

OrderItemDetail toDomain(const OrderItemDetailResponse& response)
{
    return OrderItemDetail{text(response.name),
                           text(response.sku),
                           response.quantity.value_or(0),
                           response.unitPrice.value_or(0.0),
                           response.discount.value_or(0.0),
                           response.finalAmount.value_or(0.0)};
}

OrderPaymentDetail toDomain(const OrderPaymentDetailResponse& response)
{
    return OrderPaymentDetail{text(response.name)};
}

OrderDetails toDomain(const OrderDetailsDataResponse& data)
{
    OrderDetails order;
    order.orderNumber = text(data.orderNumber);
    order.invoiceNumber = text(data.invoiceNumber);
    order.date = parseDate(data.date);
    order.totalAmount = data.totalAmount.value_or(0.0);
    order.totalTaxAmount = data.totalTaxAmount.value_or(0.0);
    order.totalWithTax = data.totalWithTax.value_or(0.0);
    order.paidAmount = data.paidAmount.value_or(0.0);
    order.dueAmount = data.dueAmount.value_or(0.0);
    order.items = toDomainList(data.items);
    order.payments = toDomainList(data.payments);
    order.client = toDomain(data.erpClient);
    order.zatcaQrCode = data.zatcaQrCode;
    order.zatca = mapZatcaInfo(data.zatca);
    return order;
}

std::optional<ZatcaInfo> mapZatcaInfo(const std::optional<ZatcaResponse>& response)
{
    if (!response)
        return std::nullopt;
    return ZatcaInfo{text(response->qrCode)};
}
