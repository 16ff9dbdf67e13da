#include "backoffice_store.h"

#include "catalogue_writer.h"
#include "credentials.h"
#include "zatca_qr.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace
{

const QStringList kMigrations = {
    // 1: the whole first schema.
    QStringLiteral(R"(
CREATE TABLE tenant (id INTEGER PRIMARY KEY, name TEXT NOT NULL, phone TEXT NOT NULL, email TEXT NOT NULL,
  address TEXT NOT NULL, tax_number TEXT NOT NULL, vat_number TEXT NOT NULL, cr_number TEXT NOT NULL,
  status TEXT NOT NULL, setup_completed INTEGER NOT NULL);
CREATE TABLE users (id INTEGER PRIMARY KEY, first_name TEXT NOT NULL, last_name TEXT NOT NULL,
  username TEXT NOT NULL, email TEXT NOT NULL UNIQUE COLLATE NOCASE, phone TEXT NOT NULL, role TEXT NOT NULL,
  role_id INTEGER NOT NULL, password_hash TEXT NOT NULL);
CREATE TABLE tokens (digest TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),
  expires_at INTEGER NOT NULL);
CREATE TABLE vats (id INTEGER PRIMARY KEY, title TEXT NOT NULL, percentage REAL NOT NULL);
CREATE TABLE categories (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE sub_categories (id INTEGER PRIMARY KEY, category_id INTEGER NOT NULL REFERENCES categories(id),
  name TEXT NOT NULL);
CREATE TABLE brands (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT NOT NULL, sku TEXT NOT NULL UNIQUE,
  price REAL NOT NULL CHECK (price >= 0), stock INTEGER NOT NULL CHECK (stock >= 0),
  category_id INTEGER NOT NULL REFERENCES categories(id), sub_category_id INTEGER REFERENCES sub_categories(id),
  brand_id INTEGER REFERENCES brands(id), vat_id INTEGER REFERENCES vats(id), uom TEXT NOT NULL);
CREATE INDEX products_category ON products(category_id);
CREATE TABLE payment_methods (id INTEGER PRIMARY KEY, code TEXT NOT NULL, name TEXT NOT NULL);
CREATE TABLE clients (id INTEGER PRIMARY KEY, client_code TEXT NOT NULL, name TEXT NOT NULL, phone TEXT NOT NULL,
  email TEXT, is_tax_liable INTEGER NOT NULL DEFAULT 0, vat_number TEXT, tax_number TEXT,
  is_default INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL);
CREATE TABLE orders (id INTEGER PRIMARY KEY, order_number TEXT NOT NULL UNIQUE, invoice_number TEXT NOT NULL UNIQUE,
  status TEXT NOT NULL, date TEXT NOT NULL, client_id INTEGER NOT NULL REFERENCES clients(id),
  cashier_id INTEGER REFERENCES users(id), note TEXT, terms TEXT, tax_percentage REAL NOT NULL,
  total_amount REAL NOT NULL, total_tax_amount REAL NOT NULL, total_with_tax REAL NOT NULL,
  total_discount_amount REAL NOT NULL, paid_amount REAL NOT NULL, due_amount REAL NOT NULL,
  seller_name TEXT NOT NULL, seller_vat_number TEXT NOT NULL, zatca_qr TEXT NOT NULL);
CREATE INDEX orders_client ON orders(client_id);
CREATE TABLE order_items (id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL REFERENCES orders(id),
  product_id INTEGER NOT NULL, name TEXT NOT NULL, sku TEXT NOT NULL, quantity INTEGER NOT NULL,
  unit_price REAL NOT NULL, base_price REAL NOT NULL, discount REAL NOT NULL, final_amount REAL NOT NULL,
  tax REAL NOT NULL, tax_amount REAL NOT NULL);
CREATE INDEX order_items_order ON order_items(order_id);
CREATE TABLE order_payments (id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL REFERENCES orders(id),
  payment_type_id INTEGER NOT NULL, name TEXT NOT NULL, code TEXT NOT NULL, amount REAL NOT NULL);
CREATE INDEX order_payments_order ON order_payments(order_id);
CREATE TABLE sequences (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
)"),
};

double roundMoney(double value)
{
    return std::round(value * 100.0) / 100.0;
}
QString moneyText(double value)
{
    return QString::number(value, 'f', 2);
}

QString isoUtc(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODate);
}

} // namespace

QString BackofficeStore::containsPattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

