#pragma once

#include "data/dataSource/remote_data_source.h"
#include "data/network/app_api.h"

#include <memory>

class RemoteDataSourceImpl : public RemoteDataSource
{
public:
    explicit RemoteDataSourceImpl(std::shared_ptr<AppServiceClient> client);

    QCoro::Task<ApiResult<PosLoginResponse>> posLogin(PosLoginRequest request) override;
    QCoro::Task<ApiResult<PosLogoutResponse>> posLogout(PosLogoutRequest request) override;
    QCoro::Task<ApiResult<ProductsResponse>> getProducts(std::optional<int> categoryId,
                                                         std::optional<QString> search) override;
    QCoro::Task<ApiResult<CategoriesResponse>> getCategories() override;
    QCoro::Task<ApiResult<PaymentMethodsResponse>> getPaymentMethods() override;
    QCoro::Task<ApiResult<ClientsResponse>> getClients(int page, int limit, std::optional<QString> search,
                                                       std::optional<bool> withStats) override;
    QCoro::Task<ApiResult<ClientResponse>> createClient(CreateClientRequest request) override;
    QCoro::Task<ApiResult<ClientResponse>> getOrCreateDefaultClient() override;
    QCoro::Task<ApiResult<CreateOrderResponse>> createOrder(CreateOrderRequest request) override;
    QCoro::Task<ApiResult<OrdersResponse>> getOrders(int page, int limit, std::optional<QString> search,
                                                     std::optional<QString> status) override;
    QCoro::Task<ApiResult<OrderDetailsResponse>> getOrderById(QString id) override;

private:
    std::shared_ptr<AppServiceClient> m_client;
};
