#pragma once

#include "data/network/failture.h"
#include "data/network/requests/create_client_request.h"
#include "data/network/requests/create_order_request.h"
#include "data/network/requests/pos_login_request.h"
#include "data/network/requests/pos_logout_request.h"
#include "domain/models/brand.h"
#include "domain/models/category.h"
#include "domain/models/client.h"
#include "domain/models/client_list_result.h"
#include "domain/models/create_order_result.h"
#include "domain/models/order_details.h"
#include "domain/models/order_list_result.h"
#include "domain/models/payment_method.h"
#include "domain/models/pos_user.h"
#include "domain/models/product.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Everything the state holders may ask of the back office. Every operation
// completes with either a Failture or its value.
class Repository
{
public:
    virtual ~Repository() = default;

    virtual QCoro::Task<Result<PosUser>> posLogin(PosLoginRequest request) = 0;
    virtual QCoro::Task<Result<void>> posLogout(PosLogoutRequest request) = 0;
    virtual QCoro::Task<Result<QList<Product>>> getProducts(std::optional<int> categoryId,
                                                            std::optional<QString> search) = 0;
    virtual QCoro::Task<Result<std::pair<QList<Category>, QList<Brand>>>> getCategories() = 0;
    virtual QCoro::Task<Result<ClientListResult>>
    getClients(int page, int limit, std::optional<QString> search, std::optional<bool> withStats) = 0;
    virtual QCoro::Task<Result<Client>> createClient(CreateClientRequest request) = 0;
    virtual QCoro::Task<Result<Client>> getOrCreateDefaultClient() = 0;
    virtual QCoro::Task<Result<CreateOrderResult>> createOrder(CreateOrderRequest request) = 0;
    virtual QCoro::Task<Result<OrderListResult>> getOrders(int page, int limit, std::optional<QString> search,
                                                           std::optional<QString> status) = 0;
    virtual QCoro::Task<Result<OrderDetails>> getOrderById(QString id) = 0;
    virtual QCoro::Task<Result<QList<PaymentMethod>>> getPaymentMethods() = 0;
};
