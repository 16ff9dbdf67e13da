#include "presentation/orders/components/orders_table.h"

#include "data/print/receipt_text.h"
#include "presentation/base/data_table_cell.h"
#include "presentation/base/table_header_bar.h"
#include "presentation/base/table_header_cell.h"
#include "presentation/orders/components/download_control.h"
#include "presentation/orders/components/order_format.h"
#include "presentation/orders/components/selection_marker.h"
#include "presentation/resources/color_manager.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{
constexpr int kMarkerColumn = 56;
constexpr int kDownloadColumn = 56;

QWidget* fixedColumn(QWidget* inner, int width)
{
    auto* holder = new QWidget;
    holder->setFixedWidth(width);
    auto* box = new QHBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    if (inner)
        box->addWidget(inner, 0, Qt::AlignCenter);
    return holder;
}
} // namespace

OrdersTable::OrdersTable(const OrdersLoaded& state, const OrderActions& actions, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new TableHeaderBar(this);
    QHBoxLayout* headerRow = header->row();
    headerRow->addWidget(fixedColumn(nullptr, kMarkerColumn));
    for (const char* title :
         {"حالة الطلب", "طريقة الدفع", "إجمالي المبلغ", "التاريخ", "اسم العميل", "رقم الأوردر"}) {
        auto* cell = new TableHeaderCell(QString::fromUtf8(title));
        headerRow->addWidget(cell, cell->share());
    }
    headerRow->addWidget(fixedColumn(nullptr, kDownloadColumn));
    column->addWidget(header);

    for (const Order& order : state.orders) {
        const bool selected = state.selectedOrderIds.contains(order.id);
        const QColor background = selected ? selectedBackground : QColor(Qt::white);
        const QColor text = selected ? QColor(Qt::black) : rowText;

        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("orderRow"));
        row->setProperty("orderId", order.id);
        row->setProperty("selected", selected);
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(QStringLiteral("#orderRow { background: %1; border-bottom: 1px solid %2; }")
                               .arg(background.name(), ColorManager::divider.name()));
        row->setMinimumHeight(52);
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);

        auto* marker = new SelectionMarker(selected);
        QObject::connect(marker, &SelectionMarker::clicked, row,
                         [toggle = actions.toggleSelection, id = order.id] { toggle(id); });
        cells->addWidget(fixedColumn(marker, kMarkerColumn));
        for (const QString& value :
             {OrderFormat::status(order.status), OrderFormat::paymentMethod(order.paymentMethod),
              formatCurrency(order.totalAmount), OrderFormat::date(order.date), order.client.name,
              order.id}) {
            auto* cell = new DataTableCell(value, 1, text);
            cells->addWidget(cell, cell->share());
        }
        auto* download = new DownloadControl(state.downloadingOrderId == order.id,
                                             [fetch = actions.download, order] { fetch(order); });
        cells->addWidget(fixedColumn(download, kDownloadColumn));
        column->addWidget(row);
        m_rows.append(row);
    }
}
