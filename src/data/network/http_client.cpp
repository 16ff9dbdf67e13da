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

// Why a reply was aborted on purpose; shared between its watchers and the
// coroutine waiting for it.
struct Stop {
    std::optional<TransportError::Kind> reason;
};

// Aborts the reply for the given reason, from the event loop rather than from
// inside the signal that noticed it. The first reason counts.
void stopReply(QNetworkReply* reply, Stop& stop, TransportError::Kind reason)
{
    if (stop.reason)
        return;
    stop.reason = reason;
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

// Watches one reply's time: first the time to hand over the body, then the
// silence between answers from the server, and all along the deadline of the
// whole request.
void watchTime(QNetworkReply* reply, const std::shared_ptr<Stop>& stop, bool hasBody,
               const HttpLimits& limits)
{
    auto* sendTimer = new QTimer(reply);
    auto* receiveTimer = new QTimer(reply);
    auto* deadlineTimer = new QTimer(reply);
    for (QTimer* timer : {sendTimer, receiveTimer, deadlineTimer})
        timer->setSingleShot(true);
    const auto expire = [reply, stop](TransportError::Kind kind) { stopReply(reply, *stop, kind); };
    QObject::connect(sendTimer, &QTimer::timeout, reply,
                     [expire] { expire(TransportError::Kind::sendTimeout); });
    QObject::connect(receiveTimer, &QTimer::timeout, reply,
                     [expire] { expire(TransportError::Kind::receiveTimeout); });
    QObject::connect(deadlineTimer, &QTimer::timeout, reply,
                     [expire] { expire(TransportError::Kind::receiveTimeout); });

    const auto startReceiving = [sendTimer, receiveTimer, timeout = limits.receiveTimeout] {
        sendTimer->stop();
        receiveTimer->start(timeout);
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
        sendTimer->start(limits.sendTimeout);
    else
        receiveTimer->start(limits.receiveTimeout);
    deadlineTimer->start(limits.requestDeadline);
}

// Stops an answer as soon as it is known to be too large: by its declared
// length, or by what has arrived.
void watchSize(QNetworkReply* reply, const std::shared_ptr<Stop>& stop, qint64 maxBytes)
{
    const auto check = [reply, stop, maxBytes](qint64 bytes) {
        if (bytes > maxBytes)
            stopReply(reply, *stop, TransportError::Kind::answerTooLarge);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, check] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid())
            check(declared.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [check](qint64 received, qint64) { check(received); });
}

int portOf(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

// Qt would send the headers (the token) and the body (the password) on to
// wherever a redirect points: only redirects within the origin go on.
void guardRedirects(QNetworkReply* reply, const std::shared_ptr<Stop>& stop)
{
    const QUrl origin = reply->url();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, stop, origin](const QUrl& target) {
        if (sameOrigin(origin, reply->url().resolved(target)))
            Q_EMIT reply->redirectAllowed();
        else
            stopReply(reply, *stop, TransportError::Kind::redirectRefused);
    });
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
    HttpLimits limits = m_options.limits;
    limits.receiveTimeout = request.receiveTimeout.value_or(limits.receiveTimeout);

    QNetworkRequest netRequest(urlFor(request.path, request.query));
    netRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            QNetworkRequest::UserVerifiedRedirectPolicy);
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

    auto stop = std::make_shared<Stop>();
    watchTime(reply, stop, !body.isEmpty(), limits);
    watchSize(reply, stop, limits.maxAnswerBytes);
    guardRedirects(reply, stop);

    co_await reply;
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });

    const QNetworkReply::NetworkError error = reply->error();
    if (stop->reason && error == QNetworkReply::OperationCanceledError)
        co_return std::unexpected(TransportError{*stop->reason, reply->errorString(), std::nullopt});

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Errors from ContentAccessDenied on are Qt's names for HTTP statuses: the
    // answer arrived whole and the status decides.
    const bool answered =
        status.isValid() && (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied);
    if (!answered)
        co_return std::unexpected(TransportError{kindOf(error), reply->errorString(), std::nullopt});

    HttpResponse response{status.toInt(), reply->readAll()};
    // Decompression may make the body larger than what came over the wire.
    if (response.body.size() > limits.maxAnswerBytes)
        co_return std::unexpected(TransportError{TransportError::Kind::answerTooLarge,
                                                 QStringLiteral("answer too large"), std::nullopt});
    if (isSuccessStatus(response.status) && error == QNetworkReply::NoError)
        co_return response;
    if (!isSuccessStatus(response.status))
        co_return std::unexpected(
            TransportError{TransportError::Kind::badResponse, reply->errorString(), std::move(response)});
    co_return std::unexpected(
        TransportError{TransportError::Kind::other, reply->errorString(), std::nullopt});
}
