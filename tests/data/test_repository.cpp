#include "client_fixture.h"
#include "data/mapper/mappers.h"
#include "domain/usecases/pos_usecases.h"
#include "message_capture.h"

#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(Failture)

namespace
{
using Query = QList<QPair<QString, QString>>;

// Runs one use case over a repository; gives its failure, or a zero one on success.
using Operation = std::function<Failture(const std::shared_ptr<Repository>&)>;

template <typename UseCase, typename Input> Operation run(Input input)
{
    return [input](const std::shared_ptr<Repository>& repository) {
        const auto result = QCoro::waitFor(UseCase(repository).execute(input));
        return result ? Failture{} : result.error();
    };
}

const QByteArray loginAnswer =
    R"({)"
    R"("token": "tok-1",)"
    R"("user": {"id": 12, "firstName": "Omar", "lastName": "Saleh", "username": "omar", "role": "cashier", "roleId": 2},)"
    R"("tenant": {"id": 3, "name": "Nour", "logo": null, "phone": "011", "email": "s@x", "address": "Riyadh",)"
    R"("taxNumber": "300", "status": "active", "setupCompleted": true},)"
    R"("permissions": ["sell"],)"
    R"("vats": [{"id": 1, "title": "Zero", "percentage": 0}, {"id": 2, "title": "Standard", "percentage": 15},)"
    R"({"id": 3, "title": "Reduced", "percentage": 5.5}])"
    R"(})";
} // namespace

Q_DECLARE_METATYPE(Operation)