namespace
{

QJsonValue textOrNull(const QVariant& value)
{
    return value.isNull() ? QJsonValue() : QJsonValue(value.toString());
}

QJsonObject pagination(int page, int limit, qint64 total)
{
    return {{"page", page},
            {"limit", limit},
            {"total", total},
            {"totalPages", static_cast<qint64>((total + limit - 1) / limit)}};
}

// A transaction that rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db) : m_db(std::move(db)) { m_open = m_db.transaction(); }
    ~Transaction()
    {
        if (m_open)
            m_db.rollback();
    }
    bool isOpen() const { return m_open; }
    bool commit()
    {
        m_open = false;
        return m_db.commit();
    }

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

} // namespace

BackofficeStore::BackofficeStore(QString path)
    : m_path(std::move(path)), m_connection(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_catalogue(std::make_unique<CatalogueWriter>(*this))
{
}

BackofficeStore::~BackofficeStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase BackofficeStore::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

bool BackofficeStore::exec(QSqlQuery& query) const
{
    if (query.exec())
        return true;
    qWarning().noquote() << "[Backoffice] Database error:" << query.lastError().text();
    return false;
}

std::optional<QJsonArray> BackofficeStore::rows(QSqlQuery& query,
                                                const std::function<QJsonObject(const QSqlQuery&)>& row) const
{
    if (!exec(query))
        return std::nullopt;
    QJsonArray list;
    while (query.next())
        list.append(row(query));
    return list;
}

std::optional<qint64> BackofficeStore::count(QSqlQuery& query) const
{
    if (!exec(query) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

std::expected<void, QString> BackofficeStore::open()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    // The set-price command writes while the server runs.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return std::unexpected(db.lastError().text());
    QSqlQuery pragma(db);
    for (const char* statement : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON"}) {
        if (!pragma.exec(QString::fromLatin1(statement)))
            return std::unexpected(pragma.lastError().text());
    }
    if (!migrate())
        return std::unexpected(QStringLiteral("the schema could not be brought up to date"));
    return {};
}

bool BackofficeStore::migrate()
{
    QSqlDatabase db = database();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return false;
    const int version = query.value(0).toInt();
    if (version > kMigrations.size()) {
        qWarning().noquote() << "[Backoffice] The database was written by a newer version (schema" << version
                             << ")";
        return false;
    }
    for (int step = version; step < kMigrations.size(); ++step) {
        Transaction tx(db);
        for (const QString& statement : kMigrations[step].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (statement.trimmed().isEmpty())
                continue;
            QSqlQuery migration(db);
            if (!migration.exec(statement)) {
                qWarning().noquote() << "[Backoffice] Migration" << step + 1
                                     << "failed:" << migration.lastError().text();
                return false;
            }
        }
        QSqlQuery bump(db);
        if (!bump.exec(QStringLiteral("PRAGMA user_version = %1").arg(step + 1)) || !tx.commit())
            return false;
    }
    return true;
}

bool BackofficeStore::hasShop()
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM tenant"));
    return exec(query) && query.next() && query.value(0).toLongLong() > 0;
}

std::optional<qint64> BackofficeStore::authenticate(const QString& email, const QString& password)
{
    const auto stored = storedPassword(email);
    if (!stored || !*stored || !Credentials::verifyPassword(password, (*stored)->hash))
        return std::nullopt;
    return (*stored)->userId;
}

std::optional<std::optional<StoredPassword>> BackofficeStore::storedPassword(const QString& email)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT id, password_hash FROM users WHERE email = ?"));
    query.addBindValue(email.trimmed());
    if (!exec(query))
        return std::nullopt;
    if (!query.next())
        return std::optional<StoredPassword>();
    return StoredPassword{query.value(0).toLongLong(), query.value(1).toString()};
}

std::optional<QString> BackofficeStore::issueToken(qint64 userId, qint64 lifetimeSeconds,
                                                   const QDateTime& now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    QSqlQuery prune(database());
    prune.prepare(QStringLiteral("DELETE FROM tokens WHERE expires_at <= ?"));
    prune.addBindValue(nowMs);
    exec(prune);

    const QString token = Credentials::newToken();
    QSqlQuery insert(database());
    insert.prepare(QStringLiteral("INSERT INTO tokens (digest, user_id, expires_at) VALUES (?, ?, ?)"));
    insert.addBindValue(Credentials::tokenDigest(token));
    insert.addBindValue(userId);
    insert.addBindValue(nowMs + lifetimeSeconds * 1000);
    if (!exec(insert))
        return std::nullopt;
    return token;
}

TokenState BackofficeStore::checkToken(const QString& token, const QDateTime& now, qint64* userId)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT user_id, expires_at FROM tokens WHERE digest = ?"));
    query.addBindValue(Credentials::tokenDigest(token));
    if (!exec(query) || !query.next())
        return TokenState::Unknown;
    *userId = query.value(0).toLongLong();
    return query.value(1).toLongLong() <= now.toMSecsSinceEpoch() ? TokenState::Expired : TokenState::Valid;
}

