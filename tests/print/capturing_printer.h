#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// A network printer on loopback that keeps what each connection sent, in the
// order the connections came.
class CapturingPrinter : public QObject
{
public:
    CapturingPrinter()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (auto* socket = m_server.nextPendingConnection()) {
                const auto index = received.size();
                received.append(QByteArray());
                QObject::connect(socket, &QTcpSocket::readyRead, this,
                                 [this, socket, index] { received[index] += socket->readAll(); });
                QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    ++closed;
                    socket->deleteLater();
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }
    QTcpServer& server() { return m_server; }

    QList<QByteArray> received;
    int closed = 0;

private:
    QTcpServer m_server;
};