class TestRepository : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What goes on the wire for each use case.
    void requests_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<Query>("query");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("login") << run<PosLoginUsecase>(PosLoginInput{"a@b.c", "p\"ss"}) << QByteArray("POST")
                               << QByteArray("/pos-auth/login") << Query{}
                               << QByteArray("{\"email\":\"a@b.c\",\"password\":\"p\\\"ss\"}");
        QTest::newRow("logout") << run<PosLogoutUsecase>(PosLogoutInput{7}) << QByteArray("POST")
                                << QByteArray("/pos-auth/logout") << Query{} << QByteArray(R"({"id":7})");
        QTest::newRow("products, search")
            << run<GetProductsUsecase>(GetProductsInput{2, 50, "tea"}) << QByteArray("GET")
            << QByteArray("/pos/products") << Query{{"search", "tea"}} << QByteArray();
        QTest::newRow("products, all")
            << run<GetProductsUsecase>(GetProductsInput{1, 50, std::nullopt}) << QByteArray("GET")
            << QByteArray("/pos/products") << Query{} << QByteArray();
        QTest::newRow("categories") << run<GetCategoriesUsecase>(GetCategoriesInput{1, 100})
                                    << QByteArray("GET") << QByteArray("/pos/categories") << Query{}
                                    << QByteArray();
        QTest::newRow("payment methods") << run<GetPaymentMethodsUsecase>(NoInput{}) << QByteArray("GET")
                                         << QByteArray("/pos/payment-methods") << Query{} << QByteArray();
        QTest::newRow("clients, stats, page 2")
            << run<GetClientsUsecase>(GetClientsInput{2, 10, std::nullopt, true}) << QByteArray("GET")
            << QByteArray("/pos/clients") << Query{{"withStats", "true"}, {"page", "2"}, {"limit", "10"}}
            << QByteArray();
        QTest::newRow("clients, search")
            << run<GetClientsUsecase>(GetClientsInput{1, 10, "سارة", false}) << QByteArray("GET")
            << QByteArray("/pos/clients") << Query{{"search", "سارة"}, {"page", "1"}, {"limit", "10"}}
            << QByteArray();
        QTest::newRow("create client") << run<CreateClientUsecase>(CreateClientInput{"Sara", "0501"})
                                       << QByteArray("POST") << QByteArray("/pos/clients") << Query{}
                                       << QByteArray(R"({"name":"Sara","phone":"0501","email":null})");
        QTest::newRow("default client") << run<GetDefaultClientUsecase>(NoInput{}) << QByteArray("POST")
                                        << QByteArray("/pos/clients/default") << Query{} << QByteArray();
        QTest::newRow("create order")
            << run<CreateOrderUsecase>(
                   CreateOrderInput{4, {{9, 2, 11.5, 12.0, 0.0, 0.0}}, {{1, 26.45}}, 15.0})
            << QByteArray("POST") << QByteArray("/pos/orders") << Query{}
            << QByteArray(
                   R"({"erpClientId":4,"items":[{"productId":9,"quantity":2,"unitPrice":11.5,)"
                   R"("basePrice":12,"discount":0,"tax":0}],"payments":[{"paymentTypeId":1,"amount":26.45}],)"
                   R"("note":null,"termsAndConditions":null,"tax":15})");
        QTest::newRow("orders, search")
            << run<GetOrdersUsecase>(GetOrdersInput{1, 10, "INV-1"}) << QByteArray("GET")
            << QByteArray("/pos/orders") << Query{{"page", "1"}, {"limit", "10"}, {"search", "INV-1"}}
            << QByteArray();
        QTest::newRow("order by id") << run<GetOrderByIdUsecase>(QStringLiteral("ord-5")) << QByteArray("GET")
                                     << QByteArray("/pos/orders/ord-5") << Query{} << QByteArray();
    }
    void requests()
    {
        QFETCH(Operation, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(Query, query);
        QFETCH(QByteArray, body);
        ClientFixture f;
        operation(f.repository);
        QCOMPARE(f.server.requests().size(), 1);
        const auto& request = f.server.requests()[0];
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        QCOMPARE(request.query, query);
        QCOMPARE(request.body, body);
    }

    // The reading rules, on the catalogue answer.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("name");

        QTest::newRow("integer price, fractional id")
            << QByteArray(R"({"id":7.9,"price":12,"name":"Tea"})") << true << 7 << 12.0 << "Tea";
        QTest::newRow("negative id truncates toward zero")
            << QByteArray(R"({"id":-7.9,"price":1.25,"name":"Milk"})") << true << -7 << 1.25 << "Milk";
        QTest::newRow("exponent") << QByteArray(R"({"id":2e2,"price":1.5E1,"name":"Rice"})") << true << 200
                                  << 15.0 << "Rice";
        QTest::newRow("null members are absent")
            << QByteArray(
                   R"({"id":1,"price":2,"name":"Tea","sku":null,"stock":null,"vat":null,"image":null})")
            << true << 1 << 2.0 << "Tea";
        QTest::newRow("unknown members skipped")
            << QByteArray("{\"id\":1,\"price\":3,\"extra\":{\"deep\":[1,{\"x\":\"y\"}]},\"name\":"
                          "\"\\u0634\\u0627\\u064a \\\"x\\\"\\n\"}")
            << true << 1 << 3.0 << "شاي \"x\"\n";
        // The catalogue cannot sell what it cannot name or price.
        QTest::newRow("without id") << QByteArray(R"({"name":"Tea","price":1})") << false << 0 << 0.0 << "";
        QTest::newRow("without name") << QByteArray(R"({"id":1,"price":1})") << false << 0 << 0.0 << "";
        QTest::newRow("without price") << QByteArray(R"({"id":1,"name":"Tea"})") << false << 0 << 0.0 << "";
        QTest::newRow("name null") << QByteArray(R"({"id":1,"name":null,"price":1})") << false << 0 << 0.0
                                   << "";
        QTest::newRow("name is a number")
            << QByteArray(R"({"id":1,"name":5,"price":1})") << false << 0 << 0.0 << "";
        QTest::newRow("price is text")
            << QByteArray(R"({"id":1,"price":"12","name":"Tea"})") << false << 0 << 0.0 << "";
        QTest::newRow("id is true") << QByteArray(R"({"id":true,"name":"Tea","price":1})") << false << 0
                                    << 0.0 << "";
        QTest::newRow("nested record wrong type")
            << QByteArray(R"({"id":1,"name":"Tea","price":1,"vat":{"percentage":"15"}})") << false << 0 << 0.0
            << "";
        QTest::newRow("record is a list")
            << QByteArray(R"({"id":1,"name":"Tea","price":1,"uom":[]})") << false << 0 << 0.0 << "";
        QTest::newRow("id out of range")
            << QByteArray(R"({"id":1e12,"name":"Tea","price":1})") << false << 0 << 0.0 << "";
    }
    void reading()
    {
        QFETCH(QByteArray, product);
        QFETCH(bool, readable);
        QFETCH(int, id);
        QFETCH(double, price);
        QFETCH(QString, name);
        ClientFixture f;
        f.server.answer(200, R"({"data":[{"id":99,"name":"First","price":1},)" + product + R"(],"total":2})");
        const auto result = QCoro::waitFor(f.repository->getProducts(std::nullopt, std::nullopt));
        if (!readable) {
            QCOMPARE(result.error(), (Failture{-5, "unknown"}));
            return;
        }
        QVERIFY(result.has_value());
        QCOMPARE(result->size(), 2);
        QCOMPARE(result->at(1).id, id);
        QCOMPARE(result->at(1).price, price);
        QCOMPARE(result->at(1).name, name);
    }

    // Answers that fail on content, or do not.
    void contentChecks_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<Failture>("expected"); // code 0: success

        const auto ok = Failture{};
        const auto clients = run<GetClientsUsecase>(GetClientsInput{1, 10, std::nullopt, false});
        const auto orders = run<GetOrdersUsecase>(GetOrdersInput{1, 10, std::nullopt});
        QTest::newRow("clients without data")
            << clients << QByteArray(R"({"total":0})") << Failture{-5, "Failed to get clients"};
        QTest::newRow("clients empty") << clients << QByteArray(R"({"data":[]})") << ok;
        QTest::newRow("create client without id")
            << run<CreateClientUsecase>(CreateClientInput{"A", "1"}) << QByteArray(R"({"name":"A"})")
            << Failture{-5, "Failed to create client"};
        QTest::newRow("default client without id")
            << run<GetDefaultClientUsecase>(NoInput{}) << QByteArray("{}")
            << Failture{-5, "Failed to get/create default client"};
        QTest::newRow("create order without data")
            << run<CreateOrderUsecase>(CreateOrderInput{}) << QByteArray(R"({"message":"ok"})")
            << Failture{-5, "Failed to create order"};
        QTest::newRow("create order, zatca amount as number")
            << run<CreateOrderUsecase>(CreateOrderInput{})
            << QByteArray(R"({"data":{"orderNumber":"1","zatca":{"qrCode":"Q","vatAmount":15.0}}})")
            << Failture{-5, "unknown"};
        // Two members only a fetched order carries: whatever they hold, neither answer is refused.
        const QByteArray oddNote(R"({"data":{"orderNumber":"1","note":5,"termsAndConditions":{"x":[1]}}})");
        QTest::newRow("create order, odd note")
            << run<CreateOrderUsecase>(CreateOrderInput{}) << oddNote << ok;
        QTest::newRow("order by id, odd note")
            << run<GetOrderByIdUsecase>(QStringLiteral("1")) << oddNote << ok;
        QTest::newRow("orders without data")
            << orders << QByteArray("{}") << Failture{-5, "Failed to get orders"};
        QTest::newRow("orders empty") << orders << QByteArray(R"({"data":[],"pagination":null})") << ok;
        QTest::newRow("products without data")
            << run<GetProductsUsecase>(GetProductsInput{}) << QByteArray("{}") << ok;
        QTest::newRow("categories without lists")
            << run<GetCategoriesUsecase>(GetCategoriesInput{}) << QByteArray("{}") << ok;
        QTest::newRow("payment methods without data")
            << run<GetPaymentMethodsUsecase>(NoInput{}) << QByteArray("{}") << ok;
        QTest::newRow("order by id, empty")
            << run<GetOrderByIdUsecase>(QStringLiteral("1")) << QByteArray("{}") << ok;
    }
    void contentChecks()
    {
        QFETCH(QByteArray, answer);
        QFETCH(Failture, expected);
        ClientFixture f;
        f.server.answer(200, answer);
        QFETCH(Operation, operation);
        QCOMPARE(operation(f.repository), expected);
    }

    void emptyOrderById()
    {
        ClientFixture f;
        f.server.answer(200, "{}");
        const QDateTime before = QDateTime::currentDateTime();
        const auto order = QCoro::waitFor(f.repository->getOrderById("x"));
        QVERIFY(order.has_value());
        QVERIFY(order->date >= before && order->date <= QDateTime::currentDateTime());
        OrderDetails expected;
        expected.date = order->date;
        QCOMPARE(*order, expected);
    }

    void orderMapping()
    {
        ClientFixture f;
        f.server.answer(
            200,
            R"({"data":{"id":"o1","orderNumber":"ORD-1","invoiceNumber":"INV-1",)"
            R"("date":"2026-03-01T10:30:00Z","totalAmount":100,"totalWithTax":115,"totalTaxAmount":15,)"
            R"("paidAmount":120,"dueAmount":0,"items":[{"name":"Tea","sku":"T1","quantity":2.0,"unitPrice":50,)"
            R"("finalAmount":100}],"payments":[{"paymentTypeId":1,"name":"Cash","amount":120}],)"
            R"("erpClient":{"id":4,"name":"Sara"},"cashier":{"id":1,"name":"Omar"},"company":{"name":"Nour"},)"
            R"("zatcaQrCode":"QR1","zatca":{"qrCode":null,"vatAmount":"15.00"}}})");
        const auto created = QCoro::waitFor(f.repository->createOrder(CreateOrderRequest{}));
        QVERIFY(created.has_value());
        QCOMPARE(created->orderNumber, QString("ORD-1"));
        QCOMPARE(created->date, QDateTime(QDate(2026, 3, 1), QTime(10, 30), Qt::UTC));
        QCOMPARE(created->totalWithTax, 115.0);
        QCOMPARE(created->items, (QList<OrderItemDetail>{{"Tea", "T1", 2, 50.0, 0.0, 100.0}}));
        QCOMPARE(created->payments, (QList<OrderPaymentDetail>{{"Cash"}}));
        QCOMPARE(created->client, (OrderClient{"Sara", ""}));
        QCOMPARE(created->zatcaQrCode, std::optional<QString>("QR1"));
        QCOMPARE(created->zatca, std::optional<ZatcaInfo>(ZatcaInfo{""}));

        // The order list names its client "client"; a missing one is empty.
        f.server.answer(200,
                        R"({"data":[{"id":"o1","client":{"name":"Ali","phone":"05"},"date":"yesterday"},)"
                        R"({"id":"o2"}],"pagination":{"page":1,"limit":10,"total":2,"totalPages":1}})");
        const QDateTime before = QDateTime::currentDateTime();
        const auto list = QCoro::waitFor(f.repository->getOrders(1, 10, std::nullopt, std::nullopt));
        QVERIFY(list.has_value());
        QCOMPARE(list->orders.size(), 2);
        QCOMPARE(list->orders[0].client, (OrderClient{"Ali", "05"}));
        QCOMPARE(list->orders[1].client, OrderClient{});
        QVERIFY(list->orders[0].date >= before);
        QCOMPARE(list->pagination, std::optional<Pagination>(Pagination{1, 2, 1}));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: the time of mapping
        QTest::newRow("utc") << "2026-03-01T10:30:00Z"
                             << QDateTime(QDate(2026, 3, 1), QTime(10, 30), Qt::UTC);
        QTest::newRow("offset") << "2026-03-01T13:30:00+03:00"
                                << QDateTime(QDate(2026, 3, 1), QTime(10, 30), Qt::UTC);
        QTest::newRow("milliseconds")
            << "2026-03-01T10:30:00.250Z" << QDateTime(QDate(2026, 3, 1), QTime(10, 30, 0, 250), Qt::UTC);
        QTest::newRow("no zone is local")
            << "2026-03-01T10:30:00" << QDateTime(QDate(2026, 3, 1), QTime(10, 30));
        QTest::newRow("not a date") << "01/03/2026" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime parsed = parseDate(text);
        if (expected.isValid()) {
            QCOMPARE(parsed, expected);
            QCOMPARE(parsed.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        } else {
            QVERIFY(parsed >= before && parsed <= QDateTime::currentDateTime());
        }
        QVERIFY(parseDate(std::nullopt) >= before);
    }

    void loginStoresTheSessionAndRebuilds()
    {
        ClientFixture f;
        f.server.answer(200, loginAnswer);
        MessageCapture log;
        const auto user = QCoro::waitFor(PosLoginUsecase(f.repository).execute({"omar@x", "s3cret-pw"}));
        QVERIFY(user.has_value());
        QCOMPARE(*user, (PosUser{12, "Omar", "Saleh", "cashier", "tok-1"}));
        QCOMPARE(f.prefs->getUserToken(), QString("tok-1"));
        QCOMPARE(f.prefs->getUserId(), 12);
        const auto tenant = f.prefs->getFullTenant();
        QVERIFY(tenant);
        QCOMPARE(tenant->name, QString("Nour"));
        QCOMPARE(tenant->vatNumber, QString("0.0"));
        QCOMPARE(tenant->logo, std::nullopt);
        const QList<VatOption> vats{
            {1, "Zero", 0.0, false}, {2, "Standard", 15.0, true}, {3, "Reduced", 5.5, true}};
        QCOMPARE(f.prefs->getVatOptions(), vats);
        QCOMPARE(f.rebuilds, 1);

        // The rebuilt client carries the new token; the password went out once,
        // in the login body, and never in a log line.
        QVERIFY(QCoro::waitFor(f.repository->getCategories()).has_value());
        QCOMPARE(f.server.requests().last().header("Authorization"), QByteArray(" Bearer tok-1"));
        int carrying = 0;
        for (const auto& request : f.server.requests())
            carrying += request.raw.contains("s3cret-pw");
        QCOMPARE(carrying, 1);
        QVERIFY(f.server.requests()[0].body.contains("s3cret-pw"));
        QVERIFY(!log.contains("s3cret-pw"));
        QVERIFY(!log.contains("tok-1"));

        // A later login without options keeps the stored ones.
        f.server.answer(200, R"({"token":"tok-2","user":{"id":12}})");
        QVERIFY(QCoro::waitFor(f.repository->posLogin({"omar@x", "pw"})).has_value());
        QCOMPARE(f.prefs->getUserToken(), QString("tok-2"));
        QCOMPARE(f.prefs->getVatOptions(), vats);
    }

    void refusedLoginStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<Failture>("expected");
        QTest::newRow("no user, error text")
            << QByteArray(R"({"token":"t","error":"Account locked"})") << Failture{401, "Account locked"};
        QTest::newRow("no token") << QByteArray(R"({"user":{"id":1}})")
                                  << Failture{401, "Invalid credentials"};
    }
    void refusedLoginStoresNothing()
    {
        QFETCH(QByteArray, answer);
        QFETCH(Failture, expected);
        ClientFixture f;
        f.server.answer(200, answer);
        QCOMPARE(QCoro::waitFor(f.repository->posLogin({"a", "b"})).error(), expected);
        QCOMPARE(f.prefs->getUserToken(), QString());
        QCOMPARE(f.prefs->getUserId(), 0);
        QCOMPARE(f.rebuilds, 0);
    }

    void logoutClearsOnlyOnSuccess()
    {
        ClientFixture f;
        f.server.answer(200, loginAnswer);
        QVERIFY(QCoro::waitFor(f.repository->posLogin({"a", "b"})).has_value());

        f.server.answer(500, R"({"message":"Try later"})");
        QCOMPARE(QCoro::waitFor(f.repository->posLogout({12})).error(), (Failture{500, "Try later"}));
        QCOMPARE(f.prefs->getUserToken(), QString("tok-1"));
        QVERIFY(f.prefs->getFullTenant());

        f.server.answer(200, R"({"message":"bye"})");
        QVERIFY(QCoro::waitFor(f.repository->posLogout({12})).has_value());
        QCOMPARE(f.prefs->getUserToken(), QString());
        QVERIFY(!f.prefs->getFullTenant());
    }
};

QTEST_GUILESS_MAIN(TestRepository)
#include "test_repository.moc"
