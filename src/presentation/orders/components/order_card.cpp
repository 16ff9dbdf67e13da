#include "presentation/orders/components/order_card.h"

#include "data/print/receipt_text.h"
#include "presentation/orders/components/download_control.h"
#include "presentation/orders/components/order_format.h"
#include "presentation/orders/components/selection_marker.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OrderCard::OrderCard(const Order& order, bool selected, bool downloading, const OrderActions& actions,
                     QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("orderCard"));
    setProperty("orderId", order.id);
    setProperty("selected", selected);
    setStyleSheet(QStringLiteral("#orderCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(selected ? QStringLiteral("#F0F0F0") : QStringLiteral("white"),
                           ColorManager::divider.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* marker = new SelectionMarker(selected, this);
    connect(marker, &SelectionMarker::clicked, this,
            [toggle = actions.toggleSelection, id = order.id] { toggle(id); });
    top->addWidget(marker);
    auto* number = new QLabel(order.id, this);
    number->setObjectName(QStringLiteral("orderNumber"));
    number->setFont(getBoldStyle(16).font);
    top->addWidget(number);
    top->addStretch();
    const bool completed = OrderFormat::isCompleted(order.status);
    m_badge = new QLabel(OrderFormat::status(order.status), this);
    m_badge->setObjectName(QStringLiteral("statusBadge"));
    m_badge->setProperty("completed", completed);
    m_badge->setFont(getMediumStyle(12).font);
    m_badge->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 3px 10px;")
            .arg((completed ? completedText : otherText).name(),
                 (completed ? completedGround : otherGround).name()));
    top->addWidget(m_badge);
    top->addWidget(new DownloadControl(
        downloading, [fetch = actions.download, order] { fetch(order); }, this));
    column->addLayout(top);

    auto* lines = new QGridLayout;
    lines->setHorizontalSpacing(12);
    lines->setVerticalSpacing(6);
    const std::pair<const char*, QString> values[] = {
        {"اسم العميل", order.client.name},
        {"التاريخ", OrderFormat::date(order.date)},
        {"إجمالي المبلغ", formatCurrency(order.totalAmount)},
        {"طريقة الدفع", OrderFormat::paymentMethod(order.paymentMethod)},
    };
    int line = 0;
    for (const auto& [label, value] : values) {
        auto* name = new QLabel(QString::fromUtf8(label), this);
        name->setFont(getRegularStyle(13, ColorManager::grey).font);
        auto* text = new QLabel(value, this);
        text->setObjectName(QStringLiteral("cardValue"));
        text->setFont(getMediumStyle(14).font);
        lines->addWidget(name, line, 0);
        lines->addWidget(text, line, 1, Qt::AlignTrailing | Qt::AlignVCenter);
        ++line;
    }
    lines->setColumnStretch(1, 1);
    column->addLayout(lines);
}
