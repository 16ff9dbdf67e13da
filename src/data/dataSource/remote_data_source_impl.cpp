/*
 * Implements the back-office interface by handing each call to one shared AppServiceClient. The
 * methods are plain functions, not coroutines: the client is entered during the call itself, and
 * its task goes back to the caller unchanged, results and errors included. Nothing is cached,
 * checked or translated at this level.
 */
#include "data/dataSource/remote_data_source_impl.h"

// Each call returns the typed client's task, which copies its arguments and
// keeps the HTTP client alive on its own.

RemoteDataSourceImpl::RemoteDataSourceImpl(std::shared_ptr<AppServiceClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<ApiResult<PosLoginResponse>> RemoteDataSourceImpl::posLogin(PosLoginRequest request)
{
    // The request parameter ends with this method, possibly long before the task does, so a client
    // method that kept a reference to it would dangle.
    return m_client->posLogin(std::move(request));
}

QCoro::Task<ApiResult<PosLogoutResponse>> RemoteDataSourceImpl::posLogout(PosLogoutRequest request)
{
    return m_client->posLogout(request);
}

QCoro::Task<ApiResult<ProductsResponse>> RemoteDataSourceImpl::getProducts(std::optional<int> categoryId,
                                                                           std::optional<QString> search)
{
    // Only search is moved: it owns a string, while copying an optional int costs nothing.
    return m_client->getProducts(categoryId, std::move(search));
}

QCoro::Task<ApiResult<CategoriesResponse>> RemoteDataSourceImpl::getCategories()
{
    return m_client->getCategories();
}

QCoro::Task<ApiResult<PaymentMethodsResponse>> RemoteDataSourceImpl::getPaymentMethods()
{
    return m_client->getPaymentMethods();
}

QCoro::Task<ApiResult<ClientsResponse>> RemoteDataSourceImpl::getClients(int page, int limit,
                                                                         std::optional<QString> search,
                                                                         std::optional<bool> withStats)
{
    // page and limit go on as given, with no range check here.
    return m_client->getClients(page, limit, std::move(search), withStats);
}

QCoro::Task<ApiResult<ClientResponse>> RemoteDataSourceImpl::createClient(CreateClientRequest request)
{
    return m_client->createClient(std::move(request));
}

QCoro::Task<ApiResult<ClientResponse>> RemoteDataSourceImpl::getOrCreateDefaultClient()
{
    return m_client->getOrCreateDefaultClient();
}

QCoro::Task<ApiResult<CreateOrderResponse>> RemoteDataSourceImpl::createOrder(CreateOrderRequest request)
{
    // One call here is one call on the client; this level neither repeats an order nor filters
    // duplicates.
    return m_client->createOrder(std::move(request));
}

QCoro::Task<ApiResult<OrdersResponse>> RemoteDataSourceImpl::getOrders(int page, int limit,
                                                                       std::optional<QString> search,
                                                                       std::optional<QString> status)
{
    // search and status have the same type, so their order must be kept in step with the client by
    // hand: the compiler would accept a swap.
    return m_client->getOrders(page, limit, std::move(search), std::move(status));
}

QCoro::Task<ApiResult<OrderDetailsResponse>> RemoteDataSourceImpl::getOrderById(QString id)
{
    return m_client->getOrderById(std::move(id));
}