void BackofficeStore::revokeToken(const QString& token)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("DELETE FROM tokens WHERE digest = ?"));
    query.addBindValue(Credentials::tokenDigest(token));
    exec(query);
}

std::optional<QJsonObject> BackofficeStore::user(qint64 id)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral(
        "SELECT id, first_name, last_name, username, email, phone, role, role_id FROM users WHERE id = ?"));
    query.addBindValue(id);
    if (!exec(query) || !query.next())
        return std::nullopt;
    return QJsonObject{{"id", query.value(0).toLongLong()},
                       {"firstName", query.value(1).toString()},
                       {"lastName", query.value(2).toString()},
                       {"username", query.value(3).toString()},
                       {"email", query.value(4).toString()},
                       {"phone", query.value(5).toString()},
                       {"image", QJsonValue()},
                       {"role", query.value(6).toString()},
                       {"roleId", query.value(7).toLongLong()}};
}

std::optional<QJsonObject> BackofficeStore::tenant(const QString& mediaBase)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT id, name, phone, email, address, tax_number, vat_number, status, "
                                 "setup_completed, cr_number FROM tenant ORDER BY id LIMIT 1"));
    if (!exec(query) || !query.next())
        return std::nullopt;
    return QJsonObject{{"id", query.value(0).toLongLong()},
                       {"name", query.value(1).toString()},
                       {"logo", QString(mediaBase + QStringLiteral("/media/logo.png"))},
                       {"phone", query.value(2).toString()},
                       {"email", query.value(3).toString()},
                       {"address", query.value(4).toString()},
                       {"taxNumber", query.value(5).toString()},
                       {"vatNumber", query.value(6).toString()},
                       {"status", query.value(7).toString()},
                       {"setupCompleted", query.value(8).toBool()},
                       {"crNumber", query.value(9).toString()}};
}

std::optional<QJsonArray> BackofficeStore::vats()
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT id, title, percentage FROM vats ORDER BY id"));
    return rows(query, [](const QSqlQuery& row) {
        return QJsonObject{{"id", row.value(0).toLongLong()},
                           {"title", row.value(1).toString()},
                           {"percentage", row.value(2).toDouble()}};
    });
}

std::optional<QByteArray> BackofficeStore::productsBody(const QString& search,
                                                        std::optional<qint64> categoryId,
                                                        const QString& mediaBase)
{
    return m_catalogue->body(search, categoryId, mediaBase);
}

std::optional<QJsonObject> BackofficeStore::categories()
{
    QSqlDatabase db = database();
    QSqlQuery subs(db);
    subs.prepare(QStringLiteral("SELECT s.id, s.name, s.category_id, "
                                "(SELECT COUNT(*) FROM products p WHERE p.sub_category_id = s.id) "
                                "FROM sub_categories s ORDER BY s.id"));
    if (!exec(subs))
        return std::nullopt;
    QMap<qint64, QJsonArray> subsByCategory;
    while (subs.next())
        subsByCategory[subs.value(2).toLongLong()].append(
            QJsonObject{{"id", subs.value(0).toLongLong()},
                        {"name", subs.value(1).toString()},
                        {"productCount", subs.value(3).toLongLong()}});

    QSqlQuery cats(db);
    cats.prepare(
        QStringLiteral("SELECT c.id, c.name, (SELECT COUNT(*) FROM products p WHERE p.category_id = c.id) "
                       "FROM categories c ORDER BY c.id"));
    if (!exec(cats))
        return std::nullopt;
    QJsonArray data;
    while (cats.next()) {
        const qint64 id = cats.value(0).toLongLong();
        data.append(QJsonObject{{"id", id},
                                {"name", cats.value(1).toString()},
                                {"productCount", cats.value(2).toLongLong()},
                                {"subCategories", subsByCategory.value(id)}});
    }

    QSqlQuery brandQuery(db);
    brandQuery.prepare(
        QStringLiteral("SELECT b.id, b.name, (SELECT COUNT(*) FROM products p WHERE p.brand_id = b.id) "
                       "FROM brands b ORDER BY b.id"));
    const auto brands = rows(brandQuery, [](const QSqlQuery& row) {
        return QJsonObject{{"id", row.value(0).toLongLong()},
                           {"name", row.value(1).toString()},
                           {"productCount", row.value(2).toLongLong()}};
    });
    if (!brands)
        return std::nullopt;
    const qint64 total = data.size();
    return QJsonObject{{"data", data}, {"brands", *brands}, {"total", total}};
}

