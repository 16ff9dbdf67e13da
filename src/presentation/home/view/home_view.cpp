#include "presentation/home/view/home_view.h"

#include "app/app_prefs.h"
#include "presentation/base/app_navigation.h"
#include "presentation/base/keyboard_focus.h"
#include "presentation/base/network_image_cache.h"
#include "presentation/base/primary_elevated_button.h"
#include "presentation/base/primary_icon.h"
#include "presentation/base/primary_text_ff.h"
#include "presentation/base/progress_indicator.h"
#include "presentation/base/snack_bar.h"
#include "presentation/base/styled_label.h"
#include "presentation/base/toast_notifier.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/common/start_detached.h"
#include "presentation/home/components/barcode_search_bar.h"
#include "presentation/home/components/catalogue_area.h"
#include "presentation/home/components/customer_section.h"
#include "presentation/home/components/key_help_overlay.h"
#include "presentation/home/components/order_panel.h"
#include "presentation/home/components/print_error_box.h"
#include "presentation/home/components/printing_badge.h"
#include "presentation/home/components/sidebar.h"
#include "presentation/home/view/sales_keys.h"
#include "presentation/home/viewModel/home_bloc.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/routes_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
constexpr int kBadgeMargin = 20;
constexpr int kErrorBoxLift = 60;
constexpr int kErrorBoxMaxWidth = 560;

QWidget* filledPage(const QColor& colour, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, colour);
    page->setPalette(palette);
    return page;
}

