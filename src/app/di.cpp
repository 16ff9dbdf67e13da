#include "app/di.h"

#include "app/app_prefs.h"
#include "app/platform_store.h"
#include "app/service_registry.h"
#include "data/print/invoice_print_service.h"
#include "data/print/pdf_download_service.h"
#include "domain/usecases/pos_usecases.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/orders/viewModel/orders_cubit.h"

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

void getClientsModules()
{
    auto& registry = ServiceRegistry::instance();
    if (registry.isRegistered<ClientsCubit>())
        return;
    registry.registerFactory<ClientsCubit>([] {
        auto& r = ServiceRegistry::instance();
        return std::make_shared<ClientsCubit>(r.get<GetClientsUsecase>(), r.get<CreateClientUsecase>());
    });
}

void getOrdersModules()
{
    auto& registry = ServiceRegistry::instance();
    if (registry.isRegistered<OrdersCubit>())
        return;
    registry.registerFactory<OrdersCubit>([] {
        auto& r = ServiceRegistry::instance();
        return std::make_shared<OrdersCubit>(r.get<GetOrdersUsecase>(), r.get<GetOrderByIdUsecase>(),
                                             r.get<InvoicePrintService>(), r.get<PdfDownloadService>());
    });
}
