#include "limited_tcp_server.h"

#include <QDebug>
#include <QList>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace
{
// Headers beyond this are not looked at for "Connection: close" (the body cap still holds).
constexpr qsizetype kMaxHeadBytes = 16 * 1024;

// What is known about the request a connection is sending, until it is answered.
struct RequestState {
    qint64 received = 0; // bytes since the last answer went out
    QByteArray head;     // the first bytes, until the header ends
    bool headComplete = false;
    bool closeAfterAnswer = false;
};

bool hasToken(const QByteArray& list, const QByteArray& token)
{
    for (const QByteArray& item : list.split(','))
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// True when the request's header asks the server to close the connection after answering.
bool asksToClose(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    bool close = !lines.isEmpty() && lines.first().trimmed().endsWith("HTTP/1.0");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.first(colon).trimmed().compare("connection", Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray value = line.sliced(colon + 1);
        if (hasToken(value, "close"))
            return true;
        if (hasToken(value, "keep-alive"))
            close = false;
    }
    return close;
}

// Answers with a JSON message and ends the connection; the HTTP server reads no more of it.
void refuse(QTcpSocket* socket, const QByteArray& statusLine, const QString& text, bool abort)
{
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    const QByteArray body = "{\"message\":\"" + text.toUtf8() + "\"}";
    socket->write("HTTP/1.1 " + statusLine +
                  "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket->flush();
    if (abort)
        socket->abort();
    else
        socket->disconnectFromHost();
}
} // namespace

LimitedTcpServer::LimitedTcpServer(Limits limits, QObject* parent) : QTcpServer(parent), m_limits(limits) {}

void LimitedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (m_open >= m_limits.maxConnections) {
        qWarning().noquote() << "[Backoffice] More than" << m_limits.maxConnections
                             << "open connections; a new one was refused";
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        refuse(socket, "503 Service Unavailable", QStringLiteral("Too many open connections; try again."),
               false);
        return;
    }
    ++m_open;
    connect(socket, &QObject::destroyed, this, [this] { --m_open; });
    watch(socket);
    addPendingConnection(socket);
}

void LimitedTcpServer::watch(QTcpSocket* socket)
{
    auto state = std::make_shared<RequestState>();
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(m_limits.idleTimeout);
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    deadline->setInterval(m_limits.requestTimeout);
    idle->start();

    const auto timedOut = [socket, state] {
        if (state->received == 0) {
            socket->disconnectFromHost();
            return;
        }
        qWarning().noquote() << "[Backoffice] A request that did not arrive in time was cut off";
        refuse(socket, "408 Request Timeout", QStringLiteral("The request did not arrive in time."), false);
    };
    connect(idle, &QTimer::timeout, socket, timedOut);
    connect(deadline, &QTimer::timeout, socket, timedOut);

    // Connected before the HTTP server's own reader, so it sees each chunk first.
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, state, idle, deadline] {
        m_reading = socket;
        const qint64 available = socket->bytesAvailable();
        if (available <= 0)
            return;
        idle->start();
        if (state->received == 0)
            deadline->start();
        state->received += available;
        if (state->received > m_limits.maxRequestBytes) {
            qWarning().noquote() << "[Backoffice] A request larger than" << m_limits.maxRequestBytes
                                 << "bytes was cut off";
            refuse(socket, "413 Payload Too Large", QStringLiteral("The request is too large."), true);
            return;
        }
        if (state->headComplete)
            return;
        // The HTTP server has read what came before, so these are the new bytes.
        state->head += socket->peek(std::min<qint64>(available, kMaxHeadBytes - state->head.size()));
        const qsizetype end = state->head.indexOf("\r\n\r\n");
        if (end < 0 && state->head.size() < kMaxHeadBytes)
            return;
        state->headComplete = true;
        state->closeAfterAnswer = asksToClose(end < 0 ? state->head : state->head.first(end));
        state->head.clear();
    });
    // An answer is written whole at once; once it has gone out, the next request starts.
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket, state, idle, deadline] {
        idle->start();
        if (socket->bytesToWrite() > 0)
            return;
        deadline->stop();
        const bool close = state->closeAfterAnswer;
        *state = RequestState{};
        if (close)
            socket->disconnectFromHost();
    });
}
