#include "app/di.h"

#include "app/app_config.h"
#include "app/app_prefs.h"
#include "app/platform_store.h"
#include "app/service_registry.h"
#include "data/dataSource/local_data_source.h"
#include "data/dataSource/remote_data_source_impl.h"
#include "data/network/app_api.h"
#include "data/network/dio_factory.h"
#include "data/network/network_info.h"
#include "data/print/capability_profile.h"
#include "data/print/invoice_print_service.h"
#include "data/print/invoice_print_service_impl.h"
#include "data/print/native_tcp_service.h"
#include "data/print/pdf_download_service.h"
#include "data/print/pdf_download_service_impl.h"
#include "data/print/printer_manager.h"
#include "data/print/usb_printer_service.h"
#include "data/print/windows_usb_print_service.h"
#include "data/repository/repository_impl.h"
#include "domain/usecases/pos_usecases.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/orders/viewModel/orders_cubit.h"

namespace
{
template <typename UseCase> void registerUseCase()
{
    ServiceRegistry::instance().registerLazySingleton<UseCase>(
        [] { return std::make_shared<UseCase>(ServiceRegistry::instance().get<Repository>()); });
}
} // namespace

#include <QtGlobal>

QCoro::Task<void> getAppModules()
{
    auto& registry = ServiceRegistry::instance();

    // A rebuild drops every instance, including the HTTP client with the old token.
    if (registry.isRegistered<AppPrefs>())
        registry.reset();

    const PlatformStore store = co_await obtainPlatformStore();
    const auto prefs = co_await AppPrefs::open(store.settings, store.secrets);
    registry.registerLazySingleton<AppPrefs>([prefs] { return prefs; });

    const QString baseUrl = appConfig().backofficeUrl;
    registry.registerLazySingleton<DioFactory>(
        [prefs, baseUrl] { return std::make_shared<DioFactory>(prefs, QUrl(baseUrl)); });
    // The token is read here, once per registry build.
    const auto httpClient = registry.get<DioFactory>()->getDio();
    registry.registerLazySingleton<HttpClient>([httpClient] { return httpClient; });
    registry.registerLazySingleton<AppServiceClient>([baseUrl] {
        return std::make_shared<AppServiceClient>(ServiceRegistry::instance().get<HttpClient>(), baseUrl);
    });
    registry.registerLazySingleton<RemoteDataSource>([] {
        return std::make_shared<RemoteDataSourceImpl>(ServiceRegistry::instance().get<AppServiceClient>());
    });
    registry.registerLazySingleton<LocalDataSource>([] { return std::make_shared<LocalDataSource>(); });
    registry.registerLazySingleton<NetworkInfo>([] { return std::make_shared<NetworkInfoImpl>(); });
    registry.registerLazySingleton<Repository>([] {
        auto& r = ServiceRegistry::instance();
        return std::make_shared<RepositoryImpl>(r.get<RemoteDataSource>(), r.get<AppPrefs>(),
                                                r.get<NetworkInfo>(), [] { return getAppModules(); });
    });
    registerUseCase<PosLoginUsecase>();
    registerUseCase<PosLogoutUsecase>();
    registerUseCase<GetProductsUsecase>();
    registerUseCase<GetCategoriesUsecase>();
    registerUseCase<GetClientsUsecase>();
    registerUseCase<CreateClientUsecase>();
    registerUseCase<CreateOrderUsecase>();
    registerUseCase<GetOrdersUsecase>();
    registerUseCase<GetOrderByIdUsecase>();
    registerUseCase<GetPaymentMethodsUsecase>();
    registerUseCase<GetDefaultClientUsecase>();

    registry.registerLazySingleton<PdfDownloadService>([]() -> std::shared_ptr<PdfDownloadService> {
        return std::make_shared<PdfDownloadServiceImpl>(ServiceRegistry::instance().get<HttpClient>());
    });

    registerPrintingModules(registry);
}

void registerPrintingModules(ServiceRegistry& registry)
{
    // The profile is bundled with the program: without it nothing can print,
    // and start-up stops here.
    const auto profile = loadCapabilityProfile();
    if (!profile)
        qFatal("[PrintService] Capability profile not loaded: %s", qPrintable(profile.error()));
    registry.registerLazySingleton<CapabilityProfile>(
        [profile = *profile] { return std::make_shared<CapabilityProfile>(profile); });
    registry.registerLazySingleton<WindowsUsbPrintService>(
        [] { return UsbPrinterService::makeSystemPrintService(); });
    registry.registerLazySingleton<UsbPrinterService>([] {
        return std::make_shared<UsbPrinterService>(ServiceRegistry::instance().get<WindowsUsbPrintService>());
    });
    registry.registerLazySingleton<NativeTcpService>([] { return std::make_shared<NativeTcpService>(); });
    registry.registerLazySingleton<PrinterManager>([] {
        auto& services = ServiceRegistry::instance();
        return std::make_shared<PrinterManager>(services.get<NativeTcpService>(),
                                                services.get<UsbPrinterService>(), services.get<AppPrefs>());
    });
    registry.registerLazySingleton<InvoicePrintService>([]() -> std::shared_ptr<InvoicePrintService> {
        auto& services = ServiceRegistry::instance();
        return std::make_shared<InvoicePrintServiceImpl>(
            services.get<AppPrefs>(), *services.get<CapabilityProfile>(), services.get<PrinterManager>());
    });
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