std::optional<QJsonObject> BackofficeStore::paymentMethods()
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT id, code, name FROM payment_methods ORDER BY id"));
    const auto data = rows(query, [](const QSqlQuery& row) {
        return QJsonObject{{"id", row.value(0).toLongLong()},
                           {"code", row.value(1).toString()},
                           {"name", row.value(2).toString()}};
    });
    if (!data)
        return std::nullopt;
    return QJsonObject{{"data", *data}};
}

std::optional<ProductPictureInfo> BackofficeStore::productPicture(qint64 id)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT name, category_id FROM products WHERE id = ?"));
    query.addBindValue(id);
    if (!exec(query) || !query.next())
        return std::nullopt;
    return ProductPictureInfo{query.value(0).toString(), query.value(1).toLongLong()};
}

namespace
{

const QString kClientColumns =
    QStringLiteral("c.id, c.client_code, c.name, c.phone, c.email, c.is_tax_liable, c.vat_number, "
                   "c.tax_number, c.is_default, "
                   "(SELECT COUNT(*) FROM orders o WHERE o.client_id = c.id), "
                   "(SELECT COALESCE(SUM(o.total_with_tax), 0) FROM orders o WHERE o.client_id = c.id), "
                   "(SELECT MAX(o.date) FROM orders o WHERE o.client_id = c.id)");

QJsonObject clientFromRow(const QSqlQuery& query, bool withStats)
{
    QJsonObject client{{"id", query.value(0).toLongLong()},       {"clientCode", query.value(1).toString()},
                       {"name", query.value(2).toString()},       {"phone", query.value(3).toString()},
                       {"email", textOrNull(query.value(4))},     {"isTaxLiable", query.value(5).toBool()},
                       {"vatNumber", textOrNull(query.value(6))}, {"taxNumber", textOrNull(query.value(7))},
                       {"isDefault", query.value(8).toBool()}};
    if (withStats) {
        client.insert(QStringLiteral("orderCount"), query.value(9).toLongLong());
        client.insert(QStringLiteral("totalPurchases"), roundMoney(query.value(10).toDouble()));
        client.insert(QStringLiteral("lastVisit"), textOrNull(query.value(11)));
    }
    return client;
}

} // namespace

std::optional<QJsonObject> BackofficeStore::clients(const QString& search, bool withStats, int page,
                                                    int limit)
{
    const QString where = search.isEmpty()
                              ? QString()
                              : QStringLiteral(" WHERE c.name LIKE ? ESCAPE '\\' OR c.phone LIKE ? "
                                               "ESCAPE '\\' OR c.client_code LIKE ? ESCAPE '\\'");
    const auto bindSearch = [&](QSqlQuery& query) {
        if (!search.isEmpty())
            for (int i = 0; i < 3; ++i)
                query.addBindValue(containsPattern(search));
    };
    QSqlQuery counting(database());
    counting.prepare(QStringLiteral("SELECT COUNT(*) FROM clients c") + where);
    bindSearch(counting);
    const std::optional<qint64> total = count(counting);
    if (!total)
        return std::nullopt;

    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT ") + kClientColumns + QStringLiteral(" FROM clients c") + where +
                  QStringLiteral(" ORDER BY c.is_default DESC, c.name, c.id LIMIT ? OFFSET ?"));
    bindSearch(query);
    query.addBindValue(limit);
    query.addBindValue(static_cast<qint64>(page - 1) * limit);
    const auto data =
        rows(query, [withStats](const QSqlQuery& row) { return clientFromRow(row, withStats); });
    if (!data)
        return std::nullopt;
    return QJsonObject{{"data", *data}, {"total", *total}, {"pagination", pagination(page, limit, *total)}};
}

std::optional<QJsonObject> BackofficeStore::clientById(qint64 id)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT ") + kClientColumns +
                  QStringLiteral(" FROM clients c WHERE c.id = ?"));
    query.addBindValue(id);
    if (!exec(query) || !query.next())
        return std::nullopt;
    return clientFromRow(query, true);
}

std::optional<QJsonObject> BackofficeStore::createClient(const QString& name, const QString& phone,
                                                         const QString& email)
{
    return insertClient(name, phone, email, false);
}

