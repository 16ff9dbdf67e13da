#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class CatalogueWriter;
class QSqlQuery;

// Validation messages by request member ("items.0.basePrice"), the shape of a 422 answer.
using FieldErrors = QMap<QString, QStringList>;

struct OrderLineInput {
    qint64 productId = 0;
    qint64 quantity = 0;
    double unitPrice = 0.0;
    double basePrice = 0.0;
    double discount = 0.0;
};

struct OrderPaymentInput {
    qint64 paymentTypeId = 0;
    double amount = 0.0;
};

struct OrderInput {
    qint64 clientId = 0;
    QList<OrderLineInput> items;
    QList<OrderPaymentInput> payments;
    QString note;
    QString terms;
    double taxPercentage = 0.0;
};

// Why an order was not stored: the request's fault (field errors) or the database's.
struct OrderRefusal {
    FieldErrors errors;
    bool databaseFailure = false;
};

enum class TokenState { Valid, Expired, Unknown };

struct StoredPassword {
    qint64 userId = 0;
    QString hash;
};

struct ProductPictureInfo {
    QString name;
    qint64 categoryId = 0;
};

// The back office's SQLite database: schema, accounts, catalogue, clients and
// orders. Every statement binds its values; no outside text reaches SQL text.
// Read operations answer the wire records as JSON; an absent value means the
// database failed (already logged).
class BackofficeStore
{
public:
    explicit BackofficeStore(QString path);
    ~BackofficeStore();
    BackofficeStore(const BackofficeStore&) = delete;
    BackofficeStore& operator=(const BackofficeStore&) = delete;

    // Opens (creating when needed) and brings the schema up to date; else why not.
    std::expected<void, QString> open();
    QSqlDatabase database() const;
    bool hasShop();

    std::optional<qint64> authenticate(const QString& email, const QString& password);
    // The account's password hash; absent inner value: no such account.
    std::optional<std::optional<StoredPassword>> storedPassword(const QString& email);
    std::optional<QString> issueToken(qint64 userId, qint64 lifetimeSeconds, const QDateTime& now);
    TokenState checkToken(const QString& token, const QDateTime& now, qint64* userId);
    void revokeToken(const QString& token);

    std::optional<QJsonObject> user(qint64 id);
    std::optional<QJsonObject> tenant(const QString& mediaBase);
    std::optional<QJsonArray> vats();

    // The whole "/pos/products" body.
    std::optional<QByteArray> productsBody(const QString& search, std::optional<qint64> categoryId,
                                           const QString& mediaBase);
    std::optional<QJsonObject> categories();
    std::optional<QJsonObject> paymentMethods();
    std::optional<ProductPictureInfo> productPicture(qint64 id);

    std::optional<QJsonObject> clients(const QString& search, bool withStats, int page, int limit);
    std::optional<QJsonObject> createClient(const QString& name, const QString& phone, const QString& email);
    std::optional<QJsonObject> defaultClient();

    std::expected<qint64, OrderRefusal> createOrder(const OrderInput& input, qint64 cashierId,
                                                    const QDateTime& at, bool checkPrices = true);
    std::optional<QJsonObject> orders(const QString& search, const QString& status, int page, int limit);
    // Absent inner value: no such order.
    std::optional<std::optional<QJsonObject>> order(qint64 id, const QString& mediaBase);

    // Changes a product's price by SKU; false when no product has that SKU.
    std::expected<bool, QString> setPrice(const QString& sku, double price);

    bool exec(QSqlQuery& query) const;
    // Runs the query and makes one JSON object of each row; absent when the database failed.
    std::optional<QJsonArray> rows(QSqlQuery& query,
                                   const std::function<QJsonObject(const QSqlQuery&)>& row) const;
    // Runs a "SELECT COUNT(*)" query; absent when the database failed.
    std::optional<qint64> count(QSqlQuery& query) const;
    // LIKE pattern matching the text anywhere; its own wildcards are escaped with '\'.
    static QString containsPattern(const QString& text);

private:
    bool migrate();
    std::optional<qint64> nextSequence(const QString& name);
    std::optional<QJsonObject> insertClient(const QString& name, const QString& phone, const QString& email,
                                            bool isDefault);
    std::optional<QJsonObject> clientById(qint64 id);

    QString m_path;
    QString m_connection;
    std::unique_ptr<CatalogueWriter> m_catalogue;
};
