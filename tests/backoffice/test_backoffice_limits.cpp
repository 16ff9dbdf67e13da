// The demo back office's limits: over raw sockets, half-sent requests time out, open
// connections are capped and "Connection: close" is honoured; failed logins are
// limited per account and per client address, and password checks do not hold up
// other requests.
#include "backoffice_process.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>

#include <QTimer>

#include <algorithm>
#include <memory>

namespace
{

// Waits at most 5 s and returns null on failure. The socket closes with its pointer, so a test
// holds on to it for as long as the connection should stay open.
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
    // Collects across reads until the header's blank line and the announced body length are both
    // there. Bytes beyond that, if already received, are returned too.
    QByteArray answer;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        answer += socket.readAll();
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end >= 0) {
            const qsizetype lengthAt = answer.toLower().indexOf("content-length:");
            if (lengthAt >= 0 && lengthAt < end) {
                const qsizetype lineEnd = answer.indexOf("\r\n", lengthAt);
                const qsizetype length =
                    answer.sliced(lengthAt + 15, lineEnd - lengthAt - 15).trimmed().toLongLong();
                if (answer.size() >= end + 4 + length)
                    return answer;
            }
        }
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        // The remaining time is used up across rounds, so a slow trickle of bytes does not extend
        // the total wait. At least 1 ms is passed on even if the deadline runs out just before the
        // call.
        socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return answer + socket.readAll();
}

bool waitForClose(QTcpSocket& socket, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    // Also ends at once for a socket that is already closed. Reading inside the loop throws the
    // bytes away, so call this after readAnswer.
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForDisconnected(int(std::max<qint64>(1, deadline.remainingTime())));
        socket.readAll();
    }
    return socket.state() != QAbstractSocket::ConnectedState;
}

QByteArray get(const QByteArray& path, const QByteArray& extraHeaders = {})
{
    return "GET " + path + " HTTP/1.1\r\nHost: localhost\r\n" + extraHeaders + "\r\n";
}

// Pastes the values in without JSON escaping, so they must not contain quotes or backslashes. For
// "a@b" and "x" the result is {"email":"a@b","password":"x"}.
QByteArray loginBody(const QByteArray& email, const QByteArray& password)
{
    return R"({"email":")" + email + R"(","password":")" + password + R"("})";
}

// Returns at once; the request proceeds only while an event loop runs. The reply belongs to the
// manager, which must outlive it, and waitFor later disposes of it. The /api prefix that the raw
// requests spell out comes with the base here.
QNetworkReply* postLogin(QNetworkAccessManager& network, const QUrl& base, const QByteArray& body)
{
    QNetworkRequest request(QUrl(base.toString() + "/pos-auth/login"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return network.post(request, body);
}

// Status stays 0 when no HTTP answer came, for instance on a connection error or timeout. A
// missing header or a body without a "message" string leaves the other fields empty.
struct Answer {
    int status = 0;
    QByteArray retryAfter;
    QString message;
};

// Turns an asynchronous reply into a plain value. The nested event loop also moves other pending
// replies along. The reply must not be used after this call.
Answer waitFor(QNetworkReply* reply)
{
    // A reply that has finished will not emit finished again, so waiting for it would last the
    // full 30 s. This happens in the flood test, where logins can finish while another reply is
    // awaited.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The loop is the timer's context object, so a timer still pending when the loop is
        // destroyed does nothing.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->rawHeader("Retry-After"),
                  QJsonDocument::fromJson(reply->readAll()).object().value("message").toString()};
    // Everything needed has been copied out by now, and deletion waits until control is back in an
    // event loop.
    reply->deleteLater();
    return answer;
}

// The account whose login is expected to succeed. One test locks it, which stays without effect on
// the others because each starts its own server.
const QByteArray kCashier = "cashier@alrayhan.example";
const QByteArray kPassword = "rayhan-demo-2026";

} // namespace

class TestBackofficeLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void halfSentRequestsAreAnswered408AndClosed()
    {
        BackofficeProcess server;
        // The low idle timeout brings the 408 and the close well within the 10 s that the reading
        // helpers allow.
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
        QVERIFY(readAnswer(*socket).startsWith("HTTP/1.1 401"));
        socket->write(get("/api/pos/categories", "Connection: close\r\n"));
        const QByteArray answer = readAnswer(*socket);
        QVERIFY2(answer.startsWith("HTTP/1.1 401"), answer.constData());
        QVERIFY(answer.toLower().contains("connection: close"));
        QVERIFY(waitForClose(*socket));

        auto old = connectTo(server.apiBase());
        QVERIFY(old);
        old->write("GET /api/pos/categories HTTP/1.0\r\n\r\n");
        QVERIFY(readAnswer(*old).startsWith("HTTP/1.1 401"));
        QVERIFY(waitForClose(*old));
    }

    void openConnectionsAreCapped()
    {
        BackofficeProcess server;
        QVERIFY(server.start({"--seed", "--max-connections", "3"}));
        // Three half-sent requests fill the cap of 3: without the blank line none is complete, so
        // none is answered and finished. The vector keeps them open past the loop.
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(connectTo(server.apiBase()));
            QVERIFY(held.back());
            held.back()->write("GET /api/pos/categories HTTP/1.1\r\n"); // half-sent
        }
        auto refused = connectTo(server.apiBase());
        QVERIFY(refused);
        const QByteArray answer = readAnswer(*refused);
        QVERIFY2(answer.startsWith("HTTP/1.1 503"), answer.constData());
        QVERIFY(waitForClose(*refused));

        // Once one of them goes, a new connection is served again.
        held.front()->abort();
        QByteArray served;
        // Polls because the server learns of the abort in its own time. The pauses add up to 5 s
        // at most, and each failed try gives its own connection back before the next.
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

    // 30 wrong passwords followed by the right one used to succeed.
    void failedLoginsAreLimitedPerAccountAndPerAddress()
    {
        BackofficeProcess server;
        QVERIFY(server.start());
        QNetworkAccessManager network;
        // Waits for one login before the next is sent, so failures are counted in a fixed order.
        const auto login = [&](const QByteArray& email, const QByteArray& password) {
            return waitFor(postLogin(network, server.apiBase(), loginBody(email, password)));
        };
        for (int i = 0; i < 5; ++i)
            QCOMPARE(login(kCashier, "wrong").status, 401);
        // Locked now, the right password included; the answer says for how long.
        const Answer locked = login(kCashier, kPassword);
        // Five failures are still answered with 401; the sixth attempt is refused with 429
        // although its password is right.
        QCOMPARE(locked.status, 429);
        QVERIFY2(locked.message.startsWith("Too many failed logins. Try again in "),
                 qPrintable(locked.message));
        // The wait is in seconds, above 0 and at most 900. A missing header reads as 0 and fails
        // here.
        QVERIFY(locked.retryAfter.toInt() > 0 && locked.retryAfter.toInt() <= 15 * 60);
        // Differently written, the same account.
        QCOMPARE(login("  CASHIER@alrayhan.example", kPassword).status, 429);

        // Other accounts may still try, until this address has failed 20 times.
        for (int i = 5; i < 20; ++i)
            QCOMPARE(login("nobody" + QByteArray::number(i) + "@example.com", "x").status, 401);
        // The cashier's 5 failures and 15 more for i = 5 to 19 make 20, so this one is refused.
        // The two 429 answers above must not count as failures, or the loop would meet the limit
        // two logins early. Its accounts all differ, so the limit of five per account stays out of
        // play.
        QCOMPARE(login("someone-else@example.com", "x").status, 429);
    }

    // A flood of logins used to push other requests to 1.5 s: the password checks
    // now run beside the thread that answers everything else.
    void passwordChecksDoNotHoldUpOtherRequests()
    {
        BackofficeProcess server;
        QVERIFY(server.start());
        // One manager per login, since a QNetworkAccessManager opens at most six connections to a
        // host at a time and would hold back two of the eight.
        std::vector<std::unique_ptr<QNetworkAccessManager>> clients;
        QList<QNetworkReply*> logins;
        int loginsDone = 0;
        // Takes the value of loginsDone at the moment the other request finishes; -1 means that
        // has not happened yet.
        int loginsDoneWhenOtherAnswered = -1;
        // Unknown accounts cost a full password check too.
        for (int i = 0; i < 8; ++i) {
            clients.push_back(std::make_unique<QNetworkAccessManager>());
            QNetworkReply* reply =
                postLogin(*clients.back(), server.apiBase(),
                          loginBody("flood" + QByteArray::number(i) + "@example.com", "x"));
            connect(reply, &QNetworkReply::finished, this, [&loginsDone] { ++loginsDone; });
            logins.append(reply);
        }
        // Sent once the logins are on their way.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(logins.begin(), logins.end(), [](QNetworkReply* r) { return r->isRunning(); }),
            10000);
        // A reply counts as running from post() until it finishes, whether sent or not. These 50
        // ms of event loop let the logins go out first.
        QTest::qWait(50);
        // A manager of its own keeps this request from queueing behind a login on a shared
        // connection.
        QNetworkAccessManager other;
        QNetworkReply* categories =
            other.get(QNetworkRequest(QUrl(server.apiBase().toString() + "/pos/categories")));
        connect(categories, &QNetworkReply::finished, this,
                [&] { loginsDoneWhenOtherAnswered = loginsDone; });

        // Logins that finish during this wait raise loginsDone, which is why the count is noted in
        // the slot and not read afterwards.
        QCOMPARE(waitFor(categories).status, 401);
        for (QNetworkReply* reply : logins)
            QCOMPARE(waitFor(reply).status, 401);
        // With a count of 3, five logins were still open when the other answer came. A count of 8
        // means it came only after all of them.
        QVERIFY2(loginsDoneWhenOtherAnswered < 8, QByteArray::number(loginsDoneWhenOtherAnswered));
    }

    // A client that leaves while its password is checked must not take the server down.
    void clientsLeavingDuringTheirLoginLeaveTheServerServing()
    {
        BackofficeProcess server;
        QVERIFY(server.start());
        const QByteArray body = loginBody(kCashier, kPassword);
        for (int i = 0; i < 4; ++i) {
            auto socket = connectTo(server.apiBase());
            QVERIFY(socket);
            // The length matches the body, so the server gets a complete login and can start
            // checking the password.
            socket->write("POST /api/pos-auth/login HTTP/1.1\r\nHost: localhost\r\nContent-Type: "
                          "application/json\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
            // write() only buffers, and abort() discards what is still buffered. Without this wait
            // the server might see a bare connection and no login.
            socket->waitForBytesWritten(5000);
            socket->abort();
        }
        QNetworkAccessManager network;
        // A full login with the right password has to work after the four abandoned ones, which
        // shows that password checks still run and not just that the port is open.
        QCOMPARE(waitFor(postLogin(network, server.apiBase(), body)).status, 200);
        QVERIFY(server.processId() > 0);
    }
};

// Provides main() without a GUI; the .moc include below is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBackofficeLimits)
#include "test_backoffice_limits.moc"
