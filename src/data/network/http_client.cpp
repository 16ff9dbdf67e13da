#include "data/network/http_client.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

namespace
{
bool isAbsoluteHttpUrl(const QString& text)
{
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Shared between a reply's timers and the coroutine waiting for it.
struct Deadline {
    std::optional<TransportError::Kind> expired;
};

// Watches one reply: first the time to hand over the body, then the silence
// between answers from the server. On expiry the reply is aborted, from the
// event loop rather than from inside the timer's own signal.
void watch(QNetworkReply* reply, const std::shared_ptr<Deadline>& deadline, bool hasBody,
           std::chrono::milliseconds sendTimeout, std::chrono::milliseconds receiveTimeout)
{
    auto* sendTimer = new QTimer(reply);
    auto* receiveTimer = new QTimer(reply);
    sendTimer->setSingleShot(true);
    receiveTimer->setSingleShot(true);
    const auto expire = [reply, deadline](TransportError::Kind kind) {
        if (deadline->expired)
            return;
        deadline->expired = kind;
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(sendTimer, &QTimer::timeout, reply,
                     [expire] { expire(TransportError::Kind::sendTimeout); });
    QObject::connect(receiveTimer, &QTimer::timeout, reply,
                     [expire] { expire(TransportError::Kind::receiveTimeout); });

    const auto startReceiving = [sendTimer, receiveTimer, receiveTimeout] {
        sendTimer->stop();
        receiveTimer->start(receiveTimeout);
    };
    QObject::connect(reply, &QNetworkReply::uploadProgress, receiveTimer,
                     [startReceiving](qint64 sent, qint64 total) {
                         if (total > 0 && sent >= total)
                             startReceiving();
                     });
    // Anything from the server means the request is out and the server is alive.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, receiveTimer, startReceiving);
    QObject::connect(reply, &QNetworkReply::downloadProgress, receiveTimer, startReceiving);

    if (hasBody)
        sendTimer->start(sendTimeout);
    else
        receiveTimer->start(receiveTimeout);
}

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}
} // namespace

HttpClient::HttpClient(HttpClientOptions options)
    : m_options(std::move(options)), m_manager(std::make_shared<QNetworkAccessManager>())
{
}

HttpClient::~HttpClient() = default;

QString HttpClient::pathSegment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QUrl HttpClient::urlFor(const QString& path, const QList<QueryItem>& query) const
{
    QByteArray encoded;
    if (isAbsoluteHttpUrl(path)) {
        encoded = path.toUtf8();
    } else {
        encoded = m_options.baseUrl.toEncoded();
        while (encoded.endsWith('/'))
            encoded.chop(1);
        if (!path.startsWith(QLatin1Char('/')))
            encoded += '/';
        encoded += path.toUtf8();
    }
    for (qsizetype i = 0; i < query.size(); ++i) {
        encoded += i == 0 ? '?' : '&';
        encoded += QUrl::toPercentEncoding(query[i].first);
        encoded += '=';
        encoded += QUrl::toPercentEncoding(query[i].second);
    }
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

TransportError::Kind HttpClient::kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return TransportError::Kind::connectionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return TransportError::Kind::connectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return TransportError::Kind::badCertificate;
    case QNetworkReply::OperationCanceledError:
        return TransportError::Kind::cancel;
    default:
        return TransportError::Kind::other;
    }
}

QCoro::Task<HttpResult> HttpClient::send(HttpRequest request)
{
    // Everything the request needs is taken now: the client may be dropped
    // while the request is in flight, the manager lives on with this frame.
    const std::shared_ptr<QNetworkAccessManager> manager = m_manager;
    const auto sendTimeout = m_options.sendTimeout;
    const auto receiveTimeout = request.receiveTimeout.value_or(m_options.receiveTimeout);

    QNetworkRequest netRequest(urlFor(request.path, request.query));
    for (const auto& [name, value] : m_options.headers)
        netRequest.setRawHeader(name, value);
    for (const auto& [name, value] : request.headers)
        netRequest.setRawHeader(name, value);

    const QByteArray body = request.body.value_or(QByteArray());
    QNetworkReply* reply = nullptr;
    if (request.method == "GET")
        reply = manager->get(netRequest);
    else if (request.method == "POST")
        reply = manager->post(netRequest, body);
    else
        reply = manager->sendCustomRequest(netRequest, request.method, body);

    auto deadline = std::make_shared<Deadline>();
    watch(reply, deadline, !body.isEmpty(), sendTimeout, receiveTimeout);

    co_await reply;
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });

    const QNetworkReply::NetworkError error = reply->error();
    if (deadline->expired && error == QNetworkReply::OperationCanceledError)
        co_return std::unexpected(TransportError{*deadline->expired, reply->errorString(), std::nullopt});

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Errors from ContentAccessDenied on are Qt's names for HTTP statuses: the
    // answer arrived whole and the status decides.
    const bool answered =
        status.isValid() && (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied);
    if (!answered)
        co_return std::unexpected(TransportError{kindOf(error), reply->errorString(), std::nullopt});

    HttpResponse response{status.toInt(), reply->readAll()};
    if (isSuccessStatus(response.status) && error == QNetworkReply::NoError)
        co_return response;
    if (!isSuccessStatus(response.status))
        co_return std::unexpected(
            TransportError{TransportError::Kind::badResponse, reply->errorString(), std::move(response)});
    co_return std::unexpected(
        TransportError{TransportError::Kind::other, reply->errorString(), std::nullopt});
}
