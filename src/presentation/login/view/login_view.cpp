#include "presentation/login/view/login_view.h"

#include "presentation/base/app_navigation.h"
#include "presentation/base/loading_overlay.h"
#include "presentation/base/primary_elevated_button.h"
#include "presentation/base/primary_text_ff.h"
#include "presentation/base/toast_notifier.h"
#include "presentation/common/start_detached.h"
#include "presentation/login/viewModel/login_cubit.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/routes_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"
#include "translation/translation_loader.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
QLabel* picture(const QString& asset, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap(asset));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* navyPanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, ColorManager::primary);
    panel->setPalette(pal);
    return panel;
}

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(getMediumStyle(14, Qt::black).font);
    return label;
}
} // namespace

LoginView::LoginView(std::unique_ptr<LoginCubit> cubit, AppNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_cubit(std::move(cubit)), m_navigation(navigation)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Brand panel (wide windows): logo over the illustration, centred and scrollable.
    m_brandPanel = navyPanel(this);
    {
        auto* scroll = new QScrollArea(m_brandPanel);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(QStringLiteral("background: transparent;"));
        auto* column = new QWidget;
        auto* v = new QVBoxLayout(column);
        v->addStretch();
        m_brandLogo = picture(QStringLiteral(":/assets/images/logo.jpg"), column);
        v->addWidget(m_brandLogo);
        v->addSpacing(int(AppHeight::s24));
        m_brandPicture = picture(QStringLiteral(":/assets/images/login.png"), column);
        v->addWidget(m_brandPicture);
        v->addStretch();
        scroll->setWidget(column);
        auto* l = new QVBoxLayout(m_brandPanel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(scroll);
    }

    // Header band (narrow windows).
    m_mobileHeader = navyPanel(this);
    {
        auto* l = new QVBoxLayout(m_mobileHeader);
        l->addWidget(picture(QStringLiteral(":/assets/images/logo.jpg"), m_mobileHeader));
    }

    // The form card.
    m_card = new QFrame;
    m_card->setObjectName(QStringLiteral("loginCard"));
    m_card->setStyleSheet(QStringLiteral("#loginCard { background: white; border-radius: 16px; }"));
    auto* form = new QVBoxLayout(m_card);
    form->setContentsMargins(int(AppWidth::s26), int(AppHeight::s24), int(AppWidth::s26),
                             int(AppHeight::s24));
    form->setSpacing(int(AppHeight::s10));
    auto* title = new QLabel(trKey(QStringLiteral("login")), m_card);
    title->setFont(getSemiBoldStyle(24, Qt::black).font);
    form->addWidget(title);
    form->addSpacing(int(AppHeight::s10));

    form->addWidget(fieldLabel(trKey(QStringLiteral("email")), m_card));
    m_email = new PrimaryTextFF({trKey(QStringLiteral("email")), std::nullopt,
                                 [](const QString& text) -> std::optional<QString> {
                                     if (text.isEmpty())
                                         return trKey(QStringLiteral("email_required"));
                                     if (!text.contains(u'@'))
                                         return trKey(QStringLiteral("invalid_email"));
                                     return std::nullopt;
                                 },
                                 false},
                                m_card);
    form->addWidget(m_email);

    form->addWidget(fieldLabel(trKey(QStringLiteral("password")), m_card));
    m_password = new PrimaryTextFF({trKey(QStringLiteral("password")), std::nullopt,
                                    [](const QString& text) -> std::optional<QString> {
                                        if (text.isEmpty())
                                            return trKey(QStringLiteral("password_required"));
                                        if (text.size() < 6)
                                            return trKey(QStringLiteral("password_min_length"));
                                        return std::nullopt;
                                    },
                                    true},
                                   m_card);
    form->addWidget(m_password);
    form->addSpacing(int(AppHeight::s16));

    m_button = new PrimaryElevatedButton(trKey(QStringLiteral("login")), m_card);
    form->addWidget(m_button);

    m_formArea = new QScrollArea(this);
    m_formArea->setFrameShape(QFrame::NoFrame);
    m_formArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_formArea->setWidgetResizable(true);
    auto* formHolder = new QWidget;
    formHolder->setObjectName(QStringLiteral("formHolder"));
    formHolder->setStyleSheet(QStringLiteral("#formHolder { background: white; }"));
    auto* centre = new QGridLayout(formHolder);
    centre->addWidget(m_card, 0, 0, Qt::AlignCenter);
    m_formArea->setWidget(formHolder);

    m_overlay = new LoadingOverlay(this);

    connect(m_button, &QPushButton::clicked, this, &LoginView::submit);
    connect(m_email, &PrimaryTextFF::submitted, this, &LoginView::submit);
    connect(m_password, &PrimaryTextFF::submitted, this, &LoginView::submit);
    connect(m_cubit.get(), &StateHolderBase::stateChanged, this, &LoginView::onState);
    relayout();
}

LoginView::~LoginView()
{
    m_cubit->close();
}

void LoginView::submit()
{
    const bool emailOk = m_email->validate();
    const bool passwordOk = m_password->validate();
    if (!emailOk || !passwordOk)
        return;
    // The e-mail without surrounding blanks; the password exactly as typed.
    startDetached(m_cubit->login(m_email->text().trimmed(), m_password->text()));
}

void LoginView::onState()
{
    const LoginState& state = m_cubit->state();
    if (std::holds_alternative<LoginLoading>(state)) {
        m_overlay->showOverlay();
        return;
    }
    m_overlay->hideOverlay();
    if (const auto* error = std::get_if<LoginError>(&state)) {
        showToast(Toast::error, this, error->message);
    } else if (const auto* invalid = std::get_if<LoginValidationError>(&state)) {
        if (invalid->emailError || invalid->passwordError)
            showToast(Toast::error, this, QStringLiteral("Please check your inputs"));
    } else if (std::holds_alternative<LoginSuccess>(state)) {
        showToast(Toast::success, this, QStringLiteral("Login successful"));
        // Replacing the page deletes this screen: do it after the signal returns.
        QTimer::singleShot(0, &m_navigation, [nav = &m_navigation] { nav->replace(Routes::homeRoute); });
    }
}

void LoginView::resizeEvent(QResizeEvent*)
{
    relayout();
}

void LoginView::relayout()
{
    const int w = width();
    const bool mobile = w < kMobileBelow;
    m_brandPanel->setVisible(!mobile);
    m_mobileHeader->setVisible(mobile);
    m_card->setMaximumWidth(qMax(280, int(w * 0.45)));
    m_card->setMinimumWidth(qMin(qMax(280, int(w * 0.45)), 420));
    if (mobile) {
        const int header = 140;
        m_mobileHeader->setGeometry(0, 0, w, header);
        m_formArea->setGeometry(0, header, w, height() - header);
        return;
    }
    const int panel = int(w * (w < 1200 ? 0.36 : 0.31));
    // The panel sits at the row's start: the right edge in a right-to-left layout.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The pictures shrink with the panel, never grow past their own size.
    const int pictureWidth = panel - 2 * int(AppWidth::s40);
    for (auto [label, asset] : {std::pair{m_brandLogo, QStringLiteral(":/assets/images/logo.jpg")},
                                std::pair{m_brandPicture, QStringLiteral(":/assets/images/login.png")}}) {
        const QPixmap original(asset);
        label->setPixmap(original.width() > pictureWidth
                             ? original.scaledToWidth(qMax(1, pictureWidth), Qt::SmoothTransformation)
                             : original);
    }
    m_brandPanel->setGeometry(rtl ? w - panel : 0, 0, panel, height());
    m_formArea->setGeometry(rtl ? 0 : panel, 0, w - panel, height());
}
