#include "app/keychain_secret_store.h"

#include "app/in_memory_secret_store.h"

#include <QDebug>

#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

namespace
{
// Runs one keychain job to its end. A store that does not answer within the
// time-out counts as an error, so start-up never hangs on a dead D-Bus peer.
QCoro::Task<bool> runJob(QKeychain::Job& job, std::chrono::milliseconds timeout)
{
    // The job is a local of the calling coroutine; if it also deleted itself when finished, it
    // would be destroyed twice.
    job.setAutoDelete(false);
    // Listen before starting: a job may finish inside start().
    auto finished = qCoro(&job, &QKeychain::Job::finished, timeout);
    job.start();
    // The optional is empty after a time-out. A value means only that the job finished; whether it
    // succeeded is for the caller to read from job.error().
    co_return (co_await std::move(finished)).has_value();
}
} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds timeout)
    : m_service(std::move(service)), m_timeout(timeout)
{
}

QCoro::Task<Result<QString>> KeychainSecretStore::read(QString key)
{
    // Newer than anything the store may still hold from an earlier run.
    if (const auto kept = m_keptForThisRun.constFind(key); kept != m_keptForThisRun.cend())
        co_return *kept;
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    if (!co_await runJob(job, m_timeout))
        co_return std::unexpected(Failture{-1, QStringLiteral("the credential store did not answer")});
    if (job.error() == QKeychain::EntryNotFound)
        co_return QString();
    if (job.error() != QKeychain::NoError)
        co_return std::unexpected(Failture{-1, job.errorString()});
    co_return job.textData();
}

QCoro::Task<bool> KeychainSecretStore::write(QString key, QString value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(value);
    const auto self = shared_from_this();
    const bool stored = co_await runJob(job, m_timeout) && job.error() == QKeychain::NoError;
    if (stored)
        m_keptForThisRun.remove(key);
    else
        m_keptForThisRun.insert(key, value);
    co_return stored;
}

QCoro::Task<bool> KeychainSecretStore::remove(QString key)
{
    m_keptForThisRun.remove(key);
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    if (!co_await runJob(job, m_timeout))
        co_return false;
    co_return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

QCoro::Task<std::shared_ptr<SecretStore>> KeychainSecretStore::openOrFallback(QString service,
                                                                              QString probeKey)
{
    auto keychain = std::make_shared<KeychainSecretStore>(service);
    const auto probe = co_await keychain->read(probeKey);
    if (probe)
        co_return keychain;
    qWarning().noquote() << "[AppPrefs] no credential store answered (" + probe.error().message +
                                "); the session is kept in memory for this run only";
    co_return std::make_shared<InMemorySecretStore>();
}
