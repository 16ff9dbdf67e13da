#pragma once

#include "app/secret_store.h"

#include <QSettings>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// The platform's stores for this process: the settings file of the active
// profile and the credential store for the session token.
struct PlatformStore {
    std::shared_ptr<QSettings> settings;
    std::shared_ptr<SecretStore> secrets;
};

// Obtained once per process from appConfig() (later calls give the same
// stores, so a token kept in memory survives a rebuild of the registry).
QCoro::Task<PlatformStore> obtainPlatformStore();

// Makes obtainPlatformStore() give these stores (tests), or with nothing,
// obtain them again from appConfig() on its next call.
void usePlatformStore(std::optional<PlatformStore> store);
