#include "backoffice_server.h"

#include "backoffice_store.h"
#include "credentials.h"
#include "demo_pictures.h"
#include "invoice_pdf.h"
#include "limited_tcp_server.h"

#include <QDebug>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace
{

using Status = QHttpServerResponse::StatusCode;

const QString kApi = QStringLiteral("/api");
constexpr int kMaxPageSize = 100;
constexpr int kMaxOrderLines = 1000;
// Logins whose password is being checked; more at once are answered 429.
constexpr int kMaxPendingLogins = 16;

QHttpServerResponse message(const QString& text, Status status)
{
    return QHttpServerResponse(QJsonObject{{"message", text}}, status);
}

QHttpServerResponse validationFailure(const FieldErrors& errors)
{
    QJsonObject fields;
    for (auto it = errors.begin(); it != errors.end(); ++it)
        fields.insert(it.key(), QJsonArray::fromStringList(it.value()));
    return QHttpServerResponse(QJsonObject{{"errors", fields}}, Status::UnprocessableEntity);
}

QHttpServerResponse databaseFailure()
{
    return message(QStringLiteral("Internal server error"), Status::InternalServerError);
}

QByteArray methodName(const QHttpServerRequest& request)
{
    return QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method())))
        .toUpper();
}

QByteArray headerValue(const QHttpServerRequest& request, const QByteArray& name)
{
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// What the last step before an answer goes out needs of its request, kept as values
// for answers given later.
struct AnswerInfo {
    QByteArray method;
    QString path;
    bool close = false;

    static AnswerInfo of(const QHttpServerRequest& request)
    {
        return {methodName(request), request.url().path(),
                headerValue(request, "connection").toLower().contains("close")};
    }
};

void finishAnswer(QHttpServerResponse& response, const AnswerInfo& info)
{
    // The listener closes the connection once this answer has gone out.
    if (info.close)
        response.setHeader("Connection", "close");
    qInfo().noquote() << "[Backoffice]" << info.method << info.path
                      << static_cast<int>(response.statusCode());
}

// Reads request members, collecting one message per member of the wrong type or
// out of range under its path ("items.0.quantity").
class MemberReader
{
public:
    explicit MemberReader(FieldErrors& errors) : m_errors(errors) {}

    std::optional<QString> text(const QJsonObject& object, const QString& key, const QString& path,
                                bool required)
    {
        const auto value = present(object, key, path, required);
        if (!value)
            return std::nullopt;
        if (!value->isString()) {
            fail(path, QStringLiteral("The %1 field must be a string.").arg(key));
            return std::nullopt;
        }
        return value->toString();
    }

    std::optional<qint64> integer(const QJsonObject& object, const QString& key, const QString& path,
                                  qint64 minimum)
    {
        const auto value = number(object, key, path, true, static_cast<double>(minimum), 9007199254740991.0);
        if (!value)
            return std::nullopt;
        if (*value != std::trunc(*value)) {
            fail(path, QStringLiteral("The %1 field must be a whole number.").arg(key));
            return std::nullopt;
        }
        return static_cast<qint64>(*value);
    }

    std::optional<double> number(const QJsonObject& object, const QString& key, const QString& path,
                                 bool required, double minimum, double maximum)
    {
        const auto value = present(object, key, path, required);
        if (!value)
            return std::nullopt;
        if (!value->isDouble()) {
            fail(path, QStringLiteral("The %1 field must be a number.").arg(key));
            return std::nullopt;
        }
        const double number = value->toDouble();
        if (!std::isfinite(number) || number < minimum || number > maximum) {
            fail(path, QStringLiteral("The %1 field must be between %2 and %3.")
                           .arg(key, QString::number(minimum, 'g', 16), QString::number(maximum, 'g', 16)));
            return std::nullopt;
        }
        return number;
    }

    // A non-empty array of objects, at most `maximum` long.
    std::optional<QJsonArray> objects(const QJsonObject& object, const QString& key, qsizetype maximum)
    {
        const QJsonValue value = object.value(key);
        if (!value.isArray() || value.toArray().isEmpty()) {
            fail(key, QStringLiteral("The %1 field must be a non-empty list.").arg(key));
            return std::nullopt;
        }
        const QJsonArray array = value.toArray();
        if (array.size() > maximum) {
            fail(key, QStringLiteral("The %1 field may hold at most %2 entries.").arg(key).arg(maximum));
            return std::nullopt;
        }
        for (qsizetype i = 0; i < array.size(); ++i)
            if (!array[i].isObject()) {
                fail(QStringLiteral("%1.%2").arg(key).arg(i),
                     QStringLiteral("Each entry must be an object."));
                return std::nullopt;
            }
        return array;
    }

    void fail(const QString& path, const QString& text) { m_errors[path].append(text); }

private:
    // The member's value; nothing when it is absent or null, which is an error
    // only for a required member.
    std::optional<QJsonValue> present(const QJsonObject& object, const QString& key, const QString& path,
                                      bool required)
    {
        const QJsonValue value = object.value(key);
        if (!value.isUndefined() && !value.isNull())
            return value;
        if (required)
            fail(path, QStringLiteral("The %1 field is required.").arg(key));
        return std::nullopt;
    }

    FieldErrors& m_errors;
};

// The JSON object of the body, or the answer that refuses it.
std::expected<QJsonObject, QHttpServerResponse> jsonObjectBody(const QHttpServerRequest& request)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::unexpected(message(
            QStringLiteral("Malformed JSON: %1 at offset %2.").arg(error.errorString()).arg(error.offset),
            Status::BadRequest));
    if (!document.isObject())
        return std::unexpected(
            message(QStringLiteral("The request body must be a JSON object."), Status::BadRequest));
    return document.object();
}

