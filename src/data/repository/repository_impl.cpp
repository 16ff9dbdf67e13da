#include "data/repository/repository_impl.h"

#include "app/app_prefs.h"
#include "data/mapper/mappers.h"
#include "data/network/data_source.h"
#include "data/network/error_handler.h"

// Calls and writes are started in a statement of their own and then awaited
// (README, "Coroutine rules").

namespace
{
Failture contentFailure(const char* message)
{
    return Failture{-5, QString::fromLatin1(message)};
}
} // namespace

RepositoryImpl::RepositoryImpl(std::shared_ptr<RemoteDataSource> remote, std::shared_ptr<AppPrefs> prefs,
                               std::shared_ptr<NetworkInfo> networkInfo, RebuildRegistry rebuildRegistry)
    : m_remote(std::move(remote)), m_prefs(std::move(prefs)), m_networkInfo(std::move(networkInfo)),
      m_rebuildRegistry(std::move(rebuildRegistry))
{
}

template <typename Response>
QCoro::Task<Result<Response>> RepositoryImpl::fetch(const FetchCall<Response>& call)
{
    // Held by this frame: a login may rebuild the registry while we wait.
    const std::shared_ptr<RemoteDataSource> remote = m_remote;
    const std::shared_ptr<NetworkInfo> networkInfo = m_networkInfo;
    auto probe = networkInfo->isConnected();
    if (!co_await probe)
        co_return std::unexpected(toFailture(DataSource::noInternetConnection));
    auto pending = call(*remote);
    ApiResult<Response> answer = co_await pending;
    if (!answer) {
        ErrorHandler handler;
        handler.handle(answer.error());
        co_return std::unexpected(handler.failture);
    }
    co_return std::move(*answer);
}

QCoro::Task<Result<PosUser>> RepositoryImpl::posLogin(PosLoginRequest request)
{
    const std::shared_ptr<AppPrefs> prefs = m_prefs;
    const RebuildRegistry rebuildRegistry = m_rebuildRegistry;
    const FetchCall<PosLoginResponse> call = [request](RemoteDataSource& remote) {
        return remote.posLogin(request);
    };
    auto fetched = fetch(call);
    const Result<PosLoginResponse> answer = co_await fetched;
    if (!answer)
        co_return std::unexpected(answer.error());
    if (!answer->token || !answer->user)
        co_return std::unexpected(
            Failture{401, answer->error.value_or(QStringLiteral("Invalid credentials"))});

    const PosUser user = toDomain(*answer);
    const std::optional<Tenant> tenant = toDomainTenant(*answer);
    const QList<VatOption> vats = toDomainVats(*answer);
    auto savedToken = prefs->saveUserToken(user.token);
    co_await savedToken;
    auto savedUser = prefs->saveUserInfo(user);
    co_await savedUser;
    if (tenant) {
        auto savedTenant = prefs->saveTenantInfo(*tenant);
        co_await savedTenant;
        auto savedFullTenant = prefs->saveFullTenantInfo(*tenant);
        co_await savedFullTenant;
    }
    // No options in the answer keeps the ones stored by an earlier login.
    if (!vats.isEmpty()) {
        auto savedVats = prefs->saveVatOptions(vats);
        co_await savedVats;
    }
    auto rebuilt = rebuildRegistry();
    co_await rebuilt;
    co_return user;
}
QCoro::Task<Result<void>> RepositoryImpl::posLogout(PosLogoutRequest request)
{
    const std::shared_ptr<AppPrefs> prefs = m_prefs;
    const FetchCall<PosLogoutResponse> call = [request](RemoteDataSource& remote) {
        return remote.posLogout(request);
    };
    auto fetched = fetch(call);
    const Result<PosLogoutResponse> answer = co_await fetched;
    if (!answer)
        co_return std::unexpected(answer.error());
    auto clearedUser = prefs->clearUserInfo();
    co_await clearedUser;
    auto clearedTenant = prefs->clearTenantInfo();
    co_await clearedTenant;
    co_return {};
}

QCoro::Task<Result<QList<Product>>> RepositoryImpl::getProducts(std::optional<int> categoryId,
                                                                std::optional<QString> search)
{
    const FetchCall<ProductsResponse> call = [categoryId, search](RemoteDataSource& remote) {
        return remote.getProducts(categoryId, search);
    };
    auto fetched = fetch(call);
    const Result<ProductsResponse> answer = co_await fetched;
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return toDomainList(answer->data);
}

