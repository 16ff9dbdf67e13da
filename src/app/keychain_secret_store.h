#pragma once

#include "app/secret_store.h"

#include <chrono>
#include <memory>

// The operating system's credential store through QtKeychain (Secret Service
// on Linux, Credential Manager on Windows).
class KeychainSecretStore : public SecretStore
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
};
