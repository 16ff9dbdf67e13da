#pragma once

#include "presentation/orders/components/order_actions.h"
#include "presentation/orders/viewModel/orders_state.h"

#include <QWidget>

// The order list on wide windows: a dark header row, then one row per order
// with its selection marker, six equal text columns and the download control.
class OrdersTable : public QWidget
{
    Q_OBJECT
public:
    static inline const QColor selectedBackground{0xF0, 0xF0, 0xF0};
    static inline const QColor rowText{0x42, 0x42, 0x42};

    OrdersTable(const OrdersLoaded& state, const OrderActions& actions, QWidget* parent = nullptr);

    // The row widgets, in list order (each carries the property "orderId").
    QList<QWidget*> rows() const { return m_rows; }

private:
    QList<QWidget*> m_rows;
};