QLabel* textLabel(const QString& text, const TextStyle& style, QWidget* parent)
{
    QLabel* label = styledLabel(text, style, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QWidget* tooSmallPage(QWidget* parent)
{
    QWidget* page = filledPage(ColorManager::primary, parent);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* icon = new PrimaryIcon(QStringLiteral("assets/icons/expand_window.svg"), page);
    icon->setColor(ColorManager::white);
    icon->setFixedSize(int(AppSize::s80), int(AppSize::s80));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(int(AppHeight::s24));
    layout->addWidget(textLabel(QStringLiteral("الرجاء توسيع النافذة"), getBoldStyle(24, Qt::white), page));
    layout->addSpacing(int(AppHeight::s10));
    layout->addWidget(
        textLabel(QStringLiteral("هذا التطبيق يتطلب شاشة أكبر"), getRegularStyle(16, Qt::white), page));
    layout->addWidget(
        textLabel(QStringLiteral("Please expand the window"), getRegularStyle(14, QColor(0xC8D4E6)), page));
    layout->addStretch();
    return page;
}
} // namespace

HomeView::HomeView(std::unique_ptr<HomeBloc> bloc, std::shared_ptr<ClientsCubit> clients,
                   std::shared_ptr<AppPrefs> prefs, std::shared_ptr<LogoutUsecase> logout,
                   AppNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_clients(std::move(clients)), m_prefs(std::move(prefs)),
      m_navigation(navigation), m_network(std::make_unique<QNetworkAccessManager>()),
      m_images(std::make_unique<NetworkImageCache>(m_network.get()))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    // initial, loading
    m_progress = new QWidget(this);
    {
        auto* layout = new QVBoxLayout(m_progress);
        layout->addWidget(new ProgressIndicator(int(AppSize::s40), ColorManager::primary, m_progress), 0,
                          Qt::AlignCenter);
    }

    // error
    m_errorView = new QWidget(this);
    {
        auto* layout = new QVBoxLayout(m_errorView);
        layout->addStretch();
        m_errorText = textLabel(QString(), getMediumStyle(16), m_errorView);
        layout->addWidget(m_errorText);
        layout->addSpacing(int(AppHeight::s20));
        m_errorButton = new PrimaryElevatedButton(QString(), m_errorView);
        m_errorButton->setFixedWidth(int(AppWidth::s250));
        layout->addWidget(m_errorButton, 0, Qt::AlignHCenter);
        layout->addStretch();
        connect(m_errorButton, &QPushButton::clicked, this, &HomeView::onErrorButton);
    }

    m_tooSmall = tooSmallPage(this);

    // loaded: sidebar, catalogue, order panel in reading order
    m_working = new QWidget(this);
    {
        auto* layout = new QHBoxLayout(m_working);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_sidebar = new Sidebar(m_prefs, std::move(logout), m_navigation, m_working);
        m_catalogue = new CatalogueArea(*m_bloc, *m_images, m_working);
        m_orderPanel = new OrderPanel(*m_bloc, *m_clients, m_prefs, *m_images, m_working);
        layout->addWidget(m_sidebar);
        layout->addWidget(m_catalogue, 1);
        layout->addWidget(m_orderPanel);
    }
    m_printingBadge = new PrintingBadge(this);
    m_printError = new PrintErrorBox(this);
    m_printerNotice = new QLabel(
        QStringLiteral("الطابعة اللاسلكية متوقفة لتعذر الوصول إليها — فعّلها من إعدادات الطابعة"), this);
    m_printerNotice->setObjectName(QStringLiteral("printerSwitchedOffNotice"));
    m_printerNotice->setFont(getMediumStyle(12).font);
    m_printerNotice->setStyleSheet(
        QStringLiteral("#printerSwitchedOffNotice { color: white; background: rgba(180, 83, 9, 0.9); "
                       "border-radius: 8px; padding: 4px 10px; }"));
    m_printerNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_printerNotice->hide();
    m_keyHelp = new KeyHelpOverlay(this);
    m_keyHelp->hide();
    addKeys();

    connect(m_bloc.get(), &StateHolderBase::stateChanged, this, &HomeView::onState);
    // Back from the printer settings, where the wireless switch may have been set again.
    connect(&m_navigation, &AppNavigation::locationChanged, this, [this] { relayout(); });
    relayout();
}

void HomeView::addKeys()
{
    // Window-wide, but only while this screen shows: a screen pushed on top
    // hides it, and a dialog is a window of its own.
    for (const SalesKey& key : salesKeys()) {
        for (const QKeySequence& sequence : key.keys) {
            auto* shortcut = new QShortcut(sequence, this);
            shortcut->setContext(Qt::WindowShortcut);
            shortcut->setAutoRepeat(false);
            connect(shortcut, &QShortcut::activated, this, [this, action = key.action] { runKey(action); });
            // Escape is the dialogs' and the lists' own key unless the help
            // is up: a disabled shortcut would still take the key.
            if (key.action == SalesAction::close) {
                shortcut->setKeys({});
                connect(m_keyHelp, &KeyHelpOverlay::shownChanged, shortcut, [shortcut, sequence](bool shown) {
                    shortcut->setKey(shown ? sequence : QKeySequence());
                });
            }
        }
    }
    // The search fields keep Delete for their text; an empty one (the product
    // search right after a scan) lets it remove the chosen cart line.
    for (QLineEdit* field :
         {m_catalogue->searchBar()->lineEdit(), m_orderPanel->customerSection()->searchField()->lineEdit()})
        field->installEventFilter(this);
}

bool HomeView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && field->text().isEmpty() && key->key() == Qt::Key_Delete &&
            key->modifiers() == Qt::NoModifier) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HomeView::runKey(SalesAction action)
{
    if (action == SalesAction::close) {
        m_keyHelp->hide();
        return;
    }
    if (!m_working->isVisible())
        return;
    switch (action) {
    case SalesAction::help:
        m_keyHelp->setVisible(m_keyHelp->isHidden());
        m_keyHelp->setGeometry(rect());
        m_keyHelp->raise();
        return;
    case SalesAction::focusSearch:
        return m_catalogue->searchBar()->focusBox();
    case SalesAction::focusCustomer:
        return m_orderPanel->focusCustomerSearch();
    case SalesAction::addCustomer:
        return m_orderPanel->openAddCustomer();
    case SalesAction::toggleWalkIn:
        return m_bloc->add(ToggleDefaultCustomer{});
    case SalesAction::nextVat:
    case SalesAction::previousVat:
        return m_orderPanel->stepVat(action == SalesAction::nextVat ? 1 : -1);
    case SalesAction::nextPayment:
    case SalesAction::previousPayment:
        return m_orderPanel->stepPayment(action == SalesAction::nextPayment ? 1 : -1);
    case SalesAction::previousLine:
    case SalesAction::nextLine:
        return m_orderPanel->moveSelection(action == SalesAction::nextLine ? 1 : -1);
    case SalesAction::moreQuantity:
    case SalesAction::lessQuantity:
        return m_orderPanel->changeSelectedQuantity(action == SalesAction::moreQuantity ? 1 : -1);
    case SalesAction::removeLine:
        return m_orderPanel->removeSelectedLine();
    case SalesAction::orderHistory:
        return m_sidebar->open(Routes::ordersRoute);
    case SalesAction::confirm:
        return m_orderPanel->confirm();
    case SalesAction::close:
        return;
    }
}

HomeView::~HomeView()
{
    m_bloc->close();
    m_clients->close();
    // The panels hold references to the holders and the picture cache: they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

int HomeView::windowWidth() const
{
    return window()->width();
}

void HomeView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window's width is known once the screen is in it.
    if (!std::exchange(m_loadSent, true))
        m_bloc->add(LoadInitialData{double(windowWidth())});
}

void HomeView::resizeEvent(QResizeEvent*)
{
    relayout();
}

void HomeView::onState()
{
    showMessages();
    relayout();
}

