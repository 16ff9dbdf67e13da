#include "presentation/home/components/sidebar.h"

#include "app/app_prefs.h"
#include "presentation/base/app_navigation.h"
#include "presentation/base/keyboard_focus.h"
#include "presentation/base/primary_icon.h"
#include "presentation/base/styled_label.h"
#include "presentation/common/start_detached.h"
#include "presentation/home/view/sales_keys.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/routes_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"
#include "translation/translation_loader.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
QString orDashes(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("---") : text;
}

// A label kept to one line: a text too long for it ends with an ellipsis.
class OneLineLabel : public QLabel
{
public:
    OneLineLabel() { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect box = contentsRect();
        const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(box, Qt::AlignVCenter | side,
                         fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }
};

// An icon and a one-line label that cuts itself with an ellipsis.
class InfoLine : public QWidget
{
public:
    InfoLine(const QString& icon, QLabel* label, QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(int(AppWidth::s10));
        auto* picture = new PrimaryIcon(icon, this);
        picture->setFixedSize(int(AppSize::s20), int(AppSize::s20));
        layout->addWidget(picture);
        label->setParent(this);
        layout->addWidget(label, 1);
    }
};

// A full-width button showing an icon, then its label, in reading order.
QPushButton* iconButton(const QString& label, const QString& icon, const QColor& colour,
                        const TextStyle& style, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setAccessibleName(label);
    button->setFixedHeight(int(AppHeight::s45) + 3);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(int(AppWidth::s14), 0, int(AppWidth::s14), 0);
    row->setSpacing(int(AppWidth::s10));
    auto* picture = new PrimaryIcon(icon, button);
    picture->setColor(colour);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* text = new QLabel(label, button);
    text->setObjectName(QStringLiteral("label"));
    text->setFont(style.font);
    // The buttons' own sheet would otherwise colour the label as a button text.
    text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(picture);
    row->addWidget(text, 1);
    return button;
}

QPushButton* entryButton(const QString& label, const QString& icon, bool current, QWidget* parent)
{
    auto* button = iconButton(label, icon, current ? ColorManager::white : ColorManager::grey,
                              getMediumStyle(15), parent);
    button->setStyleSheet(
        current ? QStringLiteral("QPushButton { background: %1; border: none; border-radius: 12px; }")
                      .arg(ColorManager::primary.name())
                : QStringLiteral("QPushButton { background: transparent; border: none;"
                                 " border-radius: 12px; }"
                                 "QPushButton:hover { background: #EFF1F9; }"));
    return button;
}
} // namespace

