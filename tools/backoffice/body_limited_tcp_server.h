#pragma once

#include <QTcpServer>

// The HTTP server reads a whole request into memory before a handler can refuse
// it. This listener cuts a connection once one request has sent more than
// `maxRequestBytes`, answering 413, so no body can exhaust memory.
class BodyLimitedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    BodyLimitedTcpServer(qint64 maxRequestBytes, QObject* parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    qint64 m_maxRequestBytes;
};
