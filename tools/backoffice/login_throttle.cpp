/*
 * Keeps the start times of logins in two tables, one by account and one by address text, and works
 * out from them how long a caller has to wait. Nothing is refused here: the caller has to ask
 * retryAfter before begin, and report a right password through succeeded.
 */
#include "login_throttle.h"

namespace
{
// Beyond this many keys, expired ones are dropped, so a flood of names cannot grow the tables for ever.
constexpr qsizetype kPruneAbove = 1024;
} // namespace

qint64 LoginThrottle::waitFor(Attempts& attempts, const QString& key, int limit, qint64 nowMs)
{
    const auto it = attempts.find(key);
    if (it == attempts.end())
        return 0;
    const qint64 windowMs = m_limits.windowSeconds * 1000;
    QList<qint64>& times = it.value();
    // Times are appended in order, so expired ones sit at the front; one exactly a window old no
    // longer counts.
    while (!times.isEmpty() && times.first() <= nowMs - windowMs)
        times.removeFirst();
    if (times.isEmpty()) {
        attempts.erase(it);
        return 0;
    }
    if (times.size() < limit)
        return 0;
    // Allowed again once the attempt that filled the limit leaves the window.
    const qint64 freeAt = times[times.size() - limit] + windowMs;
    // Rounds up to whole seconds: with 1 ms left, (1 + 999) / 1000 gives 1, not a 0 that would
    // mean "now".
    return std::max<qint64>(1, (freeAt - nowMs + 999) / 1000);
}

void LoginThrottle::prune(Attempts& attempts, qint64 nowMs)
{
    if (attempts.size() <= kPruneAbove)
        return;
    const qint64 windowMs = m_limits.windowSeconds * 1000;
    for (auto it = attempts.begin(); it != attempts.end();) {
        // The newest time decides: once it has expired, so have those before it.
        if (it.value().isEmpty() || it.value().last() <= nowMs - windowMs)
            it = attempts.erase(it);
        else
            ++it;
    }
}

qint64 LoginThrottle::retryAfter(const QString& account, const QHostAddress& address, const QDateTime& now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    return std::max(waitFor(m_accounts, account, m_limits.perAccount, nowMs),
                    waitFor(m_addresses, address.toString(), m_limits.perAddress, nowMs));
}

void LoginThrottle::begin(const QString& account, const QHostAddress& address, const QDateTime& now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    prune(m_accounts, nowMs);
    prune(m_addresses, nowMs);
    m_accounts[account].append(nowMs);
    m_addresses[address.toString()].append(nowMs);
}

void LoginThrottle::succeeded(const QString& account, const QHostAddress& address)
{
    m_accounts.remove(account);
    const auto it = m_addresses.find(address.toString());
    if (it != m_addresses.end() && !it.value().isEmpty())
        it.value().removeLast();
}