// An optional whole-number query parameter within [minimum, maximum].
std::optional<int> queryNumber(const QUrlQuery& query, const QString& key, int fallback, int minimum,
                               int maximum, FieldErrors& errors)
{
    if (!query.hasQueryItem(key))
        return fallback;
    bool ok = false;
    const int value = query.queryItemValue(key, QUrl::FullyDecoded).toInt(&ok);
    if (!ok || value < minimum || value > maximum) {
        errors[key].append(QStringLiteral("The %1 parameter must be a whole number from %2 to %3.")
                               .arg(key)
                               .arg(minimum)
                               .arg(maximum));
        return std::nullopt;
    }
    return value;
}

// The trimmed "search" parameter. Longer texts are refused: no name, phone or
// number is that long, and SQLite refuses LIKE patterns beyond 50,000 bytes.
std::optional<QString> searchText(const QUrlQuery& query, FieldErrors& errors)
{
    constexpr qsizetype kMaxSearchLength = 200;
    const QString search = query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded).trimmed();
    if (search.size() > kMaxSearchLength) {
        errors[QStringLiteral("search")].append(
            QStringLiteral("The search may be at most %1 characters long.").arg(kMaxSearchLength));
        return std::nullopt;
    }
    return search;
}

// The page, page size and search of a list request; what is wrong goes into errors.
struct ListQuery {
    int page = 1;
    int limit = 10;
    QString search;
};

std::optional<ListQuery> listQuery(const QUrlQuery& query, FieldErrors& errors)
{
    const auto page = queryNumber(query, QStringLiteral("page"), 1, 1, 1000000, errors);
    const auto limit = queryNumber(query, QStringLiteral("limit"), 10, 1, kMaxPageSize, errors);
    const auto search = searchText(query, errors);
    if (!page || !limit || !search)
        return std::nullopt;
    return ListQuery{*page, *limit, *search};
}

std::optional<qint64> positiveId(const QString& text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id < 1 || QString::number(id) != text)
        return std::nullopt;
    return id;
}

} // namespace

BackofficeServer::BackofficeServer(BackofficeStore& store, InvoicePdf& pdf, DemoPictures& pictures,
                                   Options options, Clock clock, QObject* parent)
    : QObject(parent), m_store(store), m_pdf(pdf), m_pictures(pictures), m_options(options),
      m_clock(std::move(clock)), m_throttle(options.loginLimits)
{
    // Two password checks at a time leave the other cores to the rest of the machine.
    m_hashing.setMaxThreadCount(2);
    Credentials::unknownAccountHash();
    addRoutes();
}

