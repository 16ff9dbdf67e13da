#include "capturing_printer.h"
#include "data/print/native_tcp_service.h"
#include "message_capture.h"

#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = char(i * 7 + i / 251);
    }
    return bytes;
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort(); // closed again when probe goes
}

} // namespace

class NativeTcpServiceTest : public QObject
{
    Q_OBJECT

    // A generous stall bound: a busy machine must not look like a stalled printer.
    static NativeTcpService::Timings fast() { return {.closeDelay = 10ms, .sendStallTimeout = 5s}; }

private Q_SLOTS:
    void deliversEveryByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("receipt") << pattern(3000);
        QTest::newRow("empty") << QByteArray();
        // More than the kernel's socket buffers hold: the send must wait for the printer.
        QTest::newRow("larger than the socket buffers") << pattern(24 * 1024 * 1024);
    }

    void deliversEveryByte()
    {
        QFETCH(QByteArray, bytes);
        CapturingPrinter printer;
        NativeTcpService service(fast());
        MessageCapture log;

        const auto connected = QCoro::waitFor(service.connect("127.0.0.1", printer.port(), 2s));
        QCOMPARE(connected, TcpConnectionResult::connected());
        QVERIFY(QCoro::waitFor(service.sendData(bytes)));
        QCoro::waitFor(service.disconnect());

        QTRY_COMPARE(printer.closed, 1);
        QCOMPARE(printer.received.size(), 1);
        QVERIFY(printer.received.first() == bytes);
        const auto lines = log.linesWith("[NativeTcp]");
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].contains(QStringLiteral("127.0.0.1:%1").arg(printer.port())));
        QVERIFY(lines[1].contains(QStringLiteral("127.0.0.1:%1").arg(printer.port())));
        QCOMPARE(lines[2], QStringLiteral("[NativeTcp] ✅ Android: Sent %1 bytes").arg(bytes.size()));
        QCOMPARE(lines[3], QStringLiteral("[NativeTcp] Android: Socket closed"));
    }

    void connectFailures_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("refused") << int(closedPort()) << "فشل الاتصال: Connection refused"
                                 << "[NativeTcp] ❌ Android: SocketException: Connection refused";
        QTest::newRow("port out of range") << 70000 << "Invalid port: 70000"
                                           << "[NativeTcp] ❌ Android: Exception: Invalid port: 70000";
    }

    void connectFailures()
    {
        QFETCH(int, port);
        QFETCH(QString, error);
        QFETCH(QString, logLine);
        NativeTcpService service(fast());
        MessageCapture log;

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(QCoro::waitFor(service.connect("127.0.0.1", port, 20s)),
                 TcpConnectionResult::failure(error));
        QVERIFY2(clock.elapsed() < 10000, "a refusal ends the attempt before the time-out");
        QCOMPARE(log.linesWith("[NativeTcp]").last(), logLine);
        QVERIFY(!QCoro::waitFor(service.sendData("x")));
    }

    // A listener whose backlog is full never answers the handshake.
    void connectTimesOutOnSilentHost()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        QCOMPARE(::listen(fd, 0), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        const quint16 port = ntohs(address.sin_port);
        std::vector<std::unique_ptr<QTcpSocket>> fillers;
        for (int i = 0; i < 3; ++i) {
            fillers.push_back(std::make_unique<QTcpSocket>());
            fillers.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        QTest::qWait(100);

        NativeTcpService service(fast());
        MessageCapture log;
        QElapsedTimer clock;
        clock.start();
        const auto result = QCoro::waitFor(service.connect("127.0.0.1", port, 300ms));
        ::close(fd);

        QCOMPARE(result, TcpConnectionResult::failure("فشل الاتصال: Connection timed out"));
        QVERIFY2(clock.elapsed() < 3000, "the caller's time-out bounds the attempt");
        QCOMPARE(log.linesWith("[NativeTcp]").last(),
                 QStringLiteral("[NativeTcp] ❌ Android: SocketException: Connection timed out"));
    }

    void failedConnectKeepsTheOpenConnection()
    {
        CapturingPrinter printer;
        NativeTcpService service(fast());
        QVERIFY(QCoro::waitFor(service.connect("127.0.0.1", printer.port(), 2s)).success);
        QVERIFY(!QCoro::waitFor(service.connect("127.0.0.1", closedPort(), 2s)).success);
        QVERIFY(QCoro::waitFor(service.sendData("still here")));
        QCoro::waitFor(service.disconnect());
        QTRY_COMPARE(printer.closed, 1);
        QCOMPARE(printer.received, QList<QByteArray>{"still here"});
    }

    void nothingToSendWithoutConnection()
    {
        CapturingPrinter printer;
        NativeTcpService service(fast());
        MessageCapture log;

        QVERIFY(!QCoro::waitFor(service.sendData("x")));
        QVERIFY(QCoro::waitFor(service.connect("127.0.0.1", printer.port(), 2s)).success);
        QCoro::waitFor(service.disconnect());
        log.clear();
        QCoro::waitFor(service.disconnect()); // nothing held: returns at once, says nothing
        QVERIFY(!QCoro::waitFor(service.sendData("x")));
        QVERIFY(QCoro::waitFor(service.connect("127.0.0.1", printer.port(), 2s)).success);
        service.dispose();
        QVERIFY(!QCoro::waitFor(service.sendData("x")));

        QCOMPARE(log.linesWith("[NativeTcp] ❌"),
                 QStringList(2, QStringLiteral("[NativeTcp] ❌ Android: No active socket to send data")));
        QTRY_COMPARE(printer.closed, 2);
        QCOMPARE(printer.received, (QList<QByteArray>{QByteArray(), QByteArray()}));
    }

    // A printer that stops reading (paper out) must fail the send, not hang the job.
    void stalledPrinterFailsTheSend()
    {
        CapturingPrinter printer;
        printer.server().pauseAccepting(); // the kernel completes the handshake, nobody reads
        NativeTcpService service({.closeDelay = 10ms, .sendStallTimeout = 300ms});
        MessageCapture log;

        QVERIFY(QCoro::waitFor(service.connect("127.0.0.1", printer.port(), 2s)).success);
        QVERIFY(!QCoro::waitFor(service.sendData(pattern(64 * 1024 * 1024))));
        QVERIFY(log.linesWith("[NativeTcp] ❌ Android: Send error: ").size() == 1);
        service.dispose();
    }
};

QTEST_GUILESS_MAIN(NativeTcpServiceTest)
#include "test_native_tcp_service.moc"
