#pragma once

#include "presentation/base/info_card.h"
#include "presentation/orders/components/order_actions.h"

// One order on narrow windows: marker, number, status badge and download
// control on top, then client, date, amount and payment method.
class OrderCard : public InfoCard
{
    Q_OBJECT
public:
    static inline const QColor completedText{0x2E, 0x7D, 0x32};
    static inline const QColor completedGround{0xE8, 0xF5, 0xE9};
    static inline const QColor otherText{0xC6, 0x28, 0x28};
    static inline const QColor otherGround{0xFD, 0xEC, 0xEA};

    OrderCard(const Order& order, bool selected, bool downloading, const OrderActions& actions,
              QWidget* parent = nullptr);

    QLabel* statusBadge() const { return m_badge; }

private:
    QLabel* m_badge;
};
