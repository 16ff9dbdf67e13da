#pragma once

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>

// The listener under the HTTP server, which keeps every connection in bounds
// before the HTTP server sees it:
// - a request that sends more than `maxRequestBytes` is answered 413 and cut off
//   (the HTTP server reads a whole request into memory before a handler can refuse it);
// - a connection that sends and receives nothing for `idleTimeout` is closed, and
//   a request not received whole within `requestTimeout` of its first byte is
//   answered 408 and closed, so half-sent requests do not stay open;
// - beyond `maxConnections` open connections a new one is answered 503 and closed;
// - after answering a request that asked for "Connection: close" (or an HTTP/1.0
//   request without keep-alive) the connection is closed.
class LimitedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    struct Limits {
        qint64 maxRequestBytes = 4 * 1024 * 1024;
        int maxConnections = 128;
        std::chrono::milliseconds idleTimeout{30000};
        std::chrono::milliseconds requestTimeout{60000};
    };

    explicit LimitedTcpServer(Limits limits, QObject* parent = nullptr);

    // The connection whose bytes are being read: while the HTTP server's handler of a
    // request runs, the connection the request came on.
    QTcpSocket* readingSocket() const { return m_reading; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void watch(QTcpSocket* socket);

    Limits m_limits;
    int m_open = 0;
    QPointer<QTcpSocket> m_reading;
};
