#include "app/my_app.h"

#include "app/app_prefs.h"
#include "app/di.h"
#include "app/service_registry.h"
#include "app/startup.h"
#include "data/print/capability_profile.h"
#include "data/print/native_tcp_service.h"
#include "data/print/usb_printer_service.h"
#include "domain/usecases/pos_usecases.h"
#include "presentation/base/app_navigation.h"
#include "presentation/base/application_theme.h"
#include "presentation/clients/view/clients_view.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/common/start_detached.h"
#include "presentation/home/view/home_view.h"
#include "presentation/home/viewModel/home_bloc.h"
#include "presentation/login/view/login_view.h"
#include "presentation/login/viewModel/login_cubit.h"
#include "presentation/orders/view/orders_view.h"
#include "presentation/orders/viewModel/orders_cubit.h"
#include "presentation/resources/routes_manager.h"
#include "presentation/settings/view/printer_settings_view.h"
#include "presentation/splash/view/splash_view.h"
#include "presentation/splash/viewModel/splash_cubit.h"
#include "translation/translation_loader.h"

#include <QApplication>
#include <QMainWindow>

namespace
{
void addRoutes(AppNavigation& navigation)
{
    auto& registry = ServiceRegistry::instance();
    navigation.addRoute(Routes::splashRoute, [&navigation, &registry] {
        return new SplashView(std::make_unique<SplashCubit>(registry.get<AppPrefs>()), navigation);
    });
    navigation.addRoute(Routes::loginRoute, [&navigation, &registry] {
        return new LoginView(
            std::make_unique<LoginCubit>(registry.get<PosLoginUsecase>(), registry.get<AppPrefs>()),
            navigation);
    });
    navigation.addRoute(Routes::homeRoute, [&navigation, &registry] {
        auto bloc = std::make_unique<HomeBloc>(
            registry.get<GetProductsUsecase>(), registry.get<GetCategoriesUsecase>(),
            registry.get<GetPaymentMethodsUsecase>(), registry.get<GetDefaultClientUsecase>(),
            registry.get<CreateOrderUsecase>(), registry.get<InvoicePrintService>(),
            registry.get<AppPrefs>());
        auto clients = std::make_shared<ClientsCubit>(registry.get<GetClientsUsecase>(),
                                                      registry.get<CreateClientUsecase>());
        return new HomeView(std::move(bloc), std::move(clients), registry.get<AppPrefs>(),
                            registry.get<PosLogoutUsecase>(), navigation);
    });
    navigation.addRoute(Routes::ordersRoute, [&navigation, &registry] {
        getOrdersModules();
        return new OrdersView(registry.get<OrdersCubit>(), navigation);
    });
    navigation.addRoute(Routes::clientsRoute, [&navigation, &registry] {
        getClientsModules();
        return new ClientsView(registry.get<ClientsCubit>(), navigation);
    });
    navigation.addRoute(Routes::printerSettingsRoute, [&navigation, &registry] {
        return new PrinterSettingsView(
            std::make_unique<PrinterSettingsCubit>(PrinterSettingsCubit::Services{
                registry.get<AppPrefs>(), std::make_unique<NativeTcpService>(),
                std::make_shared<UsbPrinterService>(UsbPrinterService::makeSystemPrintService()),
                *registry.get<CapabilityProfile>()}),
            navigation);
    });
}
} // namespace

void startApplication(QMainWindow& window, const QStringList& arguments, std::function<void()> contentReady)
{
    const auto start = [](QMainWindow& window, QStringList arguments,
                          std::function<void()> contentReady) -> QCoro::Task<> {
        QPointer<QMainWindow> host(&window);
        auto startup = runStartupSequence(arguments);
        if (!co_await std::move(startup)) {
            // Queued: a refusal found before the host enters its event loop
            // would otherwise be lost, and the program would run on without a window.
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
            co_return;
        }
        if (!host)
            co_return;
        applyApplicationTheme();
        // Screens lay out right to left under Arabic, the start locale.
        QGuiApplication::setLayoutDirection(
            TranslationLoader::locale() == QStringLiteral("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        auto* root = new QWidget(host);
        auto* navigation = new AppNavigation(root, root);
        addRoutes(*navigation);
        host->setCentralWidget(root);
        navigation->go(Routes::initialLocation);
        contentReady();
    };
    startDetached(start(window, arguments, std::move(contentReady)));
}
