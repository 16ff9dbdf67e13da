/*
 * Opens the settings and the secret store on first use and keeps the pair in current(). Later
 * callers get copies that share the same two objects, until usePlatformStore replaces or clears
 * the pair. The configuration must be set before the first call, because the profile folder is
 * read only then.
 */
#include "app/platform_store.h"

#include "app/app_config.h"
#include "app/app_prefs.h"
#include "app/keychain_secret_store.h"

#include <QDir>

#include <optional>

namespace
{
const QString credentialService = QStringLiteral("Tarvendo Cashier");

std::optional<PlatformStore>& current()
{
    static std::optional<PlatformStore> store;
    return store;
}

std::shared_ptr<QSettings> openSettings(const QString& profileDir)
{
    // An empty folder means the platform's usual place for settings; otherwise they live in an INI
    // file inside the profile folder.
    if (profileDir.isEmpty())
        return std::make_shared<QSettings>(QStringLiteral("Tarvendo"), QStringLiteral("Tarvendo Cashier"));
    QDir().mkpath(profileDir);
    return std::make_shared<QSettings>(QDir(profileDir).filePath(QStringLiteral("settings.ini")),
                                       QSettings::IniFormat);
}
} // namespace

QCoro::Task<PlatformStore> obtainPlatformStore()
{
    if (!current()) {
        auto settings = openSettings(appConfig().profileDir);
        // The settings are opened first because the key to probe is derived from them.
        auto secrets =
            co_await KeychainSecretStore::openOrFallback(credentialService, AppPrefs::tokenKey(*settings));
        // Another caller may have finished first while the keychain answered.
        if (!current())
            current() = PlatformStore{std::move(settings), std::move(secrets)};
    }
    // A copy: QCoro's co_return moves from a non-const lvalue.
    const PlatformStore store = *current();
    co_return store;
}

void usePlatformStore(std::optional<PlatformStore> store)
{
    current() = std::move(store);
}
