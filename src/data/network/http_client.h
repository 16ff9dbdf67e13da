#pragma once

#include "data/network/transport_error.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>

class QNetworkAccessManager;

using HttpHeader = QPair<QByteArray, QByteArray>;
using QueryItem = QPair<QString, QString>;

struct HttpRequest {
    QByteArray method = "GET";
    // Appended to the base URL; an absolute http(s) URL is used as it is.
    QString path;
    // Sent in this order; values are percent-encoded here.
    QList<QueryItem> query;
    std::optional<QByteArray> body;
    // Replace default headers of the same name, or add to them.
    QList<HttpHeader> headers;
    // Overrides the client's receive time-out for this request (the PDF download uses 30 s).
    std::optional<std::chrono::milliseconds> receiveTimeout;
};

using HttpResult = std::expected<HttpResponse, TransportError>;

// How long one request may take and how much it may bring back.
struct HttpLimits {
    // Longest time to hand the request body to the network.
    std::chrono::milliseconds sendTimeout = std::chrono::seconds(120);
    // Longest silence from the server once the request is out.
    std::chrono::milliseconds receiveTimeout = std::chrono::seconds(120);
    // Longest time for the whole request, however busy the server looks: a
    // server trickling a byte now and then never trips the receive time-out.
    std::chrono::milliseconds requestDeadline = std::chrono::seconds(120);
    // Largest answer body. A catalogue of 100,000 products is about 41 MB.
    qint64 maxAnswerBytes = qint64(64) * 1024 * 1024;
};

struct HttpClientOptions {
    QUrl baseUrl;
    QList<HttpHeader> headers;
    HttpLimits limits;
};

// The one configured HTTP client of the back-office path. Holds no
// per-request state; requests in flight finish even if the client is dropped.
// Redirects are followed only within the origin (scheme, host and port) of
// the request: the headers carry the token and the bodies the password.
class HttpClient
{
public:
    explicit HttpClient(HttpClientOptions options);
    ~HttpClient();

    const HttpClientOptions& options() const { return m_options; }

    // The full URL of a request, with its path and query percent-encoded.
    QUrl urlFor(const QString& path, const QList<QueryItem>& query) const;

    QCoro::Task<HttpResult> send(HttpRequest request);

    // Percent-encodes one path segment so that a "/" or "?" in the text cannot
    // change the path around it. "." and ".." cannot be made safe this way
    // (URLs decode them back); callers refuse them.
    static QString pathSegment(const QString& text);

    // How a failed reply is reported.
    static TransportError::Kind kindOf(QNetworkReply::NetworkError error);

private:
    HttpClientOptions m_options;
    std::shared_ptr<QNetworkAccessManager> m_manager;
};
