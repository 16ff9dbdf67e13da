#pragma once

#include "data/network/failture.h"

#include <QString>

#include <QCoro/QCoroTask>

// Where secrets (the session token) live, away from the settings file.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // The stored text, "" when nothing is stored under key; a Failture when the
    // store did not answer.
    virtual QCoro::Task<Result<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // Removing a key that holds nothing succeeds.
    virtual QCoro::Task<bool> remove(QString key) = 0;
};