std::optional<quint16> BackofficeServer::listen(const QHostAddress& address, quint16 port)
{
    // Requests up to the body cap get a proper 413 from the handlers; far larger
    // ones are cut off while they arrive.
    LimitedTcpServer::Limits limits;
    limits.maxRequestBytes = 4 * m_options.maxBodyBytes + 64 * 1024;
    limits.maxConnections = m_options.maxConnections;
    limits.idleTimeout = m_options.idleTimeout;
    limits.requestTimeout = std::max(m_options.idleTimeout, limits.requestTimeout);
    auto* listener = new LimitedTcpServer(limits, &m_server);
    m_listener = listener;
    if (!listener->listen(address, port)) {
        delete listener;
        return std::nullopt;
    }
    m_server.bind(listener);
    const quint16 bound = listener->serverPort();
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
                             : address.toString();
    m_listenBase = QStringLiteral("http://%1:%2").arg(host).arg(bound);
    m_listensOnEveryAddress = address == QHostAddress(QHostAddress::AnyIPv4) ||
                              address == QHostAddress(QHostAddress::AnyIPv6) ||
                              address == QHostAddress(QHostAddress::Any);
    return bound;
}

void BackofficeServer::warmCatalogue()
{
    m_store.productsBody(QString(), std::nullopt, m_listenBase);
}

QString BackofficeServer::mediaBase(const QHttpServerRequest& request) const
{
    // Pictures are addressed by the address listened on. Only a listener on every
    // address, which has no one address to give, takes the client's Host header,
    // and only when it is a plain host name or address with an optional port: it
    // is written into JSON and URLs.
    if (!m_listensOnEveryAddress)
        return m_listenBase;
    static const QRegularExpression plainHost(
        QStringLiteral("^([A-Za-z0-9.-]{1,253}|\\[[0-9A-Fa-f:.]{2,45}\\])(:[0-9]{1,5})?$"));
    const QString host = QString::fromLatin1(headerValue(request, "host"));
    return plainHost.match(host).hasMatch() ? QStringLiteral("http://") + host : m_listenBase;
}

QHttpServerResponse BackofficeServer::guarded(const QHttpServerRequest& request, bool needsSession,
                                              const Action& action)
{
    if (request.body().size() > m_options.maxBodyBytes)
        return message(
            QStringLiteral("The request body is larger than %1 bytes.").arg(m_options.maxBodyBytes),
            Status::PayloadTooLarge);
    if (!needsSession)
        return action(0);

    const QByteArray authorization = headerValue(request, "authorization").trimmed();
    const QByteArray scheme = authorization.left(6);
    const QString token = QString::fromLatin1(authorization.mid(6).trimmed());
    if (scheme.compare("Bearer", Qt::CaseInsensitive) != 0 || token.isEmpty())
        return message(QStringLiteral("Unauthenticated."), Status::Unauthorized);
    qint64 userId = 0;
    switch (m_store.checkToken(token, m_clock(), &userId)) {
    case TokenState::Valid:
        return action(userId);
    case TokenState::Expired:
        return message(QStringLiteral("Token expired"), Status::Unauthorized);
    case TokenState::Unknown:
        break;
    }
    return message(QStringLiteral("Invalid token."), Status::Unauthorized);
}