std::optional<QJsonObject> BackofficeStore::insertClient(const QString& name, const QString& phone,
                                                         const QString& email, bool isDefault)
{
    Transaction tx(database());
    const auto number = nextSequence(QStringLiteral("client"));
    if (!tx.isOpen() || !number)
        return std::nullopt;
    QSqlQuery insert(database());
    insert.prepare(
        QStringLiteral("INSERT INTO clients (client_code, name, phone, email, is_default, created_at) "
                       "VALUES (?, ?, ?, ?, ?, ?)"));
    insert.addBindValue(QStringLiteral("C-%1").arg(*number, 5, 10, QLatin1Char('0')));
    insert.addBindValue(name);
    insert.addBindValue(phone);
    insert.addBindValue(email.isEmpty() ? QVariant() : QVariant(email));
    insert.addBindValue(isDefault ? 1 : 0);
    insert.addBindValue(isoUtc(QDateTime::currentDateTimeUtc()));
    if (!exec(insert))
        return std::nullopt;
    const qint64 id = insert.lastInsertId().toLongLong();
    if (!tx.commit())
        return std::nullopt;
    return clientById(id);
}

std::optional<QJsonObject> BackofficeStore::defaultClient()
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT id FROM clients WHERE is_default = 1 ORDER BY id LIMIT 1"));
    if (!exec(query))
        return std::nullopt;
    if (query.next())
        return clientById(query.value(0).toLongLong());

    // Made on first use, as the walk-in customer of shops that never set one up.
    return insertClient(QStringLiteral("عميل نقدي"), QStringLiteral(""), QString(), true);
}

std::optional<qint64> BackofficeStore::nextSequence(const QString& name)
{
    QSqlQuery bump(database());
    bump.prepare(QStringLiteral("INSERT INTO sequences (name, value) VALUES (?, 1) "
                                "ON CONFLICT(name) DO UPDATE SET value = value + 1"));
    bump.addBindValue(name);
    if (!exec(bump))
        return std::nullopt;
    QSqlQuery read(database());
    read.prepare(QStringLiteral("SELECT value FROM sequences WHERE name = ?"));
    read.addBindValue(name);
    if (!exec(read) || !read.next())
        return std::nullopt;
    return read.value(0).toLongLong();
}

