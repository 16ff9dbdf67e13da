#include "test_prefs.h"

#include "app/in_memory_secret_store.h"

#include <QCoro/QCoroTask>
#include <QSettings>

std::shared_ptr<AppPrefs> openTestPrefs(const QString& path, bool clear)
{
    auto settings = std::make_shared<QSettings>(path, QSettings::IniFormat);
    if (clear)
        settings->clear();
    return QCoro::waitFor(AppPrefs::open(settings, std::make_shared<InMemorySecretStore>()));
}