void BackofficeServer::addRoutes()
{
    using Method = QHttpServerRequest::Method;
    const auto open = [this](QHttpServerResponse (BackofficeServer::*handler)(const QHttpServerRequest&)) {
        return [this, handler](const QHttpServerRequest& request) {
            return guarded(request, false, [&](qint64) { return (this->*handler)(request); });
        };
    };
    const auto session = [this](QHttpServerResponse (BackofficeServer::*handler)(const QHttpServerRequest&)) {
        return [this, handler](const QHttpServerRequest& request) {
            return guarded(request, true, [&](qint64) { return (this->*handler)(request); });
        };
    };

    m_server.route(kApi + QStringLiteral("/pos-auth/login"), Method::Post,
                   [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                       login(request, std::move(responder));
                   });
    m_server.route(kApi + QStringLiteral("/pos-auth/logout"), Method::Post, open(&BackofficeServer::logout));
    m_server.route(kApi + QStringLiteral("/pos/products"), Method::Get, session(&BackofficeServer::products));
    m_server.route(kApi + QStringLiteral("/pos/categories"), Method::Get,
                   [this](const QHttpServerRequest& request) {
                       return guarded(request, true, [&](qint64) {
                           const auto body = m_store.categories();
                           return body ? QHttpServerResponse(*body) : databaseFailure();
                       });
                   });
    m_server.route(kApi + QStringLiteral("/pos/payment-methods"), Method::Get,
                   [this](const QHttpServerRequest& request) {
                       return guarded(request, true, [&](qint64) {
                           const auto body = m_store.paymentMethods();
                           return body ? QHttpServerResponse(*body) : databaseFailure();
                       });
                   });
    m_server.route(kApi + QStringLiteral("/pos/clients"), Method::Get, session(&BackofficeServer::clients));
    m_server.route(kApi + QStringLiteral("/pos/clients"), Method::Post,
                   session(&BackofficeServer::createClient));
    m_server.route(kApi + QStringLiteral("/pos/clients/default"), Method::Post,
                   [this](const QHttpServerRequest& request) {
                       return guarded(request, true, [&](qint64) {
                           const auto body = m_store.defaultClient();
                           return body ? QHttpServerResponse(*body) : databaseFailure();
                       });
                   });
    m_server.route(
        kApi + QStringLiteral("/pos/orders"), Method::Post, [this](const QHttpServerRequest& request) {
            return guarded(request, true, [&](qint64 userId) { return createOrder(request, userId); });
        });
    m_server.route(kApi + QStringLiteral("/pos/orders"), Method::Get, session(&BackofficeServer::orders));
    m_server.route(kApi + QStringLiteral("/pos/orders/<arg>"), Method::Get,
                   [this](const QString& id, const QHttpServerRequest& request) {
                       return guarded(request, true, [&](qint64) { return order(id, request); });
                   });
    m_server.route(kApi + QStringLiteral("/pos/orders/<arg>/pdf"), Method::Get,
                   [this](const QString& id, const QHttpServerRequest& request) {
                       return guarded(request, true, [&](qint64) { return orderPdf(id, request); });
                   });
    // Pictures are fetched without the cashier's token (the receipt printer's logo
    // download sends none).
    m_server.route(QStringLiteral("/media/logo.png"), Method::Get, [this](const QHttpServerRequest& request) {
        return guarded(request, false, [&](qint64) {
            const auto shop = m_store.tenant(QString());
            if (!shop)
                return databaseFailure();
            return QHttpServerResponse("image/png", m_pictures.logo(shop->value("name").toString()));
        });
    });
    m_server.route(QStringLiteral("/media/products/<arg>"), Method::Get,
                   [this](const QString& file, const QHttpServerRequest& request) {
                       return guarded(request, false, [&](qint64) { return productPicture(file); });
                   });

    m_server.setMissingHandler([](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        qInfo().noquote() << "[Backoffice]" << methodName(request) << request.url().path() << 404;
        responder.write(QJsonDocument(QJsonObject{{"message", QStringLiteral("Not found")}})
                            .toJson(QJsonDocument::Compact),
                        "application/json", QHttpServerResponder::StatusCode::NotFound);
    });
    m_server.afterRequest([](QHttpServerResponse&& response, const QHttpServerRequest& request) {
        finishAnswer(response, AnswerInfo::of(request));
        return std::move(response);
    });
}