QCoro::Task<Result<std::pair<QList<Category>, QList<Brand>>>> RepositoryImpl::getCategories()
{
    const FetchCall<CategoriesResponse> call = [](RemoteDataSource& remote) {
        return remote.getCategories();
    };
    auto fetched = fetch(call);
    const Result<CategoriesResponse> answer = co_await fetched;
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return std::pair{toDomainList(answer->data), toDomainList(answer->brands)};
}

QCoro::Task<Result<ClientListResult>>
RepositoryImpl::getClients(int page, int limit, std::optional<QString> search, std::optional<bool> withStats)
{
    const FetchCall<ClientsResponse> call = [page, limit, search, withStats](RemoteDataSource& remote) {
        return remote.getClients(page, limit, search, withStats);
    };
    auto fetched = fetch(call);
    const Result<ClientsResponse> answer = co_await fetched;
    if (!answer)
        co_return std::unexpected(answer.error());
    if (!answer->data)
        co_return std::unexpected(contentFailure("Failed to get clients"));
    co_return toDomain(*answer);
}

QCoro::Task<Result<Client>> RepositoryImpl::createClient(CreateClientRequest request)
{
    const FetchCall<ClientResponse> call = [request](RemoteDataSource& remote) {
        return remote.createClient(request);
    };
    auto fetched = fetch(call);
    const Result<ClientResponse> answer = co_await fetched;
    if (!answer)
        co_return std::unexpected(answer.error());
    if (!answer->id)
        co_return std::unexpected(contentFailure("Failed to create client"));
    co_return toDomain(*answer);
}

QCoro::Task<Result<Client>> RepositoryImpl::getOrCreateDefaultClient()
{
    const FetchCall<ClientResponse> call = [](RemoteDataSource& remote) {
        return remote.getOrCreateDefaultClient();
    };
    auto fetched = fetch(call);
    const Result<ClientResponse> answer = co_await fetched;
    if (!answer)
        co_return std::unexpected(answer.error());
    if (!answer->id)
        co_return std::unexpected(contentFailure("Failed to get/create default client"));
    co_return toDomain(*answer);
}

QCoro::Task<Result<CreateOrderResult>> RepositoryImpl::createOrder(CreateOrderRequest request)
{
    const FetchCall<CreateOrderResponse> call = [request](RemoteDataSource& remote) {
        return remote.createOrder(request);
    };
    auto fetched = fetch(call);
    const Result<CreateOrderResponse> answer = co_await fetched;
    if (!answer)
        co_return std::unexpected(answer.error());
    if (!answer->data)
        co_return std::unexpected(contentFailure("Failed to create order"));
    co_return toDomain(*answer->data);
}

QCoro::Task<Result<OrderListResult>>
RepositoryImpl::getOrders(int page, int limit, std::optional<QString> search, std::optional<QString> status)
{
    const FetchCall<OrdersResponse> call = [page, limit, search, status](RemoteDataSource& remote) {
        return remote.getOrders(page, limit, search, status);
    };
    auto fetched = fetch(call);
    const Result<OrdersResponse> answer = co_await fetched;
    if (!answer)
        co_return std::unexpected(answer.error());
    if (!answer->data)
        co_return std::unexpected(contentFailure("Failed to get orders"));
    co_return toDomain(*answer);
}

QCoro::Task<Result<OrderDetails>> RepositoryImpl::getOrderById(QString id)
{
    const FetchCall<OrderDetailsResponse> call = [id](RemoteDataSource& remote) {
        return remote.getOrderById(id);
    };
    auto fetched = fetch(call);
    const Result<OrderDetailsResponse> answer = co_await fetched;
    if (!answer)
        co_return std::unexpected(answer.error());
    // No order in the answer is an empty order, not a failure.
    co_return toDomain(answer->data.value_or(OrderDetailsDataResponse{}));
}

QCoro::Task<Result<QList<PaymentMethod>>> RepositoryImpl::getPaymentMethods()
{
    const FetchCall<PaymentMethodsResponse> call = [](RemoteDataSource& remote) {
        return remote.getPaymentMethods();
    };
    auto fetched = fetch(call);
    const Result<PaymentMethodsResponse> answer = co_await fetched;
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return toDomainList(answer->data);
}
