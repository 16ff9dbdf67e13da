#include "app/my_app.h"

#include "app/app_prefs.h"
#include "app/service_registry.h"
#include "app/startup.h"
#include "domain/usecases/pos_usecases.h"
#include "presentation/base/app_navigation.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/home/view/home_view.h"
#include "presentation/home/viewModel/home_bloc.h"
#include "presentation/login/view/login_view.h"
#include "presentation/login/view/logout_flow.h"
#include "presentation/login/viewModel/login_cubit.h"
#include "presentation/resources/font_manager.h"
#include "presentation/resources/routes_manager.h"
#include "presentation/resources/theme_manager.h"
#include "presentation/splash/view/splash_view.h"
#include "presentation/splash/viewModel/splash_cubit.h"
#include "translation/translation_loader.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Stands in for a screen that is not built yet; it can still log out.
QWidget* placeholderScreen(const QString& title, AppNavigation& navigation)
{
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(title, page);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto* logout = new QPushButton(QStringLiteral("تسجيل الخروج"), page);
    QObject::connect(logout, &QPushButton::clicked, page, [page, &navigation] {
        auto& registry = ServiceRegistry::instance();
        runLogoutFlow(page, registry.get<PosLogoutUsecase>(), registry.get<AppPrefs>(), navigation);
    });
    layout->addWidget(logout, 0, Qt::AlignCenter);
    return page;
}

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
    navigation.addRoute(Routes::ordersRoute,
                        [&navigation] { return placeholderScreen(Routes::ordersRoute, navigation); });
    navigation.addRoute(Routes::clientsRoute,
                        [&navigation] { return placeholderScreen(Routes::clientsRoute, navigation); });
    navigation.addRoute(Routes::printerSettingsRoute, [&navigation] {
        return placeholderScreen(Routes::printerSettingsRoute, navigation);
    });
}
} // namespace

void startApplication(QMainWindow& window, const QStringList& arguments, std::function<void()> contentReady)
{
    [](QMainWindow& window, QStringList arguments, std::function<void()> contentReady) -> QCoro::Task<> {
        QPointer<QMainWindow> host(&window);
        auto startup = runStartupSequence(arguments);
        if (!co_await std::move(startup)) {
            QCoreApplication::exit(1);
            co_return;
        }
        if (!host)
            co_return;
        registerBundledFonts();
        const ApplicationTheme theme = getApplicationTheme();
        QApplication::setPalette(theme.palette);
        QApplication::setFont(theme.font);
        qApp->setStyleSheet(theme.styleSheet);
        // Screens lay out right to left under Arabic, the start locale.
        QGuiApplication::setLayoutDirection(
            TranslationLoader::locale() == QStringLiteral("ar") ? Qt::RightToLeft : Qt::LeftToRight);
        auto* root = new QWidget(host);
        auto* navigation = new AppNavigation(root, root);
        addRoutes(*navigation);
        host->setCentralWidget(root);
        navigation->go(Routes::initialLocation);
        contentReady();
    }(window, arguments, std::move(contentReady));
}