void BackofficeServer::login(const QHttpServerRequest& request, QHttpServerResponder&& responder)
{
    const AnswerInfo info = AnswerInfo::of(request);
    const auto ready = [&](QHttpServerResponse&& response) {
        finishAnswer(response, info);
        response.write(std::move(responder));
    };
    if (request.body().size() > m_options.maxBodyBytes)
        return ready(
            message(QStringLiteral("The request body is larger than %1 bytes.").arg(m_options.maxBodyBytes),
                    Status::PayloadTooLarge));
    auto body = jsonObjectBody(request);
    if (!body)
        return ready(std::move(body.error()));
    FieldErrors errors;
    MemberReader reader(errors);
    const auto email = reader.text(*body, QStringLiteral("email"), QStringLiteral("email"), true);
    const auto password = reader.text(*body, QStringLiteral("password"), QStringLiteral("password"), true);
    if (!errors.isEmpty())
        return ready(validationFailure(errors));

    const QString account = email->trimmed().toCaseFolded();
    const QHostAddress peer = request.remoteAddress();
    const auto tooMany = [](const QString& text, qint64 seconds) {
        QHttpServerResponse response = message(text, Status::TooManyRequests);
        response.setHeader("Retry-After", QByteArray::number(seconds));
        return response;
    };
    if (const qint64 wait = m_throttle.retryAfter(account, peer, m_clock()); wait > 0)
        return ready(
            tooMany(QStringLiteral("Too many failed logins. Try again in %1 seconds.").arg(wait), wait));
    if (m_pendingLogins >= kMaxPendingLogins)
        return ready(tooMany(QStringLiteral("Too many logins at once. Try again in a moment."), 1));
    const auto stored = m_store.storedPassword(*email);
    if (!stored)
        return ready(databaseFailure());

    m_throttle.begin(account, peer, m_clock());
    ++m_pendingLogins;
    // The digest takes a few hundred milliseconds: computed off the thread that serves every
    // other request. An unknown account is checked against a hash of the same cost, so the
    // answer's timing does not tell which e-mail addresses have accounts.
    const QString hash = *stored ? (*stored)->hash : Credentials::unknownAccountHash();
    QFuture<bool> verified = QtConcurrent::run(
        &m_hashing, [password = *password, hash] { return Credentials::verifyPassword(password, hash); });
    const qint64 userId = *stored ? (*stored)->userId : 0;
    // The answer is written when the check is done, if the client is still there to read it.
    const QPointer<QTcpSocket> socket = m_listener->readingSocket();
    auto pending = std::make_shared<QHttpServerResponder>(std::move(responder));
    verified.then(
        this, [this, userId, account, peer, base = mediaBase(request), info, socket, pending](bool matches) {
            --m_pendingLogins;
            // Nobody left to hand a token to; the attempt stays counted as failed.
            if (!socket || socket->state() != QAbstractSocket::ConnectedState)
                return;
            QHttpServerResponse response = loginAnswer(userId, matches, account, peer, base);
            finishAnswer(response, info);
            response.write(std::move(*pending));
        });
}

QHttpServerResponse BackofficeServer::loginAnswer(qint64 userId, bool matches, const QString& account,
                                                  const QHostAddress& peer, const QString& base)
{
    if (userId == 0 || !matches)
        return message(QStringLiteral("Invalid email or password."), Status::Unauthorized);
    m_throttle.succeeded(account, peer);
    const auto token = m_store.issueToken(userId, m_options.tokenLifetimeSeconds, m_clock());
    const auto user = m_store.user(userId);
    const auto shop = m_store.tenant(base);
    const auto vats = m_store.vats();
    if (!token || !user || !shop || !vats)
        return databaseFailure();
    return QHttpServerResponse(
        QJsonObject{{"token", *token},
                    {"user", *user},
                    {"tenant", *shop},
                    {"permissions", QJsonArray{"pos.sell", "pos.orders", "pos.clients"}},
                    {"vats", *vats}});
}

QHttpServerResponse BackofficeServer::logout(const QHttpServerRequest& request)
{
    // A token that is already unusable ends the session just the same, so the
    // cashier's program can forget it.
    const QByteArray authorization = headerValue(request, "authorization").trimmed();
    if (authorization.left(6).compare("Bearer", Qt::CaseInsensitive) == 0) {
        const QString token = QString::fromLatin1(authorization.mid(6).trimmed());
        if (!token.isEmpty())
            m_store.revokeToken(token);
    }
    return message(QStringLiteral("Logged out successfully"), Status::Ok);
}

