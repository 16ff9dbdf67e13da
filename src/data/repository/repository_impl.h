#pragma once

#include "data/dataSource/remote_data_source.h"
#include "data/network/network_info.h"
#include "domain/repository/repository.h"

#include <functional>
#include <memory>

class AppPrefs;

class RepositoryImpl : public Repository
{
public:
    // Rebuilds the service registry after a login, so that the HTTP client
    // carries the new token.
    using RebuildRegistry = std::function<QCoro::Task<void>()>;

    RepositoryImpl(std::shared_ptr<RemoteDataSource> remote, std::shared_ptr<AppPrefs> prefs,
                   std::shared_ptr<NetworkInfo> networkInfo, RebuildRegistry rebuildRegistry);

    QCoro::Task<Result<PosUser>> posLogin(PosLoginRequest request) override;
    QCoro::Task<Result<void>> posLogout(PosLogoutRequest request) override;
    QCoro::Task<Result<QList<Product>>> getProducts(std::optional<int> categoryId,
                                                    std::optional<QString> search) override;
    QCoro::Task<Result<std::pair<QList<Category>, QList<Brand>>>> getCategories() override;
    QCoro::Task<Result<ClientListResult>> getClients(int page, int limit, std::optional<QString> search,
                                                     std::optional<bool> withStats) override;
    QCoro::Task<Result<Client>> createClient(CreateClientRequest request) override;
    QCoro::Task<Result<Client>> getOrCreateDefaultClient() override;
    QCoro::Task<Result<CreateOrderResult>> createOrder(CreateOrderRequest request) override;
    QCoro::Task<Result<OrderListResult>> getOrders(int page, int limit, std::optional<QString> search,
                                                   std::optional<QString> status) override;
    QCoro::Task<Result<OrderDetails>> getOrderById(QString id) override;
    QCoro::Task<Result<QList<PaymentMethod>>> getPaymentMethods() override;

private:
    template <typename Response>
    using FetchCall = std::function<QCoro::Task<ApiResult<Response>>(RemoteDataSource&)>;

    // Every operation's frame: connectivity, the call, errors to failures.
    // The call is held by the awaiting caller.
    template <typename Response> QCoro::Task<Result<Response>> fetch(const FetchCall<Response>& call);

    std::shared_ptr<RemoteDataSource> m_remote;
    std::shared_ptr<AppPrefs> m_prefs;
    std::shared_ptr<NetworkInfo> m_networkInfo;
    RebuildRegistry m_rebuildRegistry;
};
