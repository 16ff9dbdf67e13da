#pragma once

#include "data/print/printer_status.h"
#include "data/print/tcp_connection_result.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

class QTcpSocket;

// Raw bytes to a network receipt printer over one TCP connection at a time.
// Callers go connect -> sendData -> disconnect; the only thing read back is
// the printer's answer to a status request.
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
    // Asks the connected printer for its off-line cause and paper sensor (DLE EOT 2
    // and 4). Absent when it does not answer within `timeout`, as many printers
    // do not: the status is then unknown, and printing goes on as before.
    QCoro::Task<std::optional<PrinterStatus>> queryStatus(std::chrono::milliseconds timeout);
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
