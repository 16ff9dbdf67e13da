#pragma once

#include "presentation/login/view/logout_flow.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class AppNavigation;
class AppPrefs;
class CatalogueArea;
class ClientsCubit;
class HomeBloc;
struct HomeError;
class KeyHelpOverlay;
class NetworkImageCache;
class OrderPanel;
class PrintErrorBox;
class PrintingBadge;
class QLabel;
class QNetworkAccessManager;
class QPushButton;
class Sidebar;
enum class SalesAction;

// The cashier's main screen at "/home": the sidebar, the catalogue and the
// order panel, drawn from the state of the HomeBloc it owns for this visit.
class HomeView : public QWidget
{
    Q_OBJECT
public:
    // Windows this wide or narrower get the "expand the window" view.
    static constexpr int tooSmallUpTo = 800;
    // One-shot messages are cleared this long after they are shown.
    static constexpr int resetDelayMs = 100;
    static inline const QString tokenExpired = QStringLiteral("Token expired");

    HomeView(std::unique_ptr<HomeBloc> bloc, std::shared_ptr<ClientsCubit> clients,
             std::shared_ptr<AppPrefs> prefs, std::shared_ptr<LogoutUsecase> logout,
             AppNavigation& navigation, QWidget* parent = nullptr);
    ~HomeView() override;

    HomeBloc& bloc() const { return *m_bloc; }

    QWidget* progressView() const { return m_progress; }
    QWidget* errorView() const { return m_errorView; }
    QLabel* errorText() const { return m_errorText; }
    QPushButton* errorButton() const { return m_errorButton; }
    QWidget* tooSmallView() const { return m_tooSmall; }
    QWidget* workingLayout() const { return m_working; }
    Sidebar* sidebar() const { return m_sidebar; }
    CatalogueArea* catalogue() const { return m_catalogue; }
    OrderPanel* orderPanel() const { return m_orderPanel; }
    PrintingBadge* printingBadge() const { return m_printingBadge; }
    PrintErrorBox* printErrorBox() const { return m_printError; }
    // Shown while printing has switched the configured network printer off.
    QLabel* printerSwitchedOffNotice() const { return m_printerNotice; }
    KeyHelpOverlay* keyHelp() const { return m_keyHelp; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onState();
    void showMessages();
    void resetLater();
    void relayout();
    // Failures that only a new login mends.
    static bool needsLogin(const HomeError& error);
    void onErrorButton();
    void addKeys();
    void runKey(SalesAction action);
    QCoro::Task<> goToLogin();
    int windowWidth() const;

    std::unique_ptr<HomeBloc> m_bloc;
    std::shared_ptr<ClientsCubit> m_clients;
    std::shared_ptr<AppPrefs> m_prefs;
    AppNavigation& m_navigation;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<NetworkImageCache> m_images;
    bool m_loadSent = false;

    QWidget* m_progress;
    QWidget* m_errorView;
    QLabel* m_errorText;
    QPushButton* m_errorButton;
    QWidget* m_tooSmall;
    QWidget* m_working;
    Sidebar* m_sidebar;
    CatalogueArea* m_catalogue;
    OrderPanel* m_orderPanel;
    PrintingBadge* m_printingBadge;
    PrintErrorBox* m_printError;
    QLabel* m_printerNotice;
    KeyHelpOverlay* m_keyHelp;
};
