/*
 * Talks to a printer over one QTcpSocket without blocking the event loop, since every wait is a
 * co_await with a time limit or a fixed pause. connect works on a local socket and stores it in
 * m_socket only once it is connected, so a failed try leaves the member as it was. sendData and
 * queryStatus copy that shared pointer first, which keeps the socket in existence if disconnect or
 * dispose empties the member while they are suspended.
 */
#include "data/print/native_tcp_service.h"

#include <QCoro/QCoroAbstractSocket>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QTcpSocket>

namespace
{

void log(const QString& line)
{
    qDebug().noquote() << QStringLiteral("[NativeTcp] ") + line;
}

// Deleted from the event loop: a coroutine may resume inside one of the socket's own signals.
std::shared_ptr<QTcpSocket> makeSocket()
{
    // The deleter runs when the last copy of the pointer goes, be it m_socket or a local in a
    // suspended coroutine.
    return {new QTcpSocket, [](QTcpSocket* socket) { socket->deleteLater(); }};
}

} // namespace

NativeTcpService::NativeTcpService(Timings timings) : m_timings(timings) {}

NativeTcpService::~NativeTcpService() = default;

QCoro::Task<TcpConnectionResult> NativeTcpService::connect(QString host, int port,
                                                           std::chrono::milliseconds timeout)
{
    log(QStringLiteral("Android: Connecting to %1:%2...").arg(host).arg(port));
    if (port < 1 || port > 65535) {
        const QString error = QStringLiteral("Invalid port: %1").arg(port);
        log(QStringLiteral("❌ Android: Exception: ") + error);
        co_return TcpConnectionResult::failure(error);
    }

    // Kept in the coroutine's frame, so that it can be tested after the waits without reading a
    // member of a service that may be gone.
    std::weak_ptr<bool> alive = m_alive;
    auto socket = makeSocket();
    // Waits for the outcome rather than only for success, so that a refused or
    // unknown host fails at once instead of after the whole time-out.
    socket->connectToHost(host, quint16(port));
    // One deadline covers all waits, because stateChanged also fires for steps in between. With a
    // timeout of 3000 ms, a host lookup that takes 400 ms leaves 2600 ms for the next wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (socket->state() != QAbstractSocket::ConnectedState &&
           socket->state() != QAbstractSocket::UnconnectedState) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero()) {
            break;
        }
        co_await qCoro(socket.get(), &QAbstractSocket::stateChanged, left);
    }
    const bool connected = socket->state() == QAbstractSocket::ConnectedState;
    if (!connected) {
        // A time-out leaves the socket still trying, with no error of its own.
        const QString message = socket->error() == QAbstractSocket::UnknownSocketError
                                    ? QStringLiteral("Connection timed out")
                                    : socket->errorString();
        socket->abort();
        log(QStringLiteral("❌ Android: SocketException: ") + message);
        co_return TcpConnectionResult::failure(QStringLiteral("فشل الاتصال: ") + message);
    }
    // Must come before m_socket is assigned, as that member dies with the service. The local
    // pointer then releases the new socket.
    if (alive.expired()) {
        co_return TcpConnectionResult::failure(QStringLiteral("فشل الاتصال: service closed"));
    }
    m_socket = socket;
    log(QStringLiteral("✅ Android: Connected to %1:%2").arg(host).arg(port));
    co_return TcpConnectionResult::connected();
}

QCoro::Task<bool> NativeTcpService::sendData(QByteArray bytes)
{
    const auto socket = m_socket;
    if (!socket) {
        log(QStringLiteral("❌ Android: No active socket to send data"));
        co_return false;
    }
    // Copied before the first wait; from here on only locals are used, so resuming does not depend
    // on the service.
    const auto stallTimeout = m_timings.sendStallTimeout;
    const auto fail = [](const QString& error) {
        log(QStringLiteral("❌ Android: Send error: ") + error);
        return false;
    };

    if (socket->state() != QAbstractSocket::ConnectedState) {
        co_return fail(socket->errorString());
    }
    // write only queues the bytes in the socket's buffer; the loop below waits until they have
    // left it.
    if (socket->write(bytes) != bytes.size()) {
        co_return fail(socket->errorString());
    }
    // The limit applies to each round, not to the whole transfer. If 8000 waiting bytes shrink to
    // 5000, a new round starts with the full time; if that one ends with 5000 still waiting, the
    // send fails.
    while (socket->bytesToWrite() > 0) {
        const qint64 left = socket->bytesToWrite();
        co_await qCoro(socket.get()).waitForBytesWritten(stallTimeout);
        if (socket->state() != QAbstractSocket::ConnectedState) {
            co_return fail(socket->errorString());
        }
        // Judged by what is left rather than by the wait's answer: the last
        // bytes may leave just as the wait gives up.
        if (socket->bytesToWrite() >= left) {
            co_return fail(QStringLiteral("printer accepted nothing for %1 ms (%2 bytes left)")
                               .arg(stallTimeout.count())
                               .arg(socket->bytesToWrite()));
        }
    }
    log(QStringLiteral("✅ Android: Sent %1 bytes").arg(bytes.size()));
    co_return true;
}

QCoro::Task<std::optional<PrinterStatus>> NativeTcpService::queryStatus(std::chrono::milliseconds timeout)
{
    const auto socket = m_socket;
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
        log(QStringLiteral("❌ Android: No active socket to ask for the status"));
        co_return std::nullopt;
    }
    socket->readAll(); // anything the printer sent before is no answer to this
    // Two requests go out in one write, which is why two answer bytes are awaited.
    socket->write(QByteArray::fromHex("100402100404"));
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The two bytes may arrive separately, so one wake-up is not enough, and the second wait gets
    // only the time that remains.
    while (socket->bytesAvailable() < 2 && socket->state() == QAbstractSocket::ConnectedState) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero()) {
            break;
        }
        co_await qCoro(socket.get()).waitForReadyRead(left);
    }
    if (socket->bytesAvailable() < 2) {
        log(QStringLiteral("Android: No status answer within %1 ms — status unknown").arg(timeout.count()));
        co_return std::nullopt;
    }
    const QByteArray answer = socket->read(2);
    // The bytes are passed in the order of the requests. A pair that is not recognised gives an
    // absent status, just like no answer.
    const auto status = PrinterStatus::fromEscPos(std::uint8_t(answer[0]), std::uint8_t(answer[1]));
    log(QStringLiteral("Android: Status %1 — %2")
            .arg(QString::fromLatin1(answer.toHex(' ')),
                 status ? status->diagnosticText() : QStringLiteral("not a status answer")));
    co_return status;
}

QCoro::Task<> NativeTcpService::disconnect()
{
    // Cleared first: whatever happens below, the service ends without a connection.
    const auto socket = std::exchange(m_socket, nullptr);
    if (!socket) {
        co_return;
    }
    // flush sends what it can without blocking; the pause then lets the event loop send the rest
    // before the socket closes.
    socket->flush();
    co_await QCoro::sleepFor(m_timings.closeDelay);
    socket->close();
    log(QStringLiteral("Android: Socket closed"));
}

void NativeTcpService::dispose()
{
    // A sendData still waiting on its own copy finds the socket no longer connected and returns
    // false.
    if (const auto socket = std::exchange(m_socket, nullptr)) {
        socket->abort();
    }
}
