#include "presentation/home/components/customer_card.h"

#include "presentation/base/primary_icon.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const QColor kGreen{0x2E, 0x7D, 0x32};
} // namespace

CustomerCard::CustomerCard(bool clearable, QWidget* parent)
    : QFrame(parent), m_name(new QLabel(this)), m_phone(new QLabel(this))
{
    setObjectName(QStringLiteral("customerCard"));
    setStyleSheet(
        QStringLiteral("#customerCard { background: #E8F5E9; border: 1px solid %1; border-radius: %2px; }")
            .arg(kGreen.name())
            .arg(int(AppRadius::s10)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(AppWidth::s10), int(AppHeight::s8), int(AppWidth::s10), int(AppHeight::s8));
    row->setSpacing(int(AppWidth::s10));

    auto* person = new PrimaryIcon(QStringLiteral("assets/icons/customer.svg"), this);
    person->setColor(kGreen);
    row->addWidget(person);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_name->setFont(getSemiBoldStyle(14, kGreen).font);
    m_name->setStyleSheet(QStringLiteral("color: %1;").arg(kGreen.name()));
    m_phone->setFont(getRegularStyle(12, kGreen).font);
    m_phone->setStyleSheet(QStringLiteral("color: %1;").arg(kGreen.name()));
    lines->addWidget(m_name);
    lines->addWidget(m_phone);
    row->addLayout(lines, 1);

    if (clearable) {
        m_clear = new QToolButton(this);
        m_clear->setAccessibleName(QStringLiteral("إزالة العميل"));
        m_clear->setToolTip(m_clear->accessibleName());
        m_clear->setAutoRaise(true);
        m_clear->setCursor(Qt::PointingHandCursor);
        m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        m_clear->setIcon(
            PrimaryIcon::icon(QStringLiteral("assets/icons/close.svg"), kGreen, int(AppSize::s20)));
        m_clear->setIconSize(QSize(int(AppSize::s20), int(AppSize::s20)));
        connect(m_clear, &QToolButton::clicked, this, &CustomerCard::clearPressed);
        row->addWidget(m_clear);
    }
}

void CustomerCard::setClient(const Client& client)
{
    m_name->setText(client.name);
    m_phone->setText(client.phone);
}

QString CustomerCard::name() const
{
    return m_name->text();
}

QString CustomerCard::phone() const
{
    return m_phone->text();
}