QHttpServerResponse BackofficeServer::products(const QHttpServerRequest& request)
{
    const QUrlQuery query = request.query();
    FieldErrors errors;
    std::optional<qint64> categoryId;
    if (query.hasQueryItem(QStringLiteral("categoryId"))) {
        categoryId = positiveId(query.queryItemValue(QStringLiteral("categoryId"), QUrl::FullyDecoded));
        if (!categoryId)
            errors[QStringLiteral("categoryId")].append(
                QStringLiteral("The categoryId parameter must be a whole number."));
    }
    const auto search = searchText(query, errors);
    if (!errors.isEmpty())
        return validationFailure(errors);
    const auto body = m_store.productsBody(*search, categoryId, mediaBase(request));
    return body ? QHttpServerResponse("application/json", *body) : databaseFailure();
}

QHttpServerResponse BackofficeServer::clients(const QHttpServerRequest& request)
{
    const QUrlQuery query = request.query();
    FieldErrors errors;
    const auto list = listQuery(query, errors);
    if (!list)
        return validationFailure(errors);
    const QString stats = query.queryItemValue(QStringLiteral("withStats"));
    const auto body = m_store.clients(
        list->search, stats == QLatin1String("true") || stats == QLatin1String("1"), list->page, list->limit);
    return body ? QHttpServerResponse(*body) : databaseFailure();
}

QHttpServerResponse BackofficeServer::createClient(const QHttpServerRequest& request)
{
    auto body = jsonObjectBody(request);
    if (!body)
        return std::move(body.error());
    FieldErrors errors;
    MemberReader reader(errors);
    const auto name = reader.text(*body, QStringLiteral("name"), QStringLiteral("name"), true);
    const auto phone = reader.text(*body, QStringLiteral("phone"), QStringLiteral("phone"), true);
    const auto email = reader.text(*body, QStringLiteral("email"), QStringLiteral("email"), false);
    if (name && name->trimmed().isEmpty())
        reader.fail(QStringLiteral("name"), QStringLiteral("The name field is required."));
    if (name && name->size() > 200)
        reader.fail(QStringLiteral("name"), QStringLiteral("The name may be at most 200 characters long."));
    if (phone && phone->size() > 40)
        reader.fail(QStringLiteral("phone"), QStringLiteral("The phone may be at most 40 characters long."));
    if (!errors.isEmpty())
        return validationFailure(errors);
    const auto client =
        m_store.createClient(name->trimmed(), phone->trimmed(), email.value_or(QString()).trimmed());
    return client ? QHttpServerResponse(*client, Status::Created) : databaseFailure();
}

QHttpServerResponse BackofficeServer::createOrder(const QHttpServerRequest& request, qint64 userId)
{
    auto body = jsonObjectBody(request);
    if (!body)
        return std::move(body.error());
    FieldErrors errors;
    MemberReader reader(errors);
    OrderInput input;
    input.clientId =
        reader.integer(*body, QStringLiteral("erpClientId"), QStringLiteral("erpClientId"), 1).value_or(0);
    input.taxPercentage =
        reader.number(*body, QStringLiteral("tax"), QStringLiteral("tax"), true, 0.0, 100.0).value_or(0.0);
    input.note =
        reader.text(*body, QStringLiteral("note"), QStringLiteral("note"), false).value_or(QString());
    input.terms =
        reader.text(*body, QStringLiteral("termsAndConditions"), QStringLiteral("termsAndConditions"), false)
            .value_or(QString());
    constexpr double kMaxAmount = 1e9;
    if (const auto items = reader.objects(*body, QStringLiteral("items"), kMaxOrderLines)) {
        for (qsizetype i = 0; i < items->size(); ++i) {
            const QJsonObject item = items->at(i).toObject();
            const auto path = [i](const char* member) {
                return QStringLiteral("items.%1.%2").arg(i).arg(member);
            };
            OrderLineInput line;
            line.productId =
                reader.integer(item, QStringLiteral("productId"), path("productId"), 1).value_or(0);
            line.quantity = reader.integer(item, QStringLiteral("quantity"), path("quantity"), 1).value_or(0);
            line.unitPrice =
                reader.number(item, QStringLiteral("unitPrice"), path("unitPrice"), true, 0.0, kMaxAmount)
                    .value_or(0);
            line.basePrice =
                reader.number(item, QStringLiteral("basePrice"), path("basePrice"), true, 0.0, kMaxAmount)
                    .value_or(0);
            line.discount =
                reader.number(item, QStringLiteral("discount"), path("discount"), false, 0.0, kMaxAmount)
                    .value_or(0);
            reader.number(item, QStringLiteral("tax"), path("tax"), false, 0.0, 100.0);
            input.items.append(line);
        }
    }
    if (const auto payments = reader.objects(*body, QStringLiteral("payments"), 10)) {
        for (qsizetype i = 0; i < payments->size(); ++i) {
            const QJsonObject payment = payments->at(i).toObject();
            const auto path = [i](const char* member) {
                return QStringLiteral("payments.%1.%2").arg(i).arg(member);
            };
            OrderPaymentInput entry;
            entry.paymentTypeId =
                reader.integer(payment, QStringLiteral("paymentTypeId"), path("paymentTypeId"), 1)
                    .value_or(0);
            entry.amount =
                reader.number(payment, QStringLiteral("amount"), path("amount"), true, 0.0, kMaxAmount)
                    .value_or(0);
            input.payments.append(entry);
        }
    }
    if (!errors.isEmpty())
        return validationFailure(errors);

    const auto created = m_store.createOrder(input, userId, m_clock());
    if (!created)
        return created.error().databaseFailure ? databaseFailure()
                                               : validationFailure(created.error().errors);
    const auto stored = m_store.order(*created, mediaBase(request));
    if (!stored || !*stored)
        return databaseFailure();
    return QHttpServerResponse(
        QJsonObject{{"data", **stored}, {"message", QStringLiteral("Order created successfully")}},
        Status::Created);
}

