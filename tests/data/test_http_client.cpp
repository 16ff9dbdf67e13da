#include "client_fixture.h"
#include "data/network/json_reader.h"

#include "data/network/error_handler.h"

#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QtTest>

using Behaviour = LoopbackHttpServer::Behaviour;
using Reply = LoopbackHttpServer::Reply;
using Request = LoopbackHttpServer::Request;
Q_DECLARE_METATYPE(Behaviour)
Q_DECLARE_METATYPE(Failture)

namespace
{
std::shared_ptr<HttpClient> clientFor(const QUrl& baseUrl,
                                      std::chrono::milliseconds receiveTimeout = std::chrono::seconds(120))
{
    HttpClientOptions options;
    options.baseUrl = baseUrl;
    options.limits.receiveTimeout = receiveTimeout;
    return std::make_shared<HttpClient>(options);
}

const QByteArray htmlPage = "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>"
                            "<body><h1>502 Bad Gateway</h1></body></html>";
} // namespace

class TestHttpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultHeaders_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("no token") << QString() << QByteArray(" Bearer ");
        QTest::newRow("token") << QStringLiteral("tok.123") << QByteArray(" Bearer tok.123");
    }
    void defaultHeaders()
    {
        QFETCH(QString, token);
        QFETCH(QByteArray, authorization);
        ClientFixture f(token);
        f.server.answer(200, R"({"data":[]})");
        QVERIFY(QCoro::waitFor(f.repository->getCategories()).has_value());
        QVERIFY(QCoro::waitFor(f.repository->createClient({"Sara", "050", std::nullopt})).error().code == -5);

        QCOMPARE(f.server.requests().size(), 2);
        for (const auto& request : f.server.requests()) {
            QCOMPARE(request.header("Authorization"), authorization);
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        }
        QCOMPARE(QByteArray(" Bearer ").size(), 8);
    }

    // What the cashier sees for each way a call can go wrong.
    void failures_data()
    {
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Failture>("expected");

        const auto unknown = Failture{-5, "unknown"};
        QTest::newRow("401 message") << Behaviour::answer << 401
                                     << QByteArray(R"({"message":"Token expired"})")
                                     << Failture{401, "Token expired"};
        QTest::newRow("404 error") << Behaviour::answer << 404 << QByteArray(R"({"error":"No such order"})")
                                   << Failture{404, "No such order"};
        QTest::newRow("message before error")
            << Behaviour::answer << 400 << QByteArray(R"({"error":"second","message":"first"})")
            << Failture{400, "first"};
        QTest::newRow("422 errors, first message")
            << Behaviour::answer << 422
            << QByteArray(R"({"errors":{"phone":["Phone taken","Phone too short"]}})")
            << Failture{422, "Phone taken"};
        QTest::newRow("422 errors, first field as sent")
            << Behaviour::answer << 422
            << QByteArray(R"({"errors":{"zeta":["From zeta"],"alpha":["From alpha"]}})")
            << Failture{422, "From zeta"};
        QTest::newRow("422 errors empty")
            << Behaviour::answer << 422 << QByteArray(R"({"errors":{}})") << Failture{422, "Unknown error"};
        QTest::newRow("422 errors field without list")
            << Behaviour::answer << 422 << QByteArray(R"({"errors":{"name":[]}})")
            << Failture{422, "Unknown error"};
        QTest::newRow("message is a list")
            << Behaviour::answer << 400 << QByteArray(R"({"message":["Bad name","Bad phone"]})")
            << Failture{400, "Bad name"};
        QTest::newRow("502 html page") << Behaviour::answer << 502 << htmlPage << unknown;
        QTest::newRow("500 without known member")
            << Behaviour::answer << 500 << QByteArray(R"({"detail":"x"})") << unknown;
        QTest::newRow("500 plain text")
            << Behaviour::answer << 500 << QByteArray("Internal error") << unknown;
        QTest::newRow("500 array") << Behaviour::answer << 500 << QByteArray(R"(["a"])") << unknown;
        QTest::newRow("500 empty") << Behaviour::answer << 500 << QByteArray() << unknown;
        QTest::newRow("200 not an object") << Behaviour::answer << 200 << QByteArray("[]") << unknown;
        QTest::newRow("200 not JSON") << Behaviour::answer << 200 << htmlPage << unknown;
        QTest::newRow("200 trailing text")
            << Behaviour::answer << 200 << QByteArray(R"({"data":[]} x)") << unknown;
        QTest::newRow("closed mid-body")
            << Behaviour::closeMidBody << 200
            << QByteArray(R"({"data":[{"id":1,"name":"Tea"},{"id":2,"name":"Milk"}]})") << unknown;
        QTest::newRow("no answer") << Behaviour::never << 200 << QByteArray()
                                   << Failture{-2, "recieveTimeOut"};
    }
    void failures()
    {
        QFETCH(Behaviour, behaviour);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Failture, expected);
        ClientFixture f;
        f.limits.receiveTimeout = std::chrono::milliseconds(300);
        f.build();
        f.server.setHandler([&](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Reply{status, body, "application/json", behaviour};
        });
        const auto result = QCoro::waitFor(f.repository->getCategories());
        QVERIFY(!result.has_value());
        QCOMPARE(result.error(), expected);
    }

    // A redirect never carries the password or the token to another origin;
    // within the origin it is followed as before.
    void redirects_data()
    {
        QTest::addColumn<bool>("login"); // else the catalogue
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("followed");
        const QString otherPort = QStringLiteral("http://127.0.0.1:{other}/moved");
        QTest::newRow("login, another port") << true << otherPort << false;
        QTest::newRow("catalogue, another port") << false << otherPort << false;
        QTest::newRow("catalogue, another host")
            << false << QStringLiteral("http://localhost:{same}/moved") << false;
        QTest::newRow("catalogue, another scheme")
            << false << QStringLiteral("https://127.0.0.1:{same}/moved") << false;
        QTest::newRow("login, same origin, relative") << true << QStringLiteral("/moved") << true;
        QTest::newRow("catalogue, same origin")
            << false << QStringLiteral("http://127.0.0.1:{same}/moved") << true;
    }
    void redirects()
    {
        QFETCH(bool, login);
        QFETCH(QString, location);
        QFETCH(bool, followed);
        ClientFixture f(QStringLiteral("tok-secret"));
        LoopbackHttpServer other;
        location.replace(QLatin1String("{same}"), QString::number(f.server.port()))
            .replace(QLatin1String("{other}"), QString::number(other.port()));
        // Both answer properly at the redirect's target, so a leak would succeed.
        const auto target = [](const Request&) {
            return Reply{200,
                         R"({"token":"tok-2","user":{"id":4},"data":[{"id":1,"name":"Tea","price":2}]})"};
        };
        other.setHandler(target);
        f.server.setHandler([&](const Request& request) {
            if (request.path.startsWith("/moved"))
                return target(request);
            return Reply{307, "{}", "application/json", Behaviour::answer, {{"Location", location.toUtf8()}}};
        });

        std::optional<Failture> failure;
        if (login) {
            const auto result = QCoro::waitFor(
                f.repository->posLogin({QStringLiteral("c@shop.sa"), QStringLiteral("pw-secret")}));
            failure = result ? std::nullopt : std::optional(result.error());
        } else {
            const auto result = QCoro::waitFor(f.repository->getProducts(std::nullopt, std::nullopt));
            failure = result ? std::nullopt : std::optional(result.error());
        }

        QVERIFY(other.requests().isEmpty());
        if (!followed) {
            QCOMPARE(failure, (Failture{-5, "Redirect to another server refused"}));
            QCOMPARE(f.server.requests().size(), 1);
            return;
        }
        QCOMPARE(failure, std::nullopt);
        QCOMPARE(f.server.requests().size(), 2);
        const Request& again = f.server.requests()[1];
        QCOMPARE(again.header("Authorization"), QByteArray(" Bearer tok-secret"));
        QCOMPARE(again.body.contains("pw-secret"), login);
    }

    // Silence is not the only way to stall: a server trickling a byte now
    // and then still fails within the request's deadline.
    void tricklingAnswerHitsTheDeadline()
    {
        ClientFixture f;
        f.limits.receiveTimeout = std::chrono::seconds(60);
        f.limits.requestDeadline = std::chrono::milliseconds(400);
        f.build();
        // 50 ms a byte: ten seconds for the whole answer.
        f.server.setHandler([](const Request&) {
            return Reply{200, R"({"data":[)" + QByteArray(200, ' ') + "]}", "application/json",
                         Behaviour::trickle};
        });
        QElapsedTimer clock;
        clock.start();
        const auto result = QCoro::waitFor(f.repository->getCategories());
        QCOMPARE(result.error(), (Failture{-2, "recieveTimeOut"}));
        QVERIFY2(clock.elapsed() < 10000, "the deadline, not the end of the answer");
    }

    void answerSizeIsCapped_data()
    {
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("at the cap") << Behaviour::answer << 4096 << true;
        QTest::newRow("over the cap, declared") << Behaviour::answer << 4097 << false;
        QTest::newRow("over the cap, undeclared") << Behaviour::noLength << 4097 << false;
        QTest::newRow("far over the cap, undeclared") << Behaviour::noLength << 4 * 1024 * 1024 << false;
    }
    void answerSizeIsCapped()
    {
        QFETCH(Behaviour, behaviour);
        QFETCH(int, size);
        QFETCH(bool, accepted);
        ClientFixture f;
        f.limits.maxAnswerBytes = 4096;
        f.build();
        const QByteArray body = R"({"data":[)" + QByteArray(size - 11, ' ') + "]}";
        QCOMPARE(body.size(), size);
        f.server.setHandler([&](const Request&) { return Reply{200, body, "application/json", behaviour}; });
        const auto result = QCoro::waitFor(f.repository->getCategories());
        if (accepted)
            QVERIFY(result.has_value());
        else
            QCOMPARE(result.error(), (Failture{-5, "Answer too large"}));
    }

    void htmlPageFromServer()
    {
        // The HTML marker counts wherever the page is served as text.
        ClientFixture f;
        f.server.answer(502, htmlPage, "text/html");
        const auto result = QCoro::waitFor(f.repository->getPaymentMethods());
        QCOMPARE(result.error(), (Failture{-5, "unknown"}));
    }

    void refusedConnection()
    {
        ClientFixture f;
        auto http =
            clientFor(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::closedPort())));
        RepositoryImpl repository(
            std::make_shared<RemoteDataSourceImpl>(std::make_shared<AppServiceClient>(http, "")), f.prefs,
            std::make_shared<NetworkInfoImpl>(), []() -> QCoro::Task<void> { co_return; });
        const auto result = QCoro::waitFor(repository.getPaymentMethods());
        QCOMPARE(result.error(), (Failture{-4, "connectionTimeout"}));
    }

    void transportKinds_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("kind");
        using K = TransportError::Kind;
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << int(K::connectionError);
        QTest::newRow("host not found") << int(QNetworkReply::HostNotFoundError) << int(K::connectionError);
        QTest::newRow("unreachable") << int(QNetworkReply::UnknownNetworkError) << int(K::connectionError);
        QTest::newRow("connect timed out") << int(QNetworkReply::TimeoutError) << int(K::connectionTimeout);
        QTest::newRow("tls handshake")
            << int(QNetworkReply::SslHandshakeFailedError) << int(K::badCertificate);
        QTest::newRow("cancelled") << int(QNetworkReply::OperationCanceledError) << int(K::cancel);
        QTest::newRow("closed early") << int(QNetworkReply::RemoteHostClosedError) << int(K::other);
    }
    void transportKinds()
    {
        QFETCH(int, error);
        QFETCH(int, kind);
        QCOMPARE(int(HttpClient::kindOf(QNetworkReply::NetworkError(error))), kind);
    }

    void transportFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Failture>("expected");
        using K = TransportError::Kind;
        QTest::newRow("connection timeout") << int(K::connectionTimeout) << Failture{-4, "connectionTimeout"};
        QTest::newRow("connection error") << int(K::connectionError) << Failture{-4, "connectionTimeout"};
        QTest::newRow("send timeout") << int(K::sendTimeout) << Failture{-2, "recieveTimeOut"};
        QTest::newRow("receive timeout") << int(K::receiveTimeout) << Failture{-2, "recieveTimeOut"};
        QTest::newRow("bad certificate") << int(K::badCertificate) << Failture{400, "badRequest"};
        QTest::newRow("cancel") << int(K::cancel) << Failture{-6, "cancel"};
        QTest::newRow("bad response without answer") << int(K::badResponse) << Failture{-5, "unknown"};
        QTest::newRow("redirect refused")
            << int(K::redirectRefused) << Failture{-5, "Redirect to another server refused"};
        QTest::newRow("answer too large") << int(K::answerTooLarge) << Failture{-5, "Answer too large"};
        QTest::newRow("other") << int(K::other) << Failture{-5, "unknown"};
    }
    void transportFailures()
    {
        QFETCH(int, kind);
        QFETCH(Failture, expected);
        ErrorHandler handler;
        handler.handle(TransportError{TransportError::Kind(kind), {}, std::nullopt});
        QCOMPARE(handler.failture, expected);
        handler.handle(DecodingError{"x"});
        QCOMPARE(handler.failture, (Failture{-5, "unknown"}));
    }

    void untrustedCertificateIsRefused()
    {
        // A TLS server with a self-signed certificate made for this test.
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                  "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-keyout",
                                  dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            QSKIP("openssl cannot make a test certificate here");
        QFile certFile(dir.filePath("cert.pem"));
        QFile keyFile(dir.filePath("key.pem"));
        QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certFile.readAll()));
        tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
        QSslServer server;
        server.setSslConfiguration(tls);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));

        ClientFixture f;
        auto http = clientFor(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort())),
                              std::chrono::seconds(5));
        RepositoryImpl repository(
            std::make_shared<RemoteDataSourceImpl>(std::make_shared<AppServiceClient>(http, "")), f.prefs,
            std::make_shared<NetworkInfoImpl>(), []() -> QCoro::Task<void> { co_return; });
        const auto result = QCoro::waitFor(repository.getPaymentMethods());
        QCOMPARE(result.error(), (Failture{400, "badRequest"}));
    }

    void queryAndPathAreEncoded_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("plain") << QStringLiteral("ord_42") << QByteArray("/pos/orders/ord_42");
        QTest::newRow("dot-dot slash") << QStringLiteral("../x") << QByteArray("/pos/orders/..%2Fx");
        QTest::newRow("query and fragment")
            << QStringLiteral("a?b#c d") << QByteArray("/pos/orders/a%3Fb%23c%20d");
        QTest::newRow("arabic") << QStringLiteral("طلب") << QByteArray("/pos/orders/%D8%B7%D9%84%D8%A8");
    }
    void queryAndPathAreEncoded()
    {
        QFETCH(QString, orderId);
        QFETCH(QByteArray, path);
        ClientFixture f;
        QVERIFY(QCoro::waitFor(f.repository->getOrderById(orderId)).has_value());
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.server.requests()[0].path, path);
        QCOMPARE(AppServiceClient::orderPath(orderId, "/pdf"), QString::fromLatin1(path + "/pdf"));
    }

    void orderIdsThatNameNoOrderAreNotSent()
    {
        ClientFixture f;
        for (const QString id : {"", ".", ".."}) {
            QCOMPARE(QCoro::waitFor(f.repository->getOrderById(id)).error(), (Failture{-5, "unknown"}));
            QVERIFY(!AppServiceClient::orderPath(id));
        }
        QVERIFY(f.server.requests().isEmpty());
    }

    void searchTextSurvivesTheQuery()
    {
        ClientFixture f;
        f.server.answer(200, R"({"data":[]})");
        const QString search = QStringLiteral("a+b &c=d#é/%");
        QVERIFY(QCoro::waitFor(f.repository->getProducts(std::nullopt, search)).has_value());
        const QList<QPair<QString, QString>> expected{{"search", search}};
        QCOMPARE(f.server.requests()[0].query, expected);
    }

    void clientsAndPdfShareTheBaseUrl()
    {
        // Another base for the typed client: absolute wins, relative resolves
        // against the HTTP client's, empty uses it.
        LoopbackHttpServer server;
        auto http = clientFor(server.url().resolved(QUrl("/api/")));
        QVERIFY(QCoro::waitFor(AppServiceClient(http, "").getCategories()).has_value());
        QVERIFY(QCoro::waitFor(AppServiceClient(http, "v2").getCategories()).has_value());
        QVERIFY(QCoro::waitFor(AppServiceClient(http, server.url().toString() + "/other/").getCategories())
                    .has_value());
        QCOMPARE(server.requests().size(), 3);
        QCOMPARE(server.requests()[0].path, QByteArray("/api/pos/categories"));
        QCOMPARE(server.requests()[1].path, QByteArray("/api/v2/pos/categories"));
        QCOMPARE(server.requests()[2].path, QByteArray("/other/pos/categories"));

        // Raw bytes with a request's own receive time-out, as the PDF download needs.
        const QByteArray pdfBytes("%PDF-1.4\x00\x01\xff", 11);
        server.answer(200, pdfBytes, "application/pdf");
        HttpRequest pdfRequest;
        pdfRequest.path = "/pos/orders/7/pdf";
        pdfRequest.query = {{"size", "1"}};
        pdfRequest.receiveTimeout = std::chrono::seconds(30);
        const HttpResult pdf = QCoro::waitFor(http->send(pdfRequest));
        QVERIFY(pdf.has_value());
        QCOMPARE(pdf->body, pdfBytes);
        QCOMPARE(server.requests().last().query, (QList<QPair<QString, QString>>{{"size", "1"}}));
    }

    void requestInFlightOutlivesItsClient()
    {
        ClientFixture f;
        f.server.answer(200, R"({"data":[{"id":3,"code":"cash","name":"Cash"}]})");
        auto task = f.repository->getPaymentMethods();
        // The registry drops everything on a rebuild.
        f.repository.reset();
        f.remote.reset();
        f.http.reset();
        const auto result = QCoro::waitFor(std::move(task));
        QVERIFY(result.has_value());
        QCOMPARE(result->size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "test_http_client.moc"
