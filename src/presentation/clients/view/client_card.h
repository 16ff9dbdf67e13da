#pragma once

#include "domain/models/client.h"
#include "presentation/base/info_card.h"

// One client on narrow windows: the name and an order-count badge on top,
// then phone, order count, total purchases and last visit.
class ClientCard : public InfoCard
{
    Q_OBJECT
public:
    explicit ClientCard(const Client& client, QWidget* parent = nullptr);

    QLabel* orderBadge() const { return m_badge; }

private:
    QLabel* m_badge;
};
