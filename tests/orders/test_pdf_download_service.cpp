/*
 * Runs the PDF download service against an HTTP server on the loopback interface and checks both
 * directions: the request that leaves, and the bytes or error text that come back. Each test
 * builds its own fixture, sets the server's answer, downloads, then compares. The answer has to be
 * set before download(), which blocks until the result is there.
 */
#include "data/print/pdf_download_service_impl.h"
#include "loopback_http_server.h"
#include "repository_stack.h"

#include <QCoro/QCoroTask>
#include <QTest>

using Behaviour = LoopbackHttpServer::Behaviour;
// QTest stores table cells by meta type, so Behaviour needs this to serve as a column in
// failures_data().
Q_DECLARE_METATYPE(Behaviour)

namespace
{
// The service over the client the registry builds, with a stored token.
struct DownloadFixture {
    // Declaration order matters: stack takes its base URL from server, and service takes its
    // client from stack.
    LoopbackHttpServer server;
    RepositoryStack stack{QUrl(server.url().toString() + QStringLiteral("/api")), QStringLiteral("tok-9")};
    std::shared_ptr<PdfDownloadServiceImpl> service;

    explicit DownloadFixture(std::chrono::milliseconds receiveTimeout = std::chrono::seconds(30))
        : service(std::make_shared<PdfDownloadServiceImpl>(stack.http, receiveTimeout))
    {
    }

    PdfDownloadResult download(const QString& orderId)
    {
        // Spins the event loop until the coroutine finishes, so the tests read as plain calls.
        return QCoro::waitFor(service->downloadOrderPdf(orderId));
    }
};
} // namespace

class TestPdfDownloadService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bytesArriveAsSent_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("pdf") << QByteArray("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n%%EOF\n");
        // The explicit length keeps all 7 bytes; without it QByteArray would stop at the first NUL
        // and be empty.
        QTest::newRow("binary with NULs") << QByteArray("\x00\x01\xff\x00\r\n\x00", 7);
        QTest::newRow("not a pdf at all") << QByteArray("{}");
        QTest::newRow("1 MB") << QByteArray(1024 * 1024, '\x00');
    }
    void bytesArriveAsSent()
    {
        QFETCH(QByteArray, body);
        DownloadFixture f;
        f.server.answer(200, body, "application/pdf");

        const auto pdf = f.download(QStringLiteral("42"));

        QVERIFY(pdf.has_value());
        QCOMPARE(pdf->bytes, body);
        QCOMPARE(f.server.requests().size(), 1);
        const auto& request = f.server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QByteArray("/api/pos/orders/42/pdf"));
        QCOMPARE(request.query, (QList<QPair<QString, QString>>{{"size", "1"}}));
        QCOMPARE(request.header("Authorization"), QByteArray(" Bearer tok-9"));
    }

    // An id cannot leave its own path segment.
    void orderIdStaysOneSegment()
    {
        DownloadFixture f;
        f.server.answer(200, "%PDF", "application/pdf");
        // Slashes, the question mark and the equals sign become %2F, %3F and %3D, while dots pass
        // unchanged.
        QVERIFY(f.download(QStringLiteral("7/../../admin?x=1")).has_value());
        QCOMPARE(f.server.requests().first().path,
                 QByteArray("/api/pos/orders/7%2F..%2F..%2Fadmin%3Fx%3D1/pdf"));

        // Forgets the first request, so the isEmpty() check below speaks for the ".." call alone.
        // Escaping leaves dots as they are, so this id has to be turned down before anything is
        // sent.
        f.server.clear();
        QCOMPARE(f.download(QStringLiteral("..")).error().text, QStringLiteral("unknown"));
        QVERIFY(f.server.requests().isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty body") << Behaviour::answer << 200 << QByteArray()
                                    << "Exception: Failed to download PDF: empty response";
        QTest::newRow("404") << Behaviour::answer << 404 << QByteArray(R"({"message":"Order not found"})")
                             << "Order not found";
        QTest::newRow("401 expired") << Behaviour::answer << 401
                                     << QByteArray(R"({"message":"Token expired"})") << "Token expired";
        QTest::newRow("502 html page")
            << Behaviour::answer << 502 << QByteArray("<!DOCTYPE html><html><body>Bad Gateway</body></html>")
            << "unknown";
        // The text is compared letter by letter, so its spelling must match what the service
        // returns.
        QTest::newRow("no answer") << Behaviour::never << 200 << QByteArray() << "recieveTimeOut";
    }
    void failures()
    {
        QFETCH(Behaviour, behaviour);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // 200 ms in place of the default 30 s keeps the "no answer" row short.
        DownloadFixture f(std::chrono::milliseconds(200));
        f.server.answerWith(behaviour, status, body);

        const auto pdf = f.download(QStringLiteral("42"));

        QVERIFY(!pdf.has_value());
        QCOMPARE(pdf.error().text, text);
    }
};

QTEST_GUILESS_MAIN(TestPdfDownloadService)
#include "test_pdf_download_service.moc"
