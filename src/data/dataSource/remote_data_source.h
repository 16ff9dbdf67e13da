/*
 * Declares the operations of the back office as an abstract interface, so that its callers depend
 * on no HTTP client. Each operation gives a task that yields an ApiResult around the typed
 * response. Requests and texts are passed by value, because a task may still be running when the
 * caller's own variables are gone.
 */
#pragma once

#include "data/network/api_error.h"
#include "data/network/requests/create_client_request.h"
#include "data/network/requests/create_order_request.h"
#include "data/network/requests/pos_login_request.h"
#include "data/network/requests/pos_logout_request.h"
#include "data/response/responses.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The back office as the repository sees it: the typed client's operations.
class RemoteDataSource
{
public:
    virtual ~RemoteDataSource() = default;

    virtual QCoro::Task<ApiResult<PosLoginResponse>> posLogin(PosLoginRequest request) = 0;
    virtual QCoro::Task<ApiResult<PosLogoutResponse>> posLogout(PosLogoutRequest request) = 0;
    // A filter that is not wanted is nullopt, which stays distinct from category 0 or an empty
    // search text.
    virtual QCoro::Task<ApiResult<ProductsResponse>> getProducts(std::optional<int> categoryId,
                                                                 std::optional<QString> search) = 0;
    virtual QCoro::Task<ApiResult<CategoriesResponse>> getCategories() = 0;
    virtual QCoro::Task<ApiResult<PaymentMethodsResponse>> getPaymentMethods() = 0;
    // page comes before limit; both are int, so a swapped call would still compile.
    virtual QCoro::Task<ApiResult<ClientsResponse>>
    getClients(int page, int limit, std::optional<QString> search, std::optional<bool> withStats) = 0;
    virtual QCoro::Task<ApiResult<ClientResponse>> createClient(CreateClientRequest request) = 0;
    virtual QCoro::Task<ApiResult<ClientResponse>> getOrCreateDefaultClient() = 0;
    virtual QCoro::Task<ApiResult<CreateOrderResponse>> createOrder(CreateOrderRequest request) = 0;
    virtual QCoro::Task<ApiResult<OrdersResponse>>
    getOrders(int page, int limit, std::optional<QString> search, std::optional<QString> status) = 0;
    virtual QCoro::Task<ApiResult<OrderDetailsResponse>> getOrderById(QString id) = 0;
};
