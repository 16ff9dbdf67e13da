#include "virtual_printer_server.h"

#include <QDateTime>
#include <QDir>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace
{
// Small kernel buffers for the slow and stalling modes: otherwise the kernel would
// swallow a whole receipt and the sender would never notice the printer dragging.
constexpr int kSmallReceiveBuffer = 4096;

struct Job {
    QByteArray bytes;
    bool finished = false;
    // Status requests are answered while they open the connection; the first other
    // byte ends that (inside a raster image 10 04 is only data).
    qsizetype statusScanned = 0;
    bool inStatusPrefix = true;
    QStringList answers; // "n=byte" for each answered request
};

QString peerOf(const QTcpSocket* socket)
{
    return QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
}
} // namespace

VirtualPrinterServer::VirtualPrinterServer(VirtualPrinterOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_writer(m_options.outFolder)
{
    connect(&m_server, &QTcpServer::newConnection, this, &VirtualPrinterServer::accept);
}

bool VirtualPrinterServer::start(QString* error)
{
    if (!QDir().mkpath(m_writer.folder())) {
        *error = QStringLiteral("cannot create %1").arg(m_writer.folder());
        return false;
    }
    if (!m_server.listen(m_options.host, m_options.port)) {
        *error = QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(m_options.host.toString())
                     .arg(m_options.port)
                     .arg(m_server.errorString());
        return false;
    }
    // Port 0 asked for a free port: keep it for later "listen" commands.
    m_options.port = m_server.serverPort();
    m_address = QStringLiteral("%1:%2").arg(m_options.host.toString()).arg(m_options.port);
    if (m_options.refuse) {
        m_server.close();
        say(QStringLiteral("refusing on %1").arg(m_address));
        return true;
    }
    say(QStringLiteral("listening on %1, jobs go to %2").arg(m_address, m_writer.folder()));
#ifdef Q_OS_UNIX
    if (m_options.fault == FaultMode::stall || m_options.fault == FaultMode::slow) {
        // Accepted sockets inherit the listening socket's receive buffer size.
        const int size = kSmallReceiveBuffer;
        ::setsockopt(int(m_server.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
#endif
    return true;
}

void VirtualPrinterServer::listen()
{
    if (m_server.isListening())
        return;
    m_options.refuse = false;
    QString error;
    if (!start(&error))
        say(error);
}

void VirtualPrinterServer::refuse()
{
    if (!m_server.isListening())
        return;
    m_server.close();
    say(QStringLiteral("refusing on %1").arg(m_address));
}

bool VirtualPrinterServer::command(const QByteArray& line)
{
    if (line == "refuse")
        refuse();
    else if (line == "listen")
        listen();
    else if (m_options.condition.apply(line))
        say(QStringLiteral("condition: ") + m_options.condition.describe());
    else
        return false;
    return true;
}

void VirtualPrinterServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        const int connection = ++m_connections;
        const QString peer = peerOf(socket);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        switch (m_options.fault) {
        case FaultMode::closeAtOnce:
            say(QStringLiteral("connection %1 from %2: closed at once").arg(connection).arg(peer));
            socket->close();
            break;
        case FaultMode::stall:
            // Qt stops reading from the kernel once its own buffer is full.
            socket->setReadBufferSize(1);
            say(QStringLiteral("connection %1 from %2: accepted, never read").arg(connection).arg(peer));
            break;
        case FaultMode::slow:
        case FaultMode::closeAfter:
        case FaultMode::none:
            receive(socket, connection);
            break;
        }
    }
}

void VirtualPrinterServer::receive(QTcpSocket* socket, int connection)
{
    auto job = std::make_shared<Job>();
    // Answers the status requests that arrived, at once, like a printer's real-time commands.
    auto answer = [this, socket, job] {
        while (job->inStatusPrefix && job->statusScanned < job->bytes.size()) {
            const QByteArray rest = job->bytes.sliced(
                job->statusScanned, std::min<qsizetype>(3, job->bytes.size() - job->statusScanned));
            if (!QByteArray::fromHex("1004").startsWith(rest.first(std::min<qsizetype>(2, rest.size())))) {
                job->inStatusPrefix = false;
                break;
            }
            if (rest.size() < 3)
                return; // the rest of the request is still on its way
            const int n = quint8(rest[2]);
            if (n < 1 || n > 4) {
                job->inStatusPrefix = false;
                break;
            }
            job->statusScanned += 3;
            const quint8 status = m_options.condition.statusByte(n);
            job->answers.append(QStringLiteral("%1=%2").arg(n).arg(status, 2, 16, QLatin1Char('0')));
            if (!m_options.condition.silent && socket->state() == QAbstractSocket::ConnectedState)
                socket->write(QByteArray(1, char(status)));
        }
    };
    auto finish = [this, socket, connection, job, answer] {
        if (job->finished)
            return;
        job->finished = true;
        if (m_options.fault != FaultMode::closeAfter)
            job->bytes.append(socket->readAll());
        answer();
        finishJob(connection,
                  job->inStatusPrefix && job->statusScanned == job->bytes.size() ? QByteArray() : job->bytes,
                  job->answers);
    };
    connect(socket, &QTcpSocket::disconnected, this, finish);

    if (m_options.fault == FaultMode::slow) {
        // Tenths of a second for ordinary rates, one byte at a time for very slow ones.
        const qint64 rate = m_options.bytesPerSecond;
        const qint64 chunk = std::max<qint64>(1, rate / 10);
        socket->setReadBufferSize(chunk);
        auto* timer = new QTimer(socket);
        timer->setInterval(int(std::max<qint64>(1, 1000 * chunk / rate)));
        connect(timer, &QTimer::timeout, socket, [socket, job, chunk, answer] {
            job->bytes.append(socket->read(chunk));
            answer();
        });
        timer->start();
        return;
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, connection, job, finish, answer] {
        if (m_options.fault != FaultMode::closeAfter) {
            job->bytes.append(socket->readAll());
            answer();
            return;
        }
        job->bytes.append(socket->read(m_options.closeAfterBytes - job->bytes.size()));
        answer();
        if (job->bytes.size() < m_options.closeAfterBytes)
            return;
        say(QStringLiteral("connection %1 from %2: closed after %3 bytes")
                .arg(connection)
                .arg(peerOf(socket))
                .arg(job->bytes.size()));
        finish();
        socket->abort();
    });
}

void VirtualPrinterServer::finishJob(int connection, const QByteArray& bytes, const QStringList& answers)
{
    if (bytes.isEmpty()) {
        if (answers.isEmpty())
            say(QStringLiteral("connection %1: closed without data").arg(connection));
        else
            say(QStringLiteral("connection %1: %2 status requests %3")
                    .arg(connection)
                    .arg(m_options.condition.silent ? QStringLiteral("ignored") : QStringLiteral("answered"))
                    .arg(answers.join(QLatin1Char(','))));
        return;
    }
    const int number = ++m_jobs;
    const QString base = m_writer.freeBaseName(QStringLiteral("job-") +
                                               QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
    const auto job = m_writer.write(base, bytes);
    if (!job) {
        say(QStringLiteral("job %1: %2 bytes, not saved: %3").arg(number).arg(bytes.size()).arg(job.error()));
        return;
    }
    const EscPosSummary& s = job->summary;
    QStringList pins;
    for (const DecodedDrawerKick& kick : s.drawerKicks)
        pins.append(QStringLiteral("pin%1").arg(kick.pin));
    say(QStringLiteral(
            "job %1: %2 bytes, pages=%3 cuts=%4 qr=%5 kicks=%6 unknown=%7 truncated=%8 status=%9 -> %10")
            .arg(number)
            .arg(bytes.size())
            .arg(s.pages.size())
            .arg(s.cuts.size())
            .arg(s.qrCodes.size())
            .arg(pins.isEmpty() ? QStringLiteral("none") : pins.join(QLatin1Char(',')))
            .arg(s.unknownCommandCount)
            .arg(s.truncated ? QStringLiteral("yes") : QStringLiteral("no"))
            .arg(s.statusRequests.size())
            .arg(QDir(m_writer.folder()).filePath(base)));
}

void VirtualPrinterServer::say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}
