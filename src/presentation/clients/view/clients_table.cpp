/*
 * Builds the whole table once, in the constructor: a header bar, then one styled row widget per
 * client, which is also recorded for rows(). Header and rows are separate layouts; their columns
 * line up because both use the same order, no margins or spacing, and each cell's share as its
 * stretch.
 */
#include "presentation/clients/view/clients_table.h"

#include "presentation/base/data_table_cell.h"
#include "presentation/base/table_header_bar.h"
#include "presentation/base/table_header_cell.h"
#include "presentation/clients/view/client_format.h"
#include "presentation/resources/color_manager.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ClientsTable::ClientsTable(const QList<Client>& clients, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new TableHeaderBar(this);
    QHBoxLayout* headerRow = header->row();
    // This order has to match the list of values in the row loop below; a column added or moved in
    // one place only would put values under the wrong title.
    for (const char* title : {"اخر زياره", "اجمالي المشتريات", "عدد الطلبات", "رقم الهاتف", "اسم العميل"}) {
        auto* cell = new TableHeaderCell(QString::fromUtf8(title));
        headerRow->addWidget(cell, cell->share());
    }
    column->addWidget(header);

    for (qsizetype i = 0; i < clients.size(); ++i) {
        const Client& client = clients[i];
        // Row 0 is white, row 1 grey, row 2 white again. The cells receive the same colour as
        // their row.
        const QColor background = i % 2 == 0 ? QColor(Qt::white) : oddRowBackground;
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("clientRow"));
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(QStringLiteral("#clientRow { background: %1; border-bottom: 1px solid %2; }")
                               .arg(background.name(), ColorManager::divider.name()));
        row->setMinimumHeight(52);
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);
        for (const QString& value : {ClientFormat::lastVisit(client), ClientFormat::totalPurchases(client),
                                     ClientFormat::orderCount(client), client.phone, client.name}) {
            auto* cell = new DataTableCell(value, 1, Qt::black, background);
            cells->addWidget(cell, cell->share());
        }
        column->addWidget(row);
        m_rows.append(row);
    }
}
