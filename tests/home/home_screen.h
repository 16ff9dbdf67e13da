#pragma once

#include "home_fixture.h"

#include "domain/models/client_list_result.h"
#include "domain/models/create_client_input.h"
#include "domain/models/get_clients_input.h"
#include "domain/models/pos_logout_input.h"
#include "presentation/base/app_navigation.h"
#include "presentation/base/application_theme.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/home/view/home_view.h"
#include "presentation/resources/toast.h"
#include "translation/translation_loader.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

using FakeLogout = FakeUseCase<PosLogoutUsecase, PosLogoutInput, void>;
using FakeGetClients = FakeUseCase<GetClientsUsecase, GetClientsInput, ClientListResult>;
using FakeCreateClient = FakeUseCase<CreateClientUsecase, CreateClientInput, Client>;

// A HomeBloc whose test can also publish a state of its choosing, to show
// the screen's reaction to combinations the flows make rare.
class ScriptedHomeBloc : public HomeBloc
{
public:
    explicit ScriptedHomeBloc(HomeFixture& f)
        : HomeBloc(f.getProducts, f.getCategories, f.getPaymentMethods, f.getDefaultClient, f.createOrder,
                   f.printer, f.prefs)
    {
    }
    void publish(HomeState state) { emitState(std::move(state)); }
};

// The sales screen at "/home" in a window of its own, right to left, with
// the other routes as labels. The bloc runs on the fixture's fakes.
struct HomeScreen {
    static void setUpApplication()
    {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        applyApplicationTheme();
        TranslationLoader::init();
    }

    HomeScreen() { logout->script.answer(Result<void>{}); }

    // Opens "/home" in a window of that size and waits for its entrance.
    HomeView* open(QSize size = {1280, 720}, std::unique_ptr<HomeBloc> bloc = nullptr)
    {
        pendingBloc = bloc ? std::move(bloc) : std::move(home.bloc);
        blocPointer = pendingBloc.get();
        window = std::make_unique<QWidget>();
        window->resize(size);
        navigation = new AppNavigation(window.get(), window.get());
        navigation->addRoute(QStringLiteral("/home"), [this] {
            auto clients = std::make_shared<ClientsCubit>(getClients, createClient);
            clientsCubit = clients.get();
            return new HomeView(std::move(pendingBloc), clients, home.prefs, logout, *navigation);
        });
        for (const char* route : {"/login", "/orders", "/clients", "/printer-settings"})
            navigation->addRoute(QString::fromLatin1(route),
                                 [route] { return new QLabel(QString::fromLatin1(route)); });
        navigation->go(QStringLiteral("/home"));
        window->show();
        window->activateWindow();
        QTest::qWait(350);
        return view();
    }

    HomeView* view() const { return qobject_cast<HomeView*>(navigation->currentPage()); }
    HomeBloc& bloc() const { return *blocPointer; }
    const HomeLoaded& loaded() const
    {
        static const HomeLoaded none;
        const auto* state = std::get_if<HomeLoaded>(&blocPointer->state());
        return state ? *state : none;
    }

    // (kind, message) of the toasts on the window, oldest first.
    QList<std::pair<Toast, QString>> toasts() const
    {
        QList<std::pair<Toast, QString>> shown;
        for (QWidget* toast :
             window->findChildren<QWidget*>(QStringLiteral("toast"), Qt::FindDirectChildrenOnly))
            shown.append({Toast(toast->property("toastKind").toInt()),
                          toast->findChild<QLabel*>(QStringLiteral("toastMessage"))->text()});
        return shown;
    }
    QString snackBar() const
    {
        const auto* label = window->findChild<QLabel*>(QStringLiteral("snackBarMessage"));
        return label && label->isVisible() ? label->text() : QString();
    }

    HomeFixture home;
    QStringList clientCalls;
    std::shared_ptr<FakeLogout> logout = std::make_shared<FakeLogout>(clientCalls, "logout");
    std::shared_ptr<FakeGetClients> getClients = std::make_shared<FakeGetClients>(clientCalls, "clients");
    std::shared_ptr<FakeCreateClient> createClient =
        std::make_shared<FakeCreateClient>(clientCalls, "createClient");
    std::unique_ptr<HomeBloc> pendingBloc;
    HomeBloc* blocPointer = nullptr;
    ClientsCubit* clientsCubit = nullptr;
    std::unique_ptr<QWidget> window;
    AppNavigation* navigation = nullptr;
};
