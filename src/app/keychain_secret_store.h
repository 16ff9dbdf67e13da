#pragma once

#include "app/secret_store.h"

#include <QHash>

#include <chrono>
#include <memory>

// The operating system's credential store through QtKeychain (Secret Service
// on Linux, Credential Manager on Windows). A value the store refuses to take
// (a locked keyring, a cancelled prompt) is kept in memory and answered from
// there for the rest of the run; write() still reports the refusal.
// Always owned by a shared_ptr: its jobs keep it alive while they run.
class KeychainSecretStore : public SecretStore, public std::enable_shared_from_this<KeychainSecretStore>
{
public:
    static constexpr auto defaultTimeout = std::chrono::seconds(10);

    explicit KeychainSecretStore(QString service, std::chrono::milliseconds timeout = defaultTimeout);

    QCoro::Task<Result<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    // The credential store when it answers a read of probeKey, otherwise an
    // in-memory store for this run (with one warning line).
    static QCoro::Task<std::shared_ptr<SecretStore>> openOrFallback(QString service, QString probeKey);

private:
    QString m_service;
    std::chrono::milliseconds m_timeout;
    QHash<QString, QString> m_keptForThisRun;
};
