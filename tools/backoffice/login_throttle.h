#pragma once

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>

// Failed logins per account and per client address within a sliding window. An
// attempt counts as failed from its start, so guesses sent side by side count
// before their passwords have been checked; a success takes its attempt back
// and clears the account.
class LoginThrottle
{
public:
    struct Limits {
        int perAccount = 5;
        int perAddress = 20;
        qint64 windowSeconds = 15 * 60;
    };

    explicit LoginThrottle(Limits limits) : m_limits(limits) {}

    // Seconds until the account or the address may try again; 0 when it may now.
    qint64 retryAfter(const QString& account, const QHostAddress& address, const QDateTime& now);
    void begin(const QString& account, const QHostAddress& address, const QDateTime& now);
    void succeeded(const QString& account, const QHostAddress& address);

private:
    using Attempts = QHash<QString, QList<qint64>>; // start times in ms, oldest first

    qint64 waitFor(Attempts& attempts, const QString& key, int limit, qint64 nowMs);
    void prune(Attempts& attempts, qint64 nowMs);

    Limits m_limits;
    Attempts m_accounts;
    Attempts m_addresses;
};
