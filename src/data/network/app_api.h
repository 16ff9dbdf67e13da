#pragma once

#include "data/network/api_error.h"
#include "data/network/http_client.h"
#include "data/network/requests/create_client_request.h"
#include "data/network/requests/create_order_request.h"
#include "data/network/requests/pos_login_request.h"
#include "data/network/requests/pos_logout_request.h"
#include "data/response/responses.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The typed back-office client: one operation per endpoint. Each completes
// with the decoded answer or with the transport or decoding error.
class AppServiceClient
{
public:
    // An empty baseUrl means the HTTP client's own; a relative one is resolved
    // against it.
    AppServiceClient(std::shared_ptr<HttpClient> httpClient, QString baseUrl);

    QCoro::Task<ApiResult<PosLoginResponse>> posLogin(PosLoginRequest request);
    QCoro::Task<ApiResult<PosLogoutResponse>> posLogout(PosLogoutRequest request);
    QCoro::Task<ApiResult<ProductsResponse>> getProducts(std::optional<int> categoryId,
                                                         std::optional<QString> search);
    QCoro::Task<ApiResult<CategoriesResponse>> getCategories();
    QCoro::Task<ApiResult<PaymentMethodsResponse>> getPaymentMethods();
    QCoro::Task<ApiResult<ClientsResponse>> getClients(int page, int limit, std::optional<QString> search,
                                                       std::optional<bool> withStats);
    QCoro::Task<ApiResult<ClientResponse>> createClient(CreateClientRequest request);
    QCoro::Task<ApiResult<ClientResponse>> getOrCreateDefaultClient();
    QCoro::Task<ApiResult<CreateOrderResponse>> createOrder(CreateOrderRequest request);
    QCoro::Task<ApiResult<OrdersResponse>> getOrders(int page, int limit, std::optional<QString> search,
                                                     std::optional<QString> status);
    QCoro::Task<ApiResult<OrderDetailsResponse>> getOrderById(QString id);

    // "/pos/orders/{id}" followed by suffix, the id as one encoded path
    // segment; absent for an id that cannot name an order ("", "." or "..").
    static std::optional<QString> orderPath(const QString& id, const QString& suffix = {});

private:
    template <typename Response>
    QCoro::Task<ApiResult<Response>> call(QByteArray method, QString path, QList<QueryItem> query,
                                          std::optional<QByteArray> body);

    std::shared_ptr<HttpClient> m_httpClient;
    QString m_base; // empty: the HTTP client's base URL
};
