#pragma once

#include "data/print/tcp_connection_result.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

class QTcpSocket;

// Raw bytes to a network receipt printer over one TCP connection at a time.
// Callers go connect -> sendData -> disconnect; nothing is read back.
class NativeTcpService
{
public:
    struct Timings {
        // Pause between the last flush and closing, so the printer drains its input.
        std::chrono::milliseconds closeDelay{500};
        // A printer that stops reading (paper out, jammed) must not hold a job forever.
        std::chrono::milliseconds sendStallTimeout{30000};
    };

    explicit NativeTcpService(Timings timings);
    NativeTcpService() : NativeTcpService(Timings{}) {}
    ~NativeTcpService();
    NativeTcpService(const NativeTcpService&) = delete;
    NativeTcpService& operator=(const NativeTcpService&) = delete;

    QCoro::Task<TcpConnectionResult> connect(QString host, int port, std::chrono::milliseconds timeout);
    // True when every byte was handed to the operating system.
    QCoro::Task<bool> sendData(QByteArray bytes);
    // Never fails; always ends without a connection.
    QCoro::Task<> disconnect();
    // Drops the connection at once, without flushing or waiting.
    void dispose();

private:
    Timings m_timings;
    std::shared_ptr<QTcpSocket> m_socket;
    // Lets a coroutine that resumes after the service was destroyed notice it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
