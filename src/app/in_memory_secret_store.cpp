/*
 * Serves secrets from a hash without ever suspending; a key that was never written reads as an
 * empty string, not a failure.
 */
#include "app/in_memory_secret_store.h"

QCoro::Task<Result<QString>> InMemorySecretStore::read(QString key)
{
    co_return m_values.value(key);
}

QCoro::Task<bool> InMemorySecretStore::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> InMemorySecretStore::remove(QString key)
{
    m_values.remove(key);
    co_return true;
}
