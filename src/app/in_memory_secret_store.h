#pragma once

#include "app/secret_store.h"

#include <QHash>

// Keeps secrets for the life of the process only: used by unit tests and when
// no credential store answers.
class InMemorySecretStore : public SecretStore
{
public:
    QCoro::Task<Result<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    QHash<QString, QString> m_values;
};
