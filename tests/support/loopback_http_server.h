#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <utility>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 (free port) inside the test process.
// It records every request and answers with whatever the handler says.
class LoopbackHttpServer : public QObject
{
public:
    struct Request {
        QByteArray method;
        QByteArray path;                      // as sent, still percent-encoded
        QList<QPair<QString, QString>> query; // decoded, in the order sent
        // Header values as sent, without the one blank that separates them
        // from the colon (so a value's own leading blank survives).
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray raw; // the whole request as received

        // First header of that name (case-insensitive); null when missing.
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
    };

    enum class Behaviour {
        answer,       // the whole answer, then close
        closeMidBody, // the headers and half the body, then close
        never,        // read the request and stay silent
        trickle,      // the headers, then one byte of the body every trickleInterval
        noLength,     // the whole answer without Content-Length, ended by closing
    };

    struct Reply {
        // A constructor rather than an aggregate, so that a reply may leave
        // out the members it does not need.
        Reply(int status = 200, QByteArray body = {}, QByteArray contentType = "application/json",
              Behaviour behaviour = Behaviour::answer, QList<QPair<QByteArray, QByteArray>> headers = {})
            : status(status), body(std::move(body)), contentType(std::move(contentType)),
              behaviour(behaviour), headers(std::move(headers))
        {
        }

        int status;
        QByteArray body;
        QByteArray contentType;
        Behaviour behaviour;
        QList<QPair<QByteArray, QByteArray>> headers; // further headers, e.g. Location
    };

    static constexpr int trickleInterval = 50; // ms

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    QUrl url() const; // "http://127.0.0.1:<port>"
    quint16 port() const;

    // The handler decides every answer; the default answers 200 "{}".
    void setHandler(std::function<Reply(const Request&)> handler);
    // The same answer to every request.
    void answer(int status, const QByteArray& body, const QByteArray& contentType = "application/json");
    void answerWith(Behaviour behaviour, int status = 200, const QByteArray& body = "{}");

    const QList<Request>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

    // A port on 127.0.0.1 that nothing listens on.
    static quint16 closedPort();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Request& request);

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
    std::function<Reply(const Request&)> m_handler;
};
