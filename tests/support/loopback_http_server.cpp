#include "loopback_http_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

QByteArray LoopbackHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool LoopbackHttpServer::Request::hasHeader(const QByteArray& name) const
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent)
{
    m_handler = [](const Request&) { return Reply{200, "{}"}; };
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("loopback server cannot listen: %s", qPrintable(m_server.errorString()));
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

quint16 LoopbackHttpServer::port() const
{
    return m_server.serverPort();
}

QUrl LoopbackHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void LoopbackHttpServer::setHandler(std::function<Reply(const Request&)> handler)
{
    m_handler = std::move(handler);
}

void LoopbackHttpServer::answer(int status, const QByteArray& body, const QByteArray& contentType)
{
    m_handler = [=](const Request&) { return Reply{status, body, contentType, Behaviour::answer}; };
}

void LoopbackHttpServer::answerWith(Behaviour behaviour, int status, const QByteArray& body)
{
    m_handler = [=](const Request&) { return Reply{status, body, "application/json", behaviour}; };
}

quint16 LoopbackHttpServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One request per connection: every answer closes it.
    {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> start = lines.first().trimmed().split(' ');
        if (start.size() < 2)
            return socket->abort();
        request.method = start[0];
        const QByteArray target = start[1];
        const qsizetype question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        if (question >= 0) {
            for (const QByteArray& pair : target.mid(question + 1).split('&')) {
                const qsizetype eq = pair.indexOf('=');
                const QByteArray key = eq < 0 ? pair : pair.left(eq);
                const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
                request.query.append({QUrl::fromPercentEncoding(key), QUrl::fromPercentEncoding(value)});
            }
        }
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            if (line.endsWith('\r'))
                line.chop(1);
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            QByteArray value = line.mid(colon + 1);
            if (value.startsWith(' '))
                value.remove(0, 1);
            request.headers.append({line.left(colon), value});
            if (line.left(colon).compare("Content-Length", Qt::CaseInsensitive) == 0)
                contentLength = value.trimmed().toLongLong();
        }
        const qsizetype total = headerEnd + 4 + contentLength;
        if (buffer.size() < total)
            return;
        request.body = buffer.mid(headerEnd + 4, contentLength);
        request.raw = buffer.left(total);
        m_buffers.remove(socket);
        m_requests.append(request);
        respond(socket, request);
    }
}

void LoopbackHttpServer::respond(QTcpSocket* socket, const Request& request)
{
    const Reply reply = m_handler(request);
    if (reply.behaviour == Behaviour::never)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    if (reply.behaviour != Behaviour::noLength)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (reply.behaviour == Behaviour::closeMidBody) {
        socket->write(reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    if (reply.behaviour == Behaviour::trickle) {
        // The timer belongs to the socket: a client that gives up ends it.
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket,
                [socket, timer, body = reply.body, sent = qsizetype(0)]() mutable {
                    if (sent == body.size()) {
                        timer->stop();
                        socket->disconnectFromHost();
                        return;
                    }
                    socket->write(body.mid(sent++, 1));
                });
        timer->start(trickleInterval);
        return;
    }
    socket->write(reply.body);
    socket->disconnectFromHost();
}
