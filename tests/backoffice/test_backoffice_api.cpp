// The demo back office over raw HTTP: refusals, order checks, e-invoice QR text,
// invoice PDF, token lifetime and persistence.
#include "backoffice_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTest>

namespace
{

struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    bool isJsonObject() const { return QJsonDocument::fromJson(body).isObject(); }
};

// The first message of the "errors" member, under its field name.
QString firstErrorField(const QJsonObject& body)
{
    const QJsonObject errors = body.value("errors").toObject();
    return errors.isEmpty() ? QString() : errors.begin().key();
}

} // namespace

class TestBackofficeApi : public QObject
{
    Q_OBJECT

private:
    Answer send(const QByteArray& method, const QString& path, const QByteArray& body = {},
                const QString& token = QString(), const QUrl& base = QUrl())
    {
        const QUrl root = base.isEmpty() ? m_server.apiBase() : base;
        QNetworkRequest request(QUrl(root.toString() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Accept", "application/json");
        if (!token.isNull())
            request.setRawHeader("Authorization", " Bearer " + token.toLatin1());
        QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(20000);
        Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                      reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()};
        reply->deleteLater();
        return answer;
    }

    QString login(const QUrl& base = QUrl())
    {
        const Answer answer =
            send("POST", "/pos-auth/login",
                 R"({"email":"cashier@alrayhan.example","password":"rayhan-demo-2026"})", QString(), base);
        return answer.json().value("token").toString();
    }

    QJsonObject product(int index)
    {
        return send("GET", "/pos/products", {}, m_token).json().value("data").toArray().at(index).toObject();
    }

    static QByteArray orderBody(const QJsonObject& product, int quantity, double basePrice, double tax = 15.0)
    {
        const QJsonObject item{
            {"productId", product.value("id")}, {"quantity", quantity}, {"unitPrice", product.value("price")},
            {"basePrice", basePrice},           {"discount", 0.0},      {"tax", 0.0}};
        return QJsonDocument(
                   QJsonObject{{"erpClientId", 2},
                               {"items", QJsonArray{item}},
                               {"payments", QJsonArray{QJsonObject{{"paymentTypeId", 1}, {"amount", 100.0}}}},
                               {"note", QJsonValue()},
                               {"termsAndConditions", QJsonValue()},
                               {"tax", tax}})
            .toJson(QJsonDocument::Compact);
    }

    BackofficeProcess m_server;
    QNetworkAccessManager m_network;
    QString m_token;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(BackofficeProcess::executable()));
        m_token = login();
        QVERIFY(!m_token.isEmpty());
    }

    void loginAnswersSessionShopAndRates()
    {
        const Answer answer = send("POST", "/pos-auth/login",
                                   R"({"email":" cashier@alrayhan.example ","password":"rayhan-demo-2026"})");
        QCOMPARE(answer.status, 200);
        const QJsonObject body = answer.json();
        QCOMPARE(body.value("token").toString().size(), 43); // 256 bits, base64url
        QVERIFY(body.value("token").toString() != m_token);
        QCOMPARE(body.value("user").toObject().value("role").toString(), QStringLiteral("cashier"));
        const QJsonObject tenant = body.value("tenant").toObject();
        QCOMPARE(tenant.value("vatNumber").toString().size(), 15);
        QVERIFY(tenant.value("setupCompleted").toBool());
        QList<double> rates;
        for (const QJsonValue& vat : body.value("vats").toArray())
            rates.append(vat.toObject().value("percentage").toDouble());
        QCOMPARE(rates, (QList<double>{15.0, 0.0, 5.0}));

        // The logo is served, without a token, by the same server.
        const QUrl logo(tenant.value("logo").toString());
        QNetworkReply* reply = m_network.get(QNetworkRequest(logo));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(reply->readAll().startsWith("\x89PNG"));
        reply->deleteLater();
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("messageOrField"); // start of "message", or the first "errors" field

        const QByteArray goodLine = R"({"productId":1,"quantity":1,"unitPrice":9.5,"basePrice":9.5})";
        const auto order = [](const QByteArray& line) {
            return QByteArray(
                QByteArray(R"({"erpClientId":2,"items":[)") + line +
                R"(],"payments":[{"paymentTypeId":1,"amount":10}],"note":null,"termsAndConditions":null,"tax":15})");
        };
        QTest::newRow("malformed JSON")
            << QByteArray("POST") << "/pos/orders" << QByteArray(R"({"erpClientId":)") << true << 400
            << "Malformed JSON:";
        QTest::newRow("array body") << QByteArray("POST") << "/pos/orders" << QByteArray("[1,2]") << true
                                    << 400 << "The request body must be a JSON object.";
        QTest::newRow("quantity as text")
            << QByteArray("POST") << "/pos/orders"
            << order(R"({"productId":1,"quantity":"2","unitPrice":9.5,"basePrice":9.5})") << true << 422
            << "items.0.quantity";
        QTest::newRow("negative quantity")
            << QByteArray("POST") << "/pos/orders"
            << order(R"({"productId":1,"quantity":-3,"unitPrice":9.5,"basePrice":9.5})") << true << 422
            << "items.0.quantity";
        QTest::newRow("fractional quantity")
            << QByteArray("POST") << "/pos/orders"
            << order(R"({"productId":1,"quantity":1.5,"unitPrice":9.5,"basePrice":9.5})") << true << 422
            << "items.0.quantity";
        QTest::newRow("negative price")
            << QByteArray("POST") << "/pos/orders"
            << order(R"({"productId":1,"quantity":1,"unitPrice":-9.5,"basePrice":9.5})") << true << 422
            << "items.0.unitPrice";
        // A discount beyond the line total made the invoice, its VAT and its QR negative.
        QTest::newRow("discount beyond the line total")
            << QByteArray("POST") << "/pos/orders"
            << order(R"({"productId":1,"quantity":2,"unitPrice":9.5,"basePrice":9.5,"discount":19.01})")
            << true << 422 << "items.0.discount";
        // SQLite refuses LIKE patterns over 50,000 bytes: these answered 500.
        const QString longSearch = QStringLiteral("?search=") + QString(60000, QLatin1Char('a'));
        QTest::newRow("long product search")
            << QByteArray("GET") << "/pos/products" + longSearch << QByteArray() << true << 422 << "search";
        QTest::newRow("long client search")
            << QByteArray("GET") << "/pos/clients" + longSearch + "&page=1&limit=10" << QByteArray() << true
            << 422 << "search";
        QTest::newRow("long order search")
            << QByteArray("GET") << "/pos/orders" + longSearch << QByteArray() << true << 422 << "search";
        QTest::newRow("unknown product")
            << QByteArray("POST") << "/pos/orders"
            << order(
                   QByteArray(goodLine + R"(,{"productId":999999,"quantity":1,"unitPrice":1,"basePrice":1})"))
            << true << 422 << "items.1.productId";
        QTest::newRow("more than in stock")
            << QByteArray("POST") << "/pos/orders"
            << order(R"({"productId":1,"quantity":100000,"unitPrice":9.5,"basePrice":9.5})") << true << 422
            << "items.0.quantity";
        QTest::newRow("no items") << QByteArray("POST") << "/pos/orders"
                                  << QByteArray(R"({"erpClientId":2,"items":[],"payments":[],"tax":15})")
                                  << true << 422 << "items";
        QTest::newRow("unknown client")
            << QByteArray("POST") << "/pos/orders"
            << order(goodLine).replace("\"erpClientId\":2", "\"erpClientId\":987654") << true << 422
            << "erpClientId";
        QTest::newRow("client without name")
            << QByteArray("POST") << "/pos/clients"
            << QByteArray(R"({"name":" ","phone":"0550000000","email":null})") << true << 422 << "name";
        QTest::newRow("page 0") << QByteArray("GET") << "/pos/orders?page=0&limit=10" << QByteArray() << true
                                << 422 << "page";
        QTest::newRow("no token") << QByteArray("GET") << "/pos/products" << QByteArray() << false << 401
                                  << "Unauthenticated.";
        QTest::newRow("unknown route")
            << QByteArray("GET") << "/pos/unknown" << QByteArray() << true << 404 << "Not found";
        QTest::newRow("wrong method")
            << QByteArray("DELETE") << "/pos/orders" << QByteArray() << true << 404 << "Not found";
        QTest::newRow("unknown order")
            << QByteArray("GET") << "/pos/orders/999999" << QByteArray() << true << 404 << "Order not found";
        QTest::newRow("order id not a number")
            << QByteArray("GET") << "/pos/orders/abc" << QByteArray() << true << 404 << "Order not found";
        QTest::newRow("wrong password")
            << QByteArray("POST") << "/pos-auth/login"
            << QByteArray(R"({"email":"cashier@alrayhan.example","password":"x"})") << false << 401
            << "Invalid email or password.";
        QTest::newRow("password as number")
            << QByteArray("POST") << "/pos-auth/login"
            << QByteArray(R"({"email":"cashier@alrayhan.example","password":1})") << false << 422
            << "password";
    }

    void refusals()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, withToken);
        QFETCH(int, status);
        QFETCH(QString, messageOrField);

        const int stockBefore = product(0).value("stock").toInt();
        const Answer answer = send(method, path, body, withToken ? m_token : QString());
        QCOMPARE(answer.status, status);
        QVERIFY2(answer.isJsonObject(), answer.body.constData());
        const QJsonObject json = answer.json();
        if (status == 422) {
            QCOMPARE(firstErrorField(json), messageOrField);
            QVERIFY(!json.value("errors")
                         .toObject()
                         .value(messageOrField)
                         .toArray()
                         .first()
                         .toString()
                         .isEmpty());
        } else {
            QVERIFY2(json.value("message").toString().startsWith(messageOrField), answer.body.constData());
        }
        // A refused order leaves nothing behind.
        QCOMPARE(product(0).value("stock").toInt(), stockBefore);
    }

    void unknownTokenIsRefused()
    {
        const Answer answer = send("GET", "/pos/categories", {}, QStringLiteral("not-a-token"));
        QCOMPARE(answer.status, 401);
        QCOMPARE(answer.json().value("message").toString(), QStringLiteral("Invalid token."));
    }

    void oversizedBodies_data()
    {
        QTest::addColumn<qsizetype>("noteBytes");
        QTest::addColumn<int>("status");
        // Under the cap: read whole and judged on its members (the note is fine,
        // the rest missing).
        QTest::newRow("just under the cap") << qsizetype(1000 * 1000) << 422;
        QTest::newRow("over the cap") << qsizetype(2 * 1024 * 1024) << 413;
        // Far over: cut off while it arrives; the client sees 413 or a closed connection.
        QTest::newRow("far over the cap") << qsizetype(64 * 1024 * 1024) << 413;
    }

    void oversizedBodies()
    {
        QFETCH(qsizetype, noteBytes);
        QFETCH(int, status);
        const QByteArray body = "{\"note\":\"" + QByteArray(noteBytes, 'x') + "\"}";
        const Answer answer = send("POST", "/pos/orders", body, m_token);
        if (noteBytes > 8 * 1024 * 1024)
            QVERIFY2(answer.status == 413 || answer.status == 0, QByteArray::number(answer.status));
        else
            QCOMPARE(answer.status, status);
        if (answer.status != 0)
            QVERIFY(answer.isJsonObject());
        // The server carries on.
        QCOMPARE(send("GET", "/pos/payment-methods", {}, m_token).status, 200);
    }

    void orderComputesTotalsSequencesAndStock()
    {
        const QJsonObject first = product(0);
        const double price = first.value("price").toDouble();
        const int stock = first.value("stock").toInt();

        const Answer one = send("POST", "/pos/orders", orderBody(first, 3, price), m_token);
        QCOMPARE(one.status, 201);
        const Answer two = send("POST", "/pos/orders", orderBody(first, 1, price), m_token);
        QCOMPARE(two.status, 201);
        const QJsonObject order = one.json().value("data").toObject();
        const QJsonObject next = two.json().value("data").toObject();

        const double subtotal = price * 3;
        QCOMPARE(order.value("totalAmount").toDouble(), subtotal);
        QCOMPARE(order.value("totalTaxAmount").toDouble(), std::round(subtotal * 15.0) / 100.0);
        QCOMPARE(order.value("totalWithTax").toDouble(),
                 std::round((subtotal + order.value("totalTaxAmount").toDouble()) * 100.0) / 100.0);
        QCOMPARE(order.value("items").toArray().first().toObject().value("finalAmount").toDouble(), subtotal);
        QCOMPARE(order.value("erpClient").toObject().value("id").toInt(), 2);
        QCOMPARE(order.value("payments").toArray().size(), 1);
        QVERIFY(order.value("zatca").toObject().value("vatAmount").isString());
        QVERIFY(order.value("zatca").toObject().value("totalWithVat").isString());

        // Sequences: the next order takes the next numbers.
        const auto serial = [](const QJsonObject& o, const char* key) {
            return o.value(key).toString().section(QLatin1Char('-'), -1).toInt();
        };
        QCOMPARE(serial(next, "orderNumber"), serial(order, "orderNumber") + 1);
        QCOMPARE(serial(next, "invoiceNumber"), serial(order, "invoiceNumber") + 1);
        QCOMPARE(product(0).value("stock").toInt(), stock - 4);

        // The stored order reads back the same.
        const Answer fetched = send("GET", "/pos/orders/" + order.value("id").toString(), {}, m_token);
        QCOMPARE(fetched.status, 200);
        QCOMPARE(fetched.json().value("data").toObject(), order);
    }

    void priceCheck_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("status");
        QTest::newRow("unchanged") << 0.0 << 201;
        QTest::newRow("within 0.004") << 0.003 << 201;
        QTest::newRow("over 0.004") << 0.005 << 422;
        QTest::newRow("old price") << -1.25 << 422;
    }

    void priceCheck()
    {
        QFETCH(double, offset);
        QFETCH(int, status);
        const QJsonObject item = product(1);
        const QJsonObject body =
            QJsonDocument::fromJson(orderBody(item, 1, item.value("price").toDouble() + offset)).object();
        // The checked line is the second one: the answer must name it.
        QJsonArray items{body.value("items").toArray().first(), body.value("items").toArray().first()};
        QJsonObject first = items[0].toObject();
        first.insert("basePrice", item.value("price"));
        items[0] = first;
        QJsonObject request = body;
        request.insert("items", items);

        const Answer answer = send("POST", "/pos/orders", QJsonDocument(request).toJson(), m_token);
        QCOMPARE(answer.status, status);
        if (status == 422) {
            QCOMPARE(firstErrorField(answer.json()), QStringLiteral("items.1.basePrice"));
            QVERIFY(answer.json()
                        .value("errors")
                        .toObject()
                        .value("items.1.basePrice")
                        .toArray()
                        .first()
                        .toString()
                        .contains(item.value("name").toString()));
        }
    }

    void priceChangedWhileRunningIsRefusedUntilRebased()
    {
        const QJsonObject item = product(2);
        const double oldPrice = item.value("price").toDouble();
        QCOMPARE(m_server.runCommand({"set-price", "--db", m_server.databasePath(),
                                      item.value("sku").toString(), QString::number(oldPrice + 0.5, 'f', 2)}),
                 0);

        const Answer refused = send("POST", "/pos/orders", orderBody(item, 1, oldPrice), m_token);
        QCOMPARE(refused.status, 422);
        QCOMPARE(firstErrorField(refused.json()), QStringLiteral("items.0.basePrice"));

        // The catalogue shows the new price at once; sent with it, the order passes.
        const QJsonObject refreshed = product(2);
        QCOMPARE(refreshed.value("price").toDouble(), oldPrice + 0.5);
        QCOMPARE(send("POST", "/pos/orders", orderBody(refreshed, 1, oldPrice + 0.5), m_token).status, 201);

        QCOMPARE(m_server.runCommand({"set-price", "--db", m_server.databasePath(), "0000000000000", "1"}),
                 1);
    }

    void zatcaQrDecodesToTheOrder()
    {
        const QJsonObject item = product(0);
        const Answer created =
            send("POST", "/pos/orders", orderBody(item, 2, item.value("price").toDouble()), m_token);
        QCOMPARE(created.status, 201);
        const QJsonObject order = created.json().value("data").toObject();
        const QJsonObject zatca = order.value("zatca").toObject();
        QCOMPARE(zatca.value("qrCode").toString(), order.value("zatcaQrCode").toString());

        const QByteArray tlv = QByteArray::fromBase64(order.value("zatcaQrCode").toString().toLatin1());
        QMap<int, QByteArray> fields;
        for (qsizetype at = 0; at + 2 <= tlv.size();) {
            const int tag = static_cast<unsigned char>(tlv[at]);
            const int length = static_cast<unsigned char>(tlv[at + 1]);
            QVERIFY(at + 2 + length <= tlv.size());
            fields.insert(tag, tlv.mid(at + 2, length));
            at += 2 + length;
        }
        QCOMPARE(fields.keys(), (QList<int>{1, 2, 3, 4, 5}));
        const QString seller = QStringLiteral("أسواق الريحان");
        QCOMPARE(fields[1], seller.toUtf8()); // its length byte counts UTF-8 bytes, not letters
        QCOMPARE(fields[1].size(), 25);
        QVERIFY(seller.size() != 25);
        QCOMPARE(fields[2], QByteArray("310123456700003"));
        QCOMPARE(QDateTime::fromString(QString::fromUtf8(fields[3]), Qt::ISODate),
                 QDateTime::fromString(order.value("date").toString(), Qt::ISODate));
        QCOMPARE(fields[4], QByteArray::number(order.value("totalWithTax").toDouble(), 'f', 2));
        QCOMPARE(fields[5], QByteArray::number(order.value("totalTaxAmount").toDouble(), 'f', 2));
        QCOMPARE(zatca.value("totalWithVat").toString().toUtf8(), fields[4]);
        QCOMPARE(zatca.value("vatAmount").toString().toUtf8(), fields[5]);
        QCOMPARE(zatca.value("sellerName").toString(), seller);
    }

    void orderListPagesNewestFirstAndSearches()
    {
        const QJsonObject first = send("GET", "/pos/orders?page=1&limit=10", {}, m_token).json();
        const QJsonObject pagination = first.value("pagination").toObject();
        const int total = pagination.value("total").toInt();
        const int pages = pagination.value("totalPages").toInt();
        QVERIFY(total > 30); // the seeded history spans several pages
        QCOMPARE(pages, (total + 9) / 10);
        const QJsonArray pageOne = first.value("data").toArray();
        const QJsonArray last =
            send("GET", QStringLiteral("/pos/orders?page=%1&limit=10").arg(pages), {}, m_token)
                .json()
                .value("data")
                .toArray();
        QCOMPARE(last.size(), total - 10 * (pages - 1));
        QCOMPARE(send("GET", QStringLiteral("/pos/orders?page=%1&limit=10").arg(pages + 1), {}, m_token)
                     .json()
                     .value("data")
                     .toArray()
                     .size(),
                 0);
        // Newest first, across the page boundary too.
        const QJsonArray pageTwo =
            send("GET", "/pos/orders?page=2&limit=10", {}, m_token).json().value("data").toArray();
        QDateTime previous =
            QDateTime::fromString(pageOne.first().toObject().value("date").toString(), Qt::ISODate);
        for (const QJsonValue& row : pageOne + pageTwo) {
            const QDateTime date =
                QDateTime::fromString(row.toObject().value("date").toString(), Qt::ISODate);
            QVERIFY(date <= previous);
            previous = date;
        }

        const QJsonObject sample = pageTwo.first().toObject();
        const QJsonArray byNumber =
            send("GET", "/pos/orders?page=1&limit=10&search=" + sample.value("orderNumber").toString(), {},
                 m_token)
                .json()
                .value("data")
                .toArray();
        QCOMPARE(byNumber.size(), 1);
        QCOMPARE(byNumber.first().toObject().value("id"), sample.value("id"));
        const QString phone = QStringLiteral("0551234507");
        const QJsonArray byPhone = send("GET", "/pos/orders?page=1&limit=100&search=" + phone, {}, m_token)
                                       .json()
                                       .value("data")
                                       .toArray();
        for (const QJsonValue& row : byPhone)
            QCOMPARE(row.toObject().value("client").toObject().value("phone").toString(), phone);
        // A wildcard in the search text is a plain character.
        QCOMPARE(send("GET", "/pos/orders?search=%25", {}, m_token).json().value("data").toArray().size(), 0);
    }

    void clientListWithAndWithoutStatistics()
    {
        const QJsonObject plain = send("GET", "/pos/clients?page=1&limit=10", {}, m_token).json();
        QCOMPARE(plain.value("data").toArray().size(), 10);
        QVERIFY(!plain.value("data").toArray().first().toObject().contains("orderCount"));
        QVERIFY(plain.value("pagination").toObject().value("total").toInt() >= 20);

        const QJsonArray found =
            send("GET", "/pos/clients?withStats=true&page=1&limit=10&search=0551234507", {}, m_token)
                .json()
                .value("data")
                .toArray();
        QCOMPARE(found.size(), 1);
        const QJsonObject client = found.first().toObject();
        const int orders = send("GET", "/pos/orders?page=1&limit=100&search=0551234507", {}, m_token)
                               .json()
                               .value("pagination")
                               .toObject()
                               .value("total")
                               .toInt();
        QCOMPARE(client.value("orderCount").toInt(), orders);
        QCOMPARE(client.value("totalPurchases").toDouble() > 0, orders > 0);

        // The walk-in client is the same record every time.
        const QJsonObject walkIn = send("POST", "/pos/clients/default", {}, m_token).json();
        QVERIFY(walkIn.value("isDefault").toBool());
        QCOMPARE(send("POST", "/pos/clients/default", {}, m_token).json().value("id"), walkIn.value("id"));

        const Answer created =
            send("POST", "/pos/clients", R"({"name":"  ليلى  ","phone":"0509998877","email":null})", m_token);
        QCOMPARE(created.status, 201);
        QCOMPARE(created.json().value("name").toString(), QStringLiteral("ليلى"));
        QVERIFY(created.json().value("id").toInt() > 0);
    }

    void invoicePdf()
    {
        const Answer list = send("GET", "/pos/orders?page=1&limit=10", {}, m_token);
        const QString id = list.json().value("data").toArray().first().toObject().value("id").toString();
        const Answer pdf = send("GET", "/pos/orders/" + id + "/pdf?size=1", {}, m_token);
        QCOMPARE(pdf.status, 200);
        QCOMPARE(pdf.contentType, QByteArray("application/pdf"));
        QVERIFY(pdf.body.startsWith("%PDF"));
        QCOMPARE(send("GET", "/pos/orders/999999/pdf?size=1", {}, m_token).status, 404);
    }

    void tokenExpiresAfterItsLifetime()
    {
        BackofficeProcess shortLived;
        QVERIFY(shortLived.start({"--products", "3", "--token-ttl", "1"}));
        const QString token = login(shortLived.apiBase());
        QVERIFY(!token.isEmpty());
        QCOMPARE(send("GET", "/pos/products", {}, token, shortLived.apiBase()).status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(send("GET", "/pos/products", {}, token, shortLived.apiBase()).status, 401,
                                  5000);
        QCOMPARE(
            send("GET", "/pos/products", {}, token, shortLived.apiBase()).json().value("message").toString(),
            QStringLiteral("Token expired"));
        // A fresh login works again.
        QCOMPARE(send("GET", "/pos/products", {}, login(shortLived.apiBase()), shortLived.apiBase()).status,
                 200);
    }

    void catalogueWritesAnyNameAsValidJson()
    {
        // A product added behind the server's back (another connection) with
        // characters that JSON must escape.
        const QString name = QStringLiteral("Say \"hi\" \\ back\tslash \u0001 تمر");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
            db.setDatabaseName(m_server.databasePath());
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            QVERIFY(db.open());
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO products (name, sku, price, stock, category_id, uom) "
                                          "VALUES (?, 'ESCAPE-1', 1.5, 3, 1, 'حبة')"));
            insert.addBindValue(name);
            QVERIFY(insert.exec());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("direct"));

        const Answer answer = send("GET", "/pos/products", {}, m_token);
        QVERIFY(answer.isJsonObject());
        const QJsonArray products = answer.json().value("data").toArray();
        const auto added = std::find_if(products.begin(), products.end(), [](const QJsonValue& p) {
            return p.toObject().value("sku").toString() == QLatin1String("ESCAPE-1");
        });
        QVERIFY(added != products.end());
        QCOMPARE(added->toObject().value("name").toString(), name);
        QVERIFY(added->toObject().value("subCategoryId").isNull());
        QCOMPARE(answer.json().value("total").toInt(), products.size());
    }

    // The Host header was pasted unescaped into every picture URL, so a client could
    // write members of its own into the catalogue.
    void pictureUrlsComeFromTheListenAddressNotTheHostHeader()
    {
        QTcpSocket socket;
        socket.connectToHost(m_server.apiBase().host(), quint16(m_server.apiBase().port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write(
            "GET /api/pos/products HTTP/1.1\r\nHost: x\",\"injected\":\"1\r\nAuthorization: Bearer " +
            m_token.toLatin1() + "\r\nConnection: close\r\n\r\n");
        QByteArray answer;
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
            answer += socket.readAll();
        answer += socket.readAll();
        const qsizetype bodyStart = answer.indexOf("\r\n\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.left(200).constData());
        const QJsonDocument body = QJsonDocument::fromJson(answer.sliced(bodyStart + 4));
        QVERIFY(body.isObject());
        const QString base = QStringLiteral("http://%1:%2/media/products/")
                                 .arg(m_server.apiBase().host())
                                 .arg(m_server.apiBase().port());
        const QJsonArray products = body.object().value("data").toArray();
        QVERIFY(!products.isEmpty());
        for (const QJsonValue& product : products) {
            QVERIFY(!product.toObject().contains("injected"));
            QVERIFY2(product.toObject().value("image").toString().startsWith(base),
                     qPrintable(product.toObject().value("image").toString()));
        }
    }

    void dataSurvivesARestart()
    {
        const Answer before = send("GET", "/pos/orders?page=1&limit=10", {}, m_token);
        m_server.stop();
        QVERIFY(m_server.start({}));
        const Answer after = send("GET", "/pos/orders?page=1&limit=10", {}, m_token);
        QCOMPARE(after.status, 200);
        QCOMPARE(after.json().value("pagination"), before.json().value("pagination"));
        QCOMPARE(after.json().value("data").toArray().first(), before.json().value("data").toArray().first());
    }
};

QTEST_GUILESS_MAIN(TestBackofficeApi)
#include "test_backoffice_api.moc"