Sidebar::Sidebar(std::shared_ptr<AppPrefs> prefs, std::shared_ptr<LogoutUsecase> logout,
                 AppNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_prefs(std::move(prefs)), m_logoutUsecase(std::move(logout)),
      m_navigation(navigation), m_shopName(new OneLineLabel), m_userName(new OneLineLabel),
      m_userType(new QLabel), m_phone(new OneLineLabel)
{
    setObjectName(QStringLiteral("sidebar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#sidebar { background: white; border-left: 1px solid #ECEDF3;"
                                 " border-right: 1px solid #ECEDF3; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(AppWidth::s16), int(AppHeight::s20), int(AppWidth::s16),
                               int(AppHeight::s20));
    layout->setSpacing(int(AppHeight::s10));

    // Shop card.
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("shopCard"));
    card->setStyleSheet(QStringLiteral("#shopCard { background: #F4F6FB; border-radius: 14px; }"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(int(AppWidth::s14), int(AppHeight::s14), int(AppWidth::s14),
                                   int(AppHeight::s14));
    cardLayout->setSpacing(int(AppHeight::s10));
    applyTextStyle(m_shopName, getBoldStyle(16));
    applyTextStyle(m_userName, getMediumStyle(14, ColorManager::grey));
    m_userType->setFont(getMediumStyle(12, ColorManager::primary).font);
    m_userType->setStyleSheet(
        QStringLiteral("background: rgba(0, 48, 110, 0.10); color: %1; border-radius: 8px;"
                       " padding: 2px 10px;")
            .arg(ColorManager::primary.name()));
    applyTextStyle(m_phone, getRegularStyle(14, ColorManager::grey));
    m_phone->setLayoutDirection(Qt::LeftToRight);
    cardLayout->addWidget(new InfoLine(QStringLiteral("assets/icons/store.svg"), m_shopName, card));
    cardLayout->addWidget(new InfoLine(QStringLiteral("assets/icons/person.svg"), m_userName, card));
    {
        // The type sits in its own small label, not across the card.
        auto* line = new QWidget(card);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(AppWidth::s10));
        auto* picture = new PrimaryIcon(QStringLiteral("assets/icons/badge.svg"), line);
        picture->setFixedSize(int(AppSize::s20), int(AppSize::s20));
        row->addWidget(picture);
        m_userType->setParent(line);
        row->addWidget(m_userType);
        row->addStretch();
        cardLayout->addWidget(line);
    }
    m_phoneLine = new InfoLine(QStringLiteral("assets/icons/phone.svg"), m_phone, card);
    cardLayout->addWidget(m_phoneLine);
    layout->addWidget(card);

    auto* separator = new QFrame(this);
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("background: %1;").arg(ColorManager::divider.name()));
    layout->addSpacing(int(AppHeight::s5));
    layout->addWidget(separator);
    layout->addSpacing(int(AppHeight::s5));

    struct Entry {
        QString label;
        QString icon;
        std::optional<QString> route;
    };
    const Entry entries[] = {
        {QStringLiteral("الرئيسية"), QStringLiteral("assets/icons/map.svg"), std::nullopt},
        {QStringLiteral("الطلبات السابقة"), QStringLiteral("assets/icons/24hour.svg"), Routes::ordersRoute},
        {QStringLiteral("العملاء"), QStringLiteral("assets/icons/users.svg"), Routes::clientsRoute},
        {QStringLiteral("إعدادات الطابعة"), QStringLiteral("assets/icons/cardpay.svg"),
         Routes::printerSettingsRoute},
    };
    for (const Entry& entry : entries) {
        auto* button = entryButton(entry.label, entry.icon, !entry.route, this);
        if (entry.route)
            connect(button, &QPushButton::clicked, this, [this, route = *entry.route] { open(route); });
        if (entry.route == Routes::ordersRoute)
            button->setToolTip(withSalesKey(entry.label, SalesAction::orderHistory));
        layout->addWidget(button);
        m_entries.append(button);
    }
    layout->addStretch();

    m_logout = iconButton(trKey(QStringLiteral("sidebar_logout")), QStringLiteral("assets/icons/logout.svg"),
                          ColorManager::error, getSemiBoldStyle(15), this);
    m_logout->setObjectName(QStringLiteral("logoutButton"));
    m_logout->setStyleSheet(QStringLiteral("QPushButton { background: rgba(239, 56, 38, 0.08); border: none;"
                                           " border-radius: 12px; }"
                                           "QPushButton:hover { background: rgba(239, 56, 38, 0.16); }"));
    connect(m_logout, &QPushButton::clicked, this,
            [this] { startDetached(runLogoutFlow(this, m_logoutUsecase, m_prefs, m_navigation)); });
    layout->addWidget(m_logout);

    readShopCard();
}

void Sidebar::open(const QString& route)
{
    dropKeyboardFocus();
    m_navigation.push(route);
}

void Sidebar::showEvent(QShowEvent* event)
{
    readShopCard();
    QWidget::showEvent(event);
}

void Sidebar::readShopCard()
{
    m_shopName->setText(orDashes(m_prefs->getTenantName()));
    m_userName->setText(orDashes(m_prefs->getUserName()));
    m_userType->setText(orDashes(m_prefs->getUserType()));
    const std::optional<Tenant> tenant = m_prefs->getFullTenant();
    const QString phone = tenant ? tenant->phone : QString();
    m_phone->setText(phone);
    m_phoneLine->setVisible(!phone.isEmpty());
}
