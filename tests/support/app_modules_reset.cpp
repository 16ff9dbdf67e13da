#include "app_modules_reset.h"

#include "app/app_config.h"
#include "app/platform_store.h"
#include "app/service_registry.h"

void resetAppModules()
{
    ServiceRegistry::instance().reset();
    usePlatformStore(std::nullopt);
    setAppConfig({});
}