std::expected<qint64, OrderRefusal> BackofficeStore::createOrder(const OrderInput& input, qint64 cashierId,
                                                                 const QDateTime& at, bool checkPrices)
{
    const auto dbFailure = std::unexpected(OrderRefusal{{}, true});
    QSqlDatabase db = database();
    Transaction tx(db);
    if (!tx.isOpen())
        return dbFailure;
    FieldErrors errors;

    QSqlQuery client(db);
    client.prepare(QStringLiteral("SELECT COUNT(*) FROM clients WHERE id = ?"));
    client.addBindValue(input.clientId);
    if (!exec(client) || !client.next())
        return dbFailure;
    if (client.value(0).toLongLong() == 0)
        errors[QStringLiteral("erpClientId")].append(
            QStringLiteral("Client %1 does not exist.").arg(input.clientId));

    struct PaymentRow {
        qint64 typeId;
        QString name;
        QString code;
        double amount;
    };
    QList<PaymentRow> payments;
    for (qsizetype i = 0; i < input.payments.size(); ++i) {
        QSqlQuery method(db);
        method.prepare(QStringLiteral("SELECT name, code FROM payment_methods WHERE id = ?"));
        method.addBindValue(input.payments[i].paymentTypeId);
        if (!exec(method))
            return dbFailure;
        if (!method.next()) {
            errors[QStringLiteral("payments.%1.paymentTypeId").arg(i)].append(
                QStringLiteral("Payment method %1 does not exist.").arg(input.payments[i].paymentTypeId));
            continue;
        }
        payments.append({input.payments[i].paymentTypeId, method.value(0).toString(),
                         method.value(1).toString(), roundMoney(input.payments[i].amount)});
    }

    struct LineRow {
        OrderLineInput input;
        QString name;
        QString sku;
        double finalAmount;
        double taxAmount;
    };
    QList<LineRow> lines;
    QMap<qint64, qint64> wanted; // per product, over all lines so far
    for (qsizetype i = 0; i < input.items.size(); ++i) {
        const OrderLineInput& line = input.items[i];
        QSqlQuery product(db);
        product.prepare(QStringLiteral("SELECT name, sku, price, stock FROM products WHERE id = ?"));
        product.addBindValue(line.productId);
        if (!exec(product))
            return dbFailure;
        if (!product.next()) {
            errors[QStringLiteral("items.%1.productId").arg(i)].append(
                QStringLiteral("Product %1 does not exist.").arg(line.productId));
            continue;
        }
        const QString name = product.value(0).toString();
        const double price = product.value(2).toDouble();
        const qint64 stock = product.value(3).toLongLong();
        if (checkPrices && std::abs(line.basePrice - price) > 0.004)
            errors[QStringLiteral("items.%1.basePrice").arg(i)].append(
                QStringLiteral("The price of %1 has changed from %2 to %3.")
                    .arg(name, moneyText(line.basePrice), moneyText(price)));
        wanted[line.productId] += line.quantity;
        if (wanted[line.productId] > stock)
            errors[QStringLiteral("items.%1.quantity").arg(i)].append(
                QStringLiteral("Only %1 of %2 in stock.").arg(stock).arg(name));
        const double lineTotal = roundMoney(line.unitPrice * static_cast<double>(line.quantity));
        // A discount beyond the line's own amount would make the invoice, its VAT and its QR negative.
        if (roundMoney(line.discount) > lineTotal)
            errors[QStringLiteral("items.%1.discount").arg(i)].append(
                QStringLiteral("The discount %1 is larger than the line total %2.")
                    .arg(moneyText(line.discount), moneyText(lineTotal)));
        const double finalAmount = roundMoney(lineTotal - line.discount);
        lines.append({line, name, product.value(1).toString(), finalAmount,
                      roundMoney(finalAmount * input.taxPercentage / 100.0)});
    }
    if (!errors.isEmpty())
        return std::unexpected(OrderRefusal{errors, false});

    double totalAmount = 0.0;
    double totalDiscount = 0.0;
    for (const LineRow& line : lines) {
        totalAmount += line.finalAmount;
        totalDiscount += line.input.discount;
    }
    totalAmount = roundMoney(totalAmount);
    const double totalTax = roundMoney(totalAmount * input.taxPercentage / 100.0);
    const double totalWithTax = roundMoney(totalAmount + totalTax);
    double paid = 0.0;
    for (const PaymentRow& payment : payments)
        paid += payment.amount;
    paid = roundMoney(paid);
    const double due = std::max(0.0, roundMoney(totalWithTax - paid));

    QSqlQuery seller(db);
    seller.prepare(QStringLiteral("SELECT name, vat_number FROM tenant ORDER BY id LIMIT 1"));
    if (!exec(seller) || !seller.next())
        return dbFailure;
    const QString sellerName = seller.value(0).toString();
    const QString sellerVat = seller.value(1).toString();

    const auto orderSeq = nextSequence(QStringLiteral("order"));
    const auto invoiceSeq = nextSequence(QStringLiteral("invoice"));
    if (!orderSeq || !invoiceSeq)
        return dbFailure;
    const QString date = isoUtc(at);
    const QString qr =
        ZatcaQr::encode({sellerName, sellerVat, date, moneyText(totalWithTax), moneyText(totalTax)});

    QSqlQuery order(db);
    order.prepare(QStringLiteral(
        "INSERT INTO orders (order_number, invoice_number, status, date, client_id, cashier_id, note, terms, "
        "tax_percentage, total_amount, total_tax_amount, total_with_tax, total_discount_amount, paid_amount, "
        "due_amount, seller_name, seller_vat_number, zatca_qr) "
        "VALUES (?, ?, 'completed', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    order.addBindValue(QStringLiteral("ORD-%1").arg(*orderSeq, 6, 10, QLatin1Char('0')));
    order.addBindValue(
        QStringLiteral("INV-%1-%2").arg(at.toUTC().date().year()).arg(*invoiceSeq, 6, 10, QLatin1Char('0')));
    order.addBindValue(date);
    order.addBindValue(input.clientId);
    order.addBindValue(cashierId > 0 ? QVariant(cashierId) : QVariant());
    order.addBindValue(input.note.isNull() ? QVariant() : QVariant(input.note));
    order.addBindValue(input.terms.isNull() ? QVariant() : QVariant(input.terms));
    order.addBindValue(input.taxPercentage);
    order.addBindValue(totalAmount);
    order.addBindValue(totalTax);
    order.addBindValue(totalWithTax);
    order.addBindValue(roundMoney(totalDiscount));
    order.addBindValue(paid);
    order.addBindValue(due);
    order.addBindValue(sellerName);
    order.addBindValue(sellerVat);
    order.addBindValue(qr);
    if (!exec(order))
        return dbFailure;
    const qint64 orderId = order.lastInsertId().toLongLong();

    for (const LineRow& line : lines) {
        QSqlQuery item(db);
        item.prepare(
            QStringLiteral("INSERT INTO order_items (order_id, product_id, name, sku, quantity, unit_price, "
                           "base_price, discount, "
                           "final_amount, tax, tax_amount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant& value :
             {QVariant(orderId), QVariant(line.input.productId), QVariant(line.name), QVariant(line.sku),
              QVariant(line.input.quantity), QVariant(line.input.unitPrice), QVariant(line.input.basePrice),
              QVariant(line.input.discount), QVariant(line.finalAmount), QVariant(input.taxPercentage),
              QVariant(line.taxAmount)})
            item.addBindValue(value);
        QSqlQuery stock(db);
        stock.prepare(QStringLiteral("UPDATE products SET stock = stock - ? WHERE id = ?"));
        stock.addBindValue(line.input.quantity);
        stock.addBindValue(line.input.productId);
        if (!exec(item) || !exec(stock))
            return dbFailure;
    }
    for (const PaymentRow& payment : payments) {
        QSqlQuery row(db);
        row.prepare(QStringLiteral("INSERT INTO order_payments (order_id, payment_type_id, name, code, "
                                   "amount) VALUES (?, ?, ?, ?, ?)"));
        for (const QVariant& value : {QVariant(orderId), QVariant(payment.typeId), QVariant(payment.name),
                                      QVariant(payment.code), QVariant(payment.amount)})
            row.addBindValue(value);
        if (!exec(row))
            return dbFailure;
    }
    if (!tx.commit())
        return dbFailure;
    QList<qint64> changed;
    for (const LineRow& line : lines)
        changed.append(line.input.productId);
    m_catalogue->productsChanged(changed);
    return orderId;
}

namespace
{

QJsonValue orderClient(const QSqlQuery& query, int first)
{
    if (query.value(first).isNull())
        return QJsonValue();
    return QJsonObject{{"id", query.value(first).toLongLong()},
                       {"clientCode", query.value(first + 1).toString()},
                       {"name", query.value(first + 2).toString()},
                       {"phone", query.value(first + 3).toString()}};
}

} // namespace

std::optional<QJsonObject> BackofficeStore::orders(const QString& search, const QString& status, int page,
                                                   int limit)
{
    QString where = QStringLiteral(" WHERE 1 = 1");
    if (!search.isEmpty())
        where +=
            QStringLiteral(" AND (o.order_number LIKE ? ESCAPE '\\' OR o.invoice_number LIKE ? ESCAPE '\\' "
                           "OR c.name LIKE ? ESCAPE '\\' OR c.phone LIKE ? ESCAPE '\\')");
    if (!status.isEmpty())
        where += QStringLiteral(" AND o.status = ?");
    const auto bindFilters = [&](QSqlQuery& query) {
        if (!search.isEmpty())
            for (int i = 0; i < 4; ++i)
                query.addBindValue(containsPattern(search));
        if (!status.isEmpty())
            query.addBindValue(status);
    };
    const QString from = QStringLiteral(" FROM orders o LEFT JOIN clients c ON c.id = o.client_id");

    QSqlQuery counting(database());
    counting.prepare(QStringLiteral("SELECT COUNT(*)") + from + where);
    bindFilters(counting);
    const std::optional<qint64> total = count(counting);
    if (!total)
        return std::nullopt;

    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT o.id, o.order_number, o.date, o.total_with_tax, o.total_amount, "
                                 "o.total_tax_amount, o.total_discount_amount, o.paid_amount, o.due_amount, "
                                 "o.status, (SELECT GROUP_CONCAT(p.code, ', ') FROM order_payments p "
                                 "WHERE p.order_id = o.id), c.id, c.client_code, c.name, c.phone") +
                  from + where + QStringLiteral(" ORDER BY o.date DESC, o.id DESC LIMIT ? OFFSET ?"));
    bindFilters(query);
    query.addBindValue(limit);
    query.addBindValue(static_cast<qint64>(page - 1) * limit);
    const auto data = rows(query, [](const QSqlQuery& row) {
        return QJsonObject{{"id", QString::number(row.value(0).toLongLong())},
                           {"orderNumber", row.value(1).toString()},
                           {"date", row.value(2).toString()},
                           {"totalAmount", row.value(3).toDouble()},
                           {"subtotal", row.value(4).toDouble()},
                           {"tax", row.value(5).toDouble()},
                           {"discount", row.value(6).toDouble()},
                           {"paidAmount", row.value(7).toDouble()},
                           {"dueAmount", row.value(8).toDouble()},
                           {"status", row.value(9).toString()},
                           {"paymentMethod", row.value(10).toString()},
                           {"client", orderClient(row, 11)}};
    });
    if (!data)
        return std::nullopt;
    return QJsonObject{{"data", *data}, {"pagination", pagination(page, limit, *total)}};
}

std::optional<std::optional<QJsonObject>> BackofficeStore::order(qint64 id, const QString& mediaBase)
{
    QSqlDatabase db = database();
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT o.id, o.order_number, o.invoice_number, o.status, o.date, o.note, o.terms, o.total_amount, "
        "o.total_with_tax, o.total_tax_amount, o.total_discount_amount, o.paid_amount, o.due_amount, "
        "o.seller_name, o.seller_vat_number, o.zatca_qr, u.id, u.first_name || ' ' || u.last_name, "
        "u.username, "
        "c.id, c.client_code, c.name, c.phone FROM orders o LEFT JOIN clients c ON c.id = o.client_id "
        "LEFT JOIN users u ON u.id = o.cashier_id WHERE o.id = ?"));
    query.addBindValue(id);
    if (!exec(query))
        return std::nullopt;
    if (!query.next())
        return std::optional<QJsonObject>();

    QSqlQuery items(db);
    items.prepare(
        QStringLiteral("SELECT id, product_id, name, sku, quantity, unit_price, discount, final_amount, "
                       "tax, tax_amount FROM order_items WHERE order_id = ? ORDER BY id"));
    items.addBindValue(id);
    QSqlQuery payments(db);
    payments.prepare(QStringLiteral(
        "SELECT payment_type_id, name, amount FROM order_payments WHERE order_id = ? ORDER BY id"));
    payments.addBindValue(id);
    const auto company = tenant(mediaBase);
    if (!exec(items) || !exec(payments) || !company)
        return std::nullopt;
    QJsonArray itemList;
    while (items.next())
        itemList.append(QJsonObject{{"id", items.value(0).toLongLong()},
                                    {"productId", items.value(1).toLongLong()},
                                    {"name", items.value(2).toString()},
                                    {"sku", items.value(3).toString()},
                                    {"quantity", items.value(4).toLongLong()},
                                    {"unitPrice", items.value(5).toDouble()},
                                    {"discount", items.value(6).toDouble()},
                                    {"finalAmount", items.value(7).toDouble()},
                                    {"tax", items.value(8).toDouble()},
                                    {"taxAmount", items.value(9).toDouble()}});
    QJsonArray paymentList;
    while (payments.next())
        paymentList.append(QJsonObject{{"paymentTypeId", payments.value(0).toLongLong()},
                                       {"name", payments.value(1).toString()},
                                       {"amount", payments.value(2).toDouble()}});

    const QString qr = query.value(15).toString();
    const QJsonObject zatca{{"qrCode", qr},
                            {"sellerName", query.value(13).toString()},
                            {"vatNumber", query.value(14).toString()},
                            {"timestamp", query.value(4).toString()},
                            {"totalWithVat", moneyText(query.value(8).toDouble())},
                            {"vatAmount", moneyText(query.value(9).toDouble())},
                            {"invoiceType", QStringLiteral("simplified")},
                            {"status", QStringLiteral("generated")}};
    QJsonObject cashier;
    if (!query.value(16).isNull())
        cashier = QJsonObject{{"id", query.value(16).toLongLong()},
                              {"name", query.value(17).toString()},
                              {"username", query.value(18).toString()}};
    return std::optional<QJsonObject>(
        QJsonObject{{"id", QString::number(query.value(0).toLongLong())},
                    {"orderNumber", query.value(1).toString()},
                    {"invoiceNumber", query.value(2).toString()},
                    {"orderStatus", query.value(3).toString()},
                    {"date", query.value(4).toString()},
                    {"note", textOrNull(query.value(5))},
                    {"termsAndConditions", textOrNull(query.value(6))},
                    {"totalAmount", query.value(7).toDouble()},
                    {"totalWithTax", query.value(8).toDouble()},
                    {"totalTaxAmount", query.value(9).toDouble()},
                    {"totalDiscountAmount", query.value(10).toDouble()},
                    {"paidAmount", query.value(11).toDouble()},
                    {"dueAmount", query.value(12).toDouble()},
                    {"items", itemList},
                    {"payments", paymentList},
                    {"erpClient", orderClient(query, 19)},
                    {"cashier", cashier.isEmpty() ? QJsonValue() : QJsonValue(cashier)},
                    {"company", QJsonObject{{"name", company->value("name")},
                                            {"logo", company->value("logo")},
                                            {"vatNumber", company->value("vatNumber")},
                                            {"crNumber", company->value("crNumber")},
                                            {"phone", company->value("phone")},
                                            {"email", company->value("email")},
                                            {"address", company->value("address")}}},
                    {"zatcaQrCode", qr},
                    {"zatca", zatca}});
}

std::expected<bool, QString> BackofficeStore::setPrice(const QString& sku, double price)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE products SET price = ? WHERE sku = ?"));
    query.addBindValue(price);
    query.addBindValue(sku);
    if (!query.exec())
        return std::unexpected(query.lastError().text());
    m_catalogue->invalidate();
    return query.numRowsAffected() > 0;
}
