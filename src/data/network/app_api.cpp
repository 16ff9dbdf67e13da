#include "data/network/app_api.h"

#include "data/network/json_reader.h"
#include "data/network/json_writer.h"

namespace
{
// The query in the given order, leaving out parameters without a value.
class Query
{
public:
    Query& add(const char* name, const std::optional<QString>& value)
    {
        if (value)
            m_items.append({QString::fromLatin1(name), *value});
        return *this;
    }
    Query& add(const char* name, std::optional<int> value)
    {
        return add(name, value ? std::optional<QString>(QString::number(*value)) : std::nullopt);
    }
    Query& add(const char* name, int value) { return add(name, std::optional<int>(value)); }
    Query& add(const char* name, std::optional<bool> value)
    {
        return add(name,
                   value ? std::optional<QString>(*value ? QStringLiteral("true") : QStringLiteral("false"))
                         : std::nullopt);
    }
    QList<QueryItem> items() const { return m_items; }

private:
    QList<QueryItem> m_items;
};

QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}
} // namespace

AppServiceClient::AppServiceClient(std::shared_ptr<HttpClient> httpClient, QString baseUrl)
    : m_httpClient(std::move(httpClient))
{
    const QString trimmed = baseUrl.trimmed();
    if (trimmed.isEmpty())
        return;
    const QUrl own(trimmed);
    m_base = withoutTrailingSlash(own.isRelative() ? m_httpClient->options().baseUrl.resolved(own).toString()
                                                   : own.toString());
}

std::optional<QString> AppServiceClient::orderPath(const QString& id, const QString& suffix)
{
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        return std::nullopt;
    return QStringLiteral("/pos/orders/") + HttpClient::pathSegment(id) + suffix;
}

template <typename Response>
QCoro::Task<ApiResult<Response>> AppServiceClient::call(QByteArray method, QString path,
                                                        QList<QueryItem> query,
                                                        std::optional<QByteArray> body)
{
    // Held by this frame: the registry may drop this client meanwhile.
    const std::shared_ptr<HttpClient> http = m_httpClient;
    HttpRequest request{
        .method = std::move(method),
        .path = m_base + path,
        .query = std::move(query),
        .body = std::move(body),
        .headers = {},
        .receiveTimeout = std::nullopt,
    };
    auto sent = http->send(std::move(request));
    const HttpResult answer = co_await sent;
    if (!answer)
        co_return std::unexpected(ApiError(answer.error()));
    auto record = JsonReader::readAnswer<Response>(answer->body);
    if (!record)
        co_return std::unexpected(ApiError(record.error()));
    co_return std::move(*record);
}

QCoro::Task<ApiResult<PosLoginResponse>> AppServiceClient::posLogin(PosLoginRequest request)
{
    return call<PosLoginResponse>("POST", QStringLiteral("/pos-auth/login"), {}, JsonWriter::write(request));
}

QCoro::Task<ApiResult<PosLogoutResponse>> AppServiceClient::posLogout(PosLogoutRequest request)
{
    return call<PosLogoutResponse>("POST", QStringLiteral("/pos-auth/logout"), {},
                                   JsonWriter::write(request));
}

QCoro::Task<ApiResult<ProductsResponse>> AppServiceClient::getProducts(std::optional<int> categoryId,
                                                                       std::optional<QString> search)
{
    return call<ProductsResponse>("GET", QStringLiteral("/pos/products"),
                                  Query().add("categoryId", categoryId).add("search", search).items(),
                                  std::nullopt);
}

QCoro::Task<ApiResult<CategoriesResponse>> AppServiceClient::getCategories()
{
    return call<CategoriesResponse>("GET", QStringLiteral("/pos/categories"), {}, std::nullopt);
}

QCoro::Task<ApiResult<PaymentMethodsResponse>> AppServiceClient::getPaymentMethods()
{
    return call<PaymentMethodsResponse>("GET", QStringLiteral("/pos/payment-methods"), {}, std::nullopt);
}

QCoro::Task<ApiResult<ClientsResponse>> AppServiceClient::getClients(int page, int limit,
                                                                     std::optional<QString> search,
                                                                     std::optional<bool> withStats)
{
    return call<ClientsResponse>("GET", QStringLiteral("/pos/clients"),
                                 Query()
                                     .add("search", search)
                                     .add("withStats", withStats)
                                     .add("page", page)
                                     .add("limit", limit)
                                     .items(),
                                 std::nullopt);
}

QCoro::Task<ApiResult<ClientResponse>> AppServiceClient::createClient(CreateClientRequest request)
{
    return call<ClientResponse>("POST", QStringLiteral("/pos/clients"), {}, JsonWriter::write(request));
}

QCoro::Task<ApiResult<ClientResponse>> AppServiceClient::getOrCreateDefaultClient()
{
    return call<ClientResponse>("POST", QStringLiteral("/pos/clients/default"), {}, std::nullopt);
}

QCoro::Task<ApiResult<CreateOrderResponse>> AppServiceClient::createOrder(CreateOrderRequest request)
{
    return call<CreateOrderResponse>("POST", QStringLiteral("/pos/orders"), {}, JsonWriter::write(request));
}

QCoro::Task<ApiResult<OrdersResponse>>
AppServiceClient::getOrders(int page, int limit, std::optional<QString> search, std::optional<QString> status)
{
    return call<OrdersResponse>(
        "GET", QStringLiteral("/pos/orders"),
        Query().add("page", page).add("limit", limit).add("search", search).add("status", status).items(),
        std::nullopt);
}

QCoro::Task<ApiResult<OrderDetailsResponse>> AppServiceClient::getOrderById(QString id)
{
    const std::optional<QString> path = orderPath(id);
    if (!path)
        co_return std::unexpected(ApiError(
            TransportError{TransportError::Kind::other, QStringLiteral("no order id"), std::nullopt}));
    auto fetched = call<OrderDetailsResponse>("GET", *path, {}, std::nullopt);
    co_return co_await fetched;
}
