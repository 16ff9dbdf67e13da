#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// A network printer on loopback that keeps what each connection sent, in the
// order the connections came, and when its last byte so far arrived.
class CapturingPrinter : public QObject
{
public:
    CapturingPrinter()
    {
        m_clock.start();
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (auto* socket = m_server.nextPendingConnection()) {
                const auto index = received.size();
                received.append(QByteArray());
                lastByteAt.append(0);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] {
                    received[index] += socket->readAll();
                    lastByteAt[index] = elapsed();
                });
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
    // Nanoseconds since the printer was made, the clock of lastByteAt.
    qint64 elapsed() const { return m_clock.nsecsElapsed(); }

    QList<QByteArray> received;
    QList<qint64> lastByteAt;
    int closed = 0;

private:
    QTcpServer m_server;
    QElapsedTimer m_clock;
};
