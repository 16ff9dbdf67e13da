#include "presentation/orders/components/order_card.h"

#include "data/print/receipt_text.h"
#include "presentation/orders/components/download_control.h"
#include "presentation/orders/components/order_format.h"
#include "presentation/orders/components/selection_marker.h"
#include "presentation/resources/styles_manager.h"

#include <QHBoxLayout>
#include <QLabel>

OrderCard::OrderCard(const Order& order, bool selected, bool downloading, const OrderActions& actions,
                     QWidget* parent)
    : InfoCard(selected, parent)
{
    setProperty("orderId", order.id);
    setProperty("selected", selected);

    QHBoxLayout* top = topLine();
    auto* marker = new SelectionMarker(selected, this);
    connect(marker, &SelectionMarker::clicked, this,
            [toggle = actions.toggleSelection, id = order.id] { toggle(id); });
    top->addWidget(marker);
    auto* number = new QLabel(order.id, this);
    number->setFont(getBoldStyle(16).font);
    top->addWidget(number);
    top->addStretch();
    const bool completed = OrderFormat::isCompleted(order.status);
    m_badge = badge(OrderFormat::status(order.status), completed ? completedText : otherText,
                    completed ? completedGround : otherGround, this);
    m_badge->setProperty("completed", completed);
    top->addWidget(m_badge);
    top->addWidget(new DownloadControl(
        downloading, [fetch = actions.download, order] { fetch(order); }, this));

    addLine(QStringLiteral("اسم العميل"), order.client.name);
    addLine(QStringLiteral("التاريخ"), OrderFormat::date(order.date));
    addLine(QStringLiteral("إجمالي المبلغ"), formatCurrency(order.totalAmount));
    addLine(QStringLiteral("طريقة الدفع"), OrderFormat::paymentMethod(order.paymentMethod));
}
