#include "body_limited_tcp_server.h"

#include <QDebug>
#include <QTcpSocket>

#include <memory>

BodyLimitedTcpServer::BodyLimitedTcpServer(qint64 maxRequestBytes, QObject* parent)
    : QTcpServer(parent), m_maxRequestBytes(maxRequestBytes)
{
}

void BodyLimitedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Bytes received since the last answer went out. Connected before the HTTP
    // server's own reader, so it sees each chunk first.
    auto received = std::make_shared<qint64>(0);
    connect(socket, &QTcpSocket::bytesWritten, socket, [received] { *received = 0; });
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
        *received += socket->bytesAvailable();
        if (*received <= m_maxRequestBytes)
            return;
        qWarning().noquote() << "[Backoffice] A request larger than" << m_maxRequestBytes
                             << "bytes was cut off";
        disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        const QByteArray body = QByteArrayLiteral("{\"message\":\"The request is too large.\"}");
        socket->write(
            "HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\nConnection: close\r\n"
            "Content-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->flush();
        socket->abort();
    });
    addPendingConnection(socket);
}