void HomeView::showMessages()
{
    const HomeState& state = m_bloc->state();
    if (const auto* error = std::get_if<HomeError>(&state)) {
        showSnackBar(this, error->message);
        return;
    }
    const auto* loaded = std::get_if<HomeLoaded>(&state);
    if (!loaded)
        return;
    // Each one-shot field raises its own message and its own reset.
    if (loaded->warningMessage) {
        showToast(Toast::warning, this, *loaded->warningMessage);
        resetLater();
    }
    if (loaded->checkoutSuccess) {
        showToast(Toast::success, this, QStringLiteral("تم إنشاء الطلب بنجاح"));
        resetLater();
    }
    if (loaded->printStatus == PrintStatus::success) {
        showToast(Toast::success, this, QStringLiteral("تم إرسال الفاتورة إلى الطابعة"));
        resetLater();
    }
    if (loaded->printStatus == PrintStatus::error) {
        showToast(
            Toast::warning, this,
            loaded->lastPrintError.value_or(QStringLiteral("فشلت الطباعة - يرجى التحقق من إعدادات الطابعة")));
        resetLater();
    }
}

void HomeView::resetLater()
{
    QTimer::singleShot(resetDelayMs, this, [this] { m_bloc->add(ResetWarning{}); });
}

void HomeView::relayout()
{
    const HomeState& state = m_bloc->state();
    const int width = windowWidth();
    const auto* loaded = std::get_if<HomeLoaded>(&state);
    const auto* error = std::get_if<HomeError>(&state);
    const bool working = loaded && width > tooSmallUpTo;

    for (QWidget* page : {m_progress, m_errorView, m_tooSmall, m_working, static_cast<QWidget*>(m_keyHelp)})
        page->setGeometry(rect());
    if (!working)
        m_keyHelp->hide();
    m_progress->setVisible(!loaded && !error);
    m_errorView->setVisible(error);
    m_tooSmall->setVisible(loaded && !working);
    m_working->setVisible(working);

    if (error) {
        m_errorText->setText(QStringLiteral("Error: ") + error->message);
        m_errorButton->setText(needsLogin(*error) ? QStringLiteral("Go to Login") : QStringLiteral("Retry"));
        m_errorButton->setEnabled(true);
    }

    const bool printing = working && loaded->printStatus == PrintStatus::printing;
    const bool printFailed = working && loaded->lastPrintError.has_value();
    if (working) {
        const bool sidebarShown = !loaded->isSidebarCollapsed;
        m_sidebar->setVisible(sidebarShown);
        m_sidebar->setFixedWidth(qRound(width * 0.25));
        m_orderPanel->setFixedWidth(qRound(width / (sidebarShown ? 3.5 : 3.0)));
        m_working->layout()->activate();
    }
    m_printingBadge->setVisible(printing);
    if (printing) {
        m_printingBadge->adjustSize();
        m_printingBadge->move(this->width() - kBadgeMargin - m_printingBadge->width(),
                              height() - kBadgeMargin - m_printingBadge->height());
        m_printingBadge->raise();
    }
    // Read afresh: printing switches the printer off, the printer settings switch it on.
    const bool switchedOff =
        working && m_prefs->getPrinterConfig().has_value() && m_prefs->isWirelessSwitchedOffUnreachable();
    m_printerNotice->setVisible(switchedOff);
    if (switchedOff) {
        m_printerNotice->adjustSize();
        m_printerNotice->move(kBadgeMargin, height() - kBadgeMargin - m_printerNotice->height());
        m_printerNotice->raise();
    }
    m_printError->setVisible(printFailed);
    if (printFailed) {
        m_printError->setMessage(*loaded->lastPrintError);
        const int boxWidth = qMin(kErrorBoxMaxWidth, this->width() - 2 * kBadgeMargin);
        const int boxHeight = m_printError->heightForWidth(boxWidth);
        m_printError->setGeometry((this->width() - boxWidth) / 2, height() - kErrorBoxLift - boxHeight,
                                  boxWidth, boxHeight);
        m_printError->raise();
    }
}

bool HomeView::needsLogin(const HomeError& error)
{
    return error.message == tokenExpired || error.message == HomeBloc::unreadableVatOptions;
}

void HomeView::onErrorButton()
{
    const auto* error = std::get_if<HomeError>(&m_bloc->state());
    if (!error)
        return;
    if (needsLogin(*error)) {
        m_errorButton->setEnabled(false);
        startDetached(goToLogin());
    } else {
        m_bloc->add(LoadInitialData{double(windowWidth())});
    }
}

QCoro::Task<> HomeView::goToLogin()
{
    QPointer<HomeView> self(this);
    QPointer<AppNavigation> navigation(&m_navigation);
    const std::shared_ptr<AppPrefs> prefs = m_prefs;
    auto clearUser = prefs->clearUserInfo();
    co_await std::move(clearUser);
    auto clearTenant = prefs->clearTenantInfo();
    co_await std::move(clearTenant);
    // A login that brings no VAT rates keeps the stored text: unreadable, it
    // would send the cashier straight back here.
    if (prefs->hasUnreadableVatOptions()) {
        auto clearVat = prefs->saveVatOptions({});
        co_await std::move(clearVat);
    }
    if (!self || !navigation)
        co_return;
    dropKeyboardFocus();
    navigation->go(Routes::loginRoute);
}
