#include "app/di.h"

#include "app/app_prefs.h"
#include "app/platform_store.h"
#include "app/service_registry.h"

QCoro::Task<void> getAppModules()
{
    auto& registry = ServiceRegistry::instance();

    // A rebuild drops every instance, including the HTTP client with the old token.
    if (registry.isRegistered<AppPrefs>())
        registry.reset();

    const PlatformStore store = co_await obtainPlatformStore();
    const auto prefs = co_await AppPrefs::open(store.settings, store.secrets);
    registry.registerLazySingleton<AppPrefs>([prefs] { return prefs; });

    // HTTP client: DioFactory, then the client it builds (awaited), then
    // AppServiceClient, data sources, NetworkInfo, Repository, the use cases
    // and PdfDownloadService, in this order.

    // Printing: the capability profile (loaded, awaited), WindowsUsbPrintService,
    // UsbPrinterService, NativeTcpService, PrinterManager, InvoicePrintService.
}