QHttpServerResponse BackofficeServer::orders(const QHttpServerRequest& request)
{
    const QUrlQuery query = request.query();
    FieldErrors errors;
    const auto list = listQuery(query, errors);
    if (!list)
        return validationFailure(errors);
    const auto body = m_store.orders(
        list->search, query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded).trimmed(),
        list->page, list->limit);
    return body ? QHttpServerResponse(*body) : databaseFailure();
}

QHttpServerResponse BackofficeServer::order(const QString& id, const QHttpServerRequest& request)
{
    const auto orderId = positiveId(id);
    const auto stored = orderId ? m_store.order(*orderId, mediaBase(request))
                                : std::optional<std::optional<QJsonObject>>(std::optional<QJsonObject>());
    if (!stored)
        return databaseFailure();
    if (!*stored)
        return message(QStringLiteral("Order not found"), Status::NotFound);
    return QHttpServerResponse(QJsonObject{{"data", **stored}});
}

QHttpServerResponse BackofficeServer::orderPdf(const QString& id, const QHttpServerRequest& request)
{
    const auto orderId = positiveId(id);
    const auto stored = orderId ? m_store.order(*orderId, mediaBase(request))
                                : std::optional<std::optional<QJsonObject>>(std::optional<QJsonObject>());
    if (!stored)
        return databaseFailure();
    if (!*stored)
        return message(QStringLiteral("Order not found"), Status::NotFound);
    const auto shop = m_store.tenant(mediaBase(request));
    if (!shop)
        return databaseFailure();
    const QByteArray pdf = m_pdf.render(**stored, *shop);
    if (pdf.isEmpty())
        return message(QStringLiteral("The invoice could not be drawn."), Status::InternalServerError);
    QHttpServerResponse response("application/pdf", pdf);
    response.setHeader("Content-Disposition", "inline; filename=\"invoice_" +
                                                  (*stored)->value("orderNumber").toString().toLatin1() +
                                                  ".pdf\"");
    return response;
}

QHttpServerResponse BackofficeServer::productPicture(const QString& file)
{
    const auto id = file.endsWith(QLatin1String(".png")) ? positiveId(file.chopped(4)) : std::nullopt;
    const auto product = id ? m_store.productPicture(*id) : std::nullopt;
    if (!product)
        return message(QStringLiteral("Not found"), Status::NotFound);
    return QHttpServerResponse("image/png", m_pictures.product(*id, product->name, product->categoryId));
}
