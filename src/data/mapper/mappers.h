#pragma once

#include "data/response/responses.h"
#include "domain/models/brand.h"
#include "domain/models/category.h"
#include "domain/models/client.h"
#include "domain/models/client_list_result.h"
#include "domain/models/create_order_result.h"
#include "domain/models/order.h"
#include "domain/models/order_details.h"
#include "domain/models/order_list_result.h"
#include "domain/models/pagination.h"
#include "domain/models/payment_method.h"
#include "domain/models/pos_user.h"
#include "domain/models/product.h"
#include "domain/models/tenant.h"
#include "domain/models/vat_option.h"

#include <QDateTime>
#include <QList>

#include <optional>

// Answers to domain records, with the defaults the screens rely on: "" for
// text, 0 / 0.0 for numbers, false, empty lists; only the fields the domain
// marks as optional stay absent.

// ISO-8601 with or without a zone designator; missing or unreadable text
// gives the local time of the mapping.
QDateTime parseDate(const std::optional<QString>& text);

// Login
PosUser toDomain(const PosLoginResponse& response);
std::optional<Tenant> toDomainTenant(const PosLoginResponse& response);
// Every positive rate starts out selected.
QList<VatOption> toDomainVats(const PosLoginResponse& response);

// Catalogue
Product toDomain(const ProductResponse& response);
SubCategory toDomain(const SubCategoryResponse& response);
Category toDomain(const CategoryResponse& response);
Brand toDomain(const BrandResponse& response);
PaymentMethod toDomain(const PaymentMethodResponse& response);

// Clients
Client toDomain(const ClientResponse& response);
Pagination toDomain(const PaginationResponse& response);
ClientListResult toDomain(const ClientsResponse& response);

// Orders
OrderClient toDomain(const std::optional<OrderClientResponse>& response);
Order toDomain(const OrderResponse& response);
OrderListResult toDomain(const OrdersResponse& response);
OrderItemDetail toDomain(const OrderItemDetailResponse& response);
OrderPaymentDetail toDomain(const OrderPaymentDetailResponse& response);
// The created and the fetched order alike (CreateOrderResult is OrderDetails).
OrderDetails toDomain(const OrderDetailsDataResponse& response);
std::optional<ZatcaInfo> mapZatcaInfo(const std::optional<ZatcaResponse>& response);

// Each element mapped; an absent list is an empty one.
template <typename R> auto toDomainList(const std::optional<QList<R>>& list)
{
    QList<decltype(toDomain(std::declval<const R&>()))> mapped;
    if (!list)
        return mapped;
    mapped.reserve(list->size());
    for (const R& element : *list)
        mapped.append(toDomain(element));
    return mapped;
}
