#pragma once

#include "virtual_printer_options.h"

#include "data/print/decoder/decoded_job_writer.h"

#include <QObject>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// The raw-port side of the virtual printer: accepts connections, treats each one's
// bytes as a job (or misbehaves as the fault mode says) and reports on standard output.
class VirtualPrinterServer : public QObject
{
    Q_OBJECT
public:
    explicit VirtualPrinterServer(VirtualPrinterOptions options, QObject* parent = nullptr);

    // Listens, or with --refuse only reserves the port it will listen on later.
    bool start(QString* error);
    void listen();
    void refuse();
    // One line from standard input: "refuse", "listen" or a condition; false when unknown.
    bool command(const QByteArray& line);

private:
    void accept();
    void receive(QTcpSocket* socket, int connection);
    void finishJob(int connection, const QByteArray& bytes, const QStringList& answers);
    static void say(const QString& line);

    VirtualPrinterOptions m_options;
    DecodedJobWriter m_writer;
    QTcpServer m_server;
    QString m_address;
    int m_connections = 0;
    int m_jobs = 0;
};
