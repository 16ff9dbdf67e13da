/*
 * Fills the InfoCard base from one client: name and badge go to the two ends of the top line,
 * pushed apart by a stretch, and the labelled lines follow below.
 */
#include "presentation/clients/view/client_card.h"

#include "presentation/clients/view/client_format.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"

#include <QHBoxLayout>
#include <QLabel>

ClientCard::ClientCard(const Client& client, QWidget* parent) : InfoCard(false, parent)
{
    auto* name = new QLabel(client.name, this);
    name->setFont(getBoldStyle(16).font);
    topLine()->addWidget(name);
    topLine()->addStretch();
    // The badge counts a missing figure as 0, whereas the order-count line below goes through
    // ClientFormat and shows "-".
    m_badge = badge(QStringLiteral("%1 طلبات").arg(client.orderCount.value_or(0)), ColorManager::primary,
                    QColor(0xE8, 0xEE, 0xF7), this);
    topLine()->addWidget(m_badge);

    addLine(QStringLiteral("رقم الهاتف"), client.phone);
    addLine(QStringLiteral("عدد الطلبات"), ClientFormat::orderCount(client));
    addLine(QStringLiteral("اجمالي المشتريات"), ClientFormat::totalPurchases(client));
    addLine(QStringLiteral("اخر زياره"), ClientFormat::lastVisit(client));
}
