// The demo back office's connections over raw sockets: half-sent requests time out,
// open connections are capped, "Connection: close" is honoured.
#include "backoffice_process.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace
{

// Gives null when no connection stands within 5 s, so callers check the pointer before using it.
// The caller owns the socket, and letting the pointer go closes the connection.
std::unique_ptr<QTcpSocket> connectTo(const QUrl& base)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(base.host(), quint16(base.port()));
    if (!socket->waitForConnected(5000))
        return nullptr;
    return socket;
}

// Reads until one whole answer (header and Content-Length body) is there, or the
// connection ends, or `timeoutMs` has passed.
QByteArray readAnswer(QTcpSocket& socket, int timeoutMs = 10000)
{
    // Bytes gather over several reads, as header and body may come in pieces. An answer without
    // Content-Length is returned only when the connection ends or the time is up.
    QByteArray answer;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        answer += socket.readAll();
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end >= 0) {
            const qsizetype lengthAt = answer.toLower().indexOf("content-length:");
            // A match after the blank line belongs to the body and is not taken for the header.
            if (lengthAt >= 0 && lengthAt < end) {
                const qsizetype lineEnd = answer.indexOf("\r\n", lengthAt);
                // 15 is the length of "content-length:". For "HTTP/1.1 401 X", then
                // "Content-Length: 2" and a body of 2 bytes, lengthAt is 16, and lineEnd and end
                // are 33. The slice " 2" trims to 2, so the answer is whole at 33 + 4 + 2 = 39
                // bytes.
                const qsizetype length =
                    answer.sliced(lengthAt + 15, lineEnd - lengthAt - 15).trimmed().toLongLong();
                if (answer.size() >= end + 4 + length)
                    return answer;
            }
        }
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    // Picks up what arrived together with the close; after a timeout the result may be partial or
    // empty.
    return answer + socket.readAll();
}

// Drops whatever still arrives while waiting, so an answer that matters has to be read first.
bool waitForClose(QTcpSocket& socket, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForDisconnected(int(std::max<qint64>(1, deadline.remainingTime())));
        socket.readAll();
    }
    return socket.state() != QAbstractSocket::ConnectedState;
}

// Extra headers must bring their own line ends, since the blank line that ends the request follows
// directly.
QByteArray get(const QByteArray& path, const QByteArray& extraHeaders = {})
{
    return "GET " + path + " HTTP/1.1\r\nHost: localhost\r\n" + extraHeaders + "\r\n";
}

} // namespace

// Each test starts its own server, so limits and open connections do not carry over. The
// categories requests carry no credentials, so a 401 is the sign that the server served the
// connection normally.
class TestBackofficeConnections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void halfSentRequestsAreAnswered408AndClosed()
    {
        BackofficeProcess server;
        QVERIFY(server.start({"--seed", "--idle-timeout", "0.3"}));
        auto socket = connectTo(server.apiBase());
        QVERIFY(socket);
        // A body is promised and never sent.
        socket->write(
            "POST /api/pos-auth/login HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
            "Content-Length: 100000\r\n\r\n{\"email\":");
        const QByteArray answer = readAnswer(*socket);
        QVERIFY2(answer.startsWith("HTTP/1.1 408"), answer.constData());
        QVERIFY(waitForClose(*socket));

        // A silent connection is closed without an answer; the server serves on.
        auto silent = connectTo(server.apiBase());
        QVERIFY(silent);
        QVERIFY(waitForClose(*silent));
        QCOMPARE(silent->readAll(), QByteArray());
        auto next = connectTo(server.apiBase());
        QVERIFY(next);
        next->write(get("/api/pos/categories"));
        QVERIFY(readAnswer(*next).startsWith("HTTP/1.1 401"));
    }

    void connectionCloseIsHonouredAndKeepAliveKept()
    {
        BackofficeProcess server;
        QVERIFY(server.start());
        auto socket = connectTo(server.apiBase());
        QVERIFY(socket);
        // Two requests on one kept-alive connection.
        socket->write(get("/api/pos/categories"));
        // The whole first answer, body included, has to be read here; leftover bytes would stand
        // in front of the second one and fail its startsWith check.
        QVERIFY(readAnswer(*socket).startsWith("HTTP/1.1 401"));
        socket->write(get("/api/pos/categories", "Connection: close\r\n"));
        const QByteArray answer = readAnswer(*socket);
        QVERIFY2(answer.startsWith("HTTP/1.1 401"), answer.constData());
        QVERIFY(answer.toLower().contains("connection: close"));
        QVERIFY(waitForClose(*socket));

        auto old = connectTo(server.apiBase());
        QVERIFY(old);
        // HTTP/1.0 closes after the answer unless the client asks otherwise, so no Connection
        // header is needed.
        old->write("GET /api/pos/categories HTTP/1.0\r\n\r\n");
        QVERIFY(readAnswer(*old).startsWith("HTTP/1.1 401"));
        QVERIFY(waitForClose(*old));
    }

    void openConnectionsAreCapped()
    {
        BackofficeProcess server;
        QVERIFY(server.start({"--seed", "--max-connections", "3"}));
        // Keeps the sockets alive beyond the loop; destroying one would free its place under the
        // cap.
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(connectTo(server.apiBase()));
            QVERIFY(held.back());
            held.back()->write("GET /api/pos/categories HTTP/1.1\r\n"); // half-sent
        }
        auto refused = connectTo(server.apiBase());
        QVERIFY(refused);
        // The connection itself succeeds even over the cap. The refusal comes as a 503 before this
        // client has sent any request.
        const QByteArray answer = readAnswer(*refused);
        QVERIFY2(answer.startsWith("HTTP/1.1 503"), answer.constData());
        QVERIFY(waitForClose(*refused));

        // Once one of them goes, a new connection is served again.
        held.front()->abort();
        QByteArray served;
        // The server may notice the aborted connection a little later, so a refusal is retried up
        // to 50 times with 100 ms between tries. Each try's socket is destroyed at the end of its
        // round and does not hold the free place.
        for (int attempt = 0; attempt < 50 && !served.startsWith("HTTP/1.1 401"); ++attempt) {
            auto again = connectTo(server.apiBase());
            QVERIFY(again);
            again->write(get("/api/pos/categories"));
            served = readAnswer(*again);
            if (!served.startsWith("HTTP/1.1 401"))
                QTest::qWait(100);
        }
        QVERIFY2(served.startsWith("HTTP/1.1 401"), served.constData());
    }
};

// Runs the private slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestBackofficeConnections)
#include "test_backoffice_connections.moc"
