#pragma once

#include "login_throttle.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QObject>
#include <QThreadPool>

#include <chrono>
#include <functional>
#include <optional>

class BackofficeStore;
class LimitedTcpServer;
class DemoPictures;
class InvoicePdf;

// The back office's HTTP API under "/api" (the base URL the cashier program is
// given) and the shop's pictures under "/media". Every answer is a JSON object
// except the pictures and the invoice PDF.
class BackofficeServer : public QObject
{
    Q_OBJECT
public:
    struct Options {
        qint64 tokenLifetimeSeconds = 12 * 60 * 60;
        qint64 maxBodyBytes = 1024 * 1024;
        int maxConnections = 128;
        std::chrono::milliseconds idleTimeout{30000};
        LoginThrottle::Limits loginLimits;
    };
    using Clock = std::function<QDateTime()>;

    BackofficeServer(BackofficeStore& store, InvoicePdf& pdf, DemoPictures& pictures, Options options,
                     Clock clock = &QDateTime::currentDateTimeUtc, QObject* parent = nullptr);

    // The port listened on, or nothing when the address cannot be bound.
    std::optional<quint16> listen(const QHostAddress& address, quint16 port);
    // Writes the catalogue answer ahead of the first request (large catalogues
    // take a moment to write).
    void warmCatalogue();
    // "http://HOST:PORT" of the address listened on.
    QString listenBase() const { return m_listenBase; }

private:
    using Action = std::function<QHttpServerResponse(qint64 userId)>;

    void addRoutes();
    // Size cap, then (when asked) the bearer token, then the action.
    QHttpServerResponse guarded(const QHttpServerRequest& request, bool needsSession, const Action& action);
    QString mediaBase(const QHttpServerRequest& request) const;

    void login(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    QHttpServerResponse loginAnswer(qint64 userId, bool matches, const QString& account,
                                    const QHostAddress& peer, const QString& base);
    QHttpServerResponse logout(const QHttpServerRequest& request);
    QHttpServerResponse products(const QHttpServerRequest& request);
    QHttpServerResponse clients(const QHttpServerRequest& request);
    QHttpServerResponse createClient(const QHttpServerRequest& request);
    QHttpServerResponse createOrder(const QHttpServerRequest& request, qint64 userId);
    QHttpServerResponse orders(const QHttpServerRequest& request);
    QHttpServerResponse order(const QString& id, const QHttpServerRequest& request);
    QHttpServerResponse orderPdf(const QString& id, const QHttpServerRequest& request);
    QHttpServerResponse productPicture(const QString& file);

    BackofficeStore& m_store;
    InvoicePdf& m_pdf;
    DemoPictures& m_pictures;
    Options m_options;
    Clock m_clock;
    QHttpServer m_server;
    QString m_listenBase;
    LimitedTcpServer* m_listener = nullptr;
    LoginThrottle m_throttle;
    QThreadPool m_hashing;
    int m_pendingLogins = 0;
    bool m_listensOnEveryAddress = false;
};
