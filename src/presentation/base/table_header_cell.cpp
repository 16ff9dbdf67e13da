#include "presentation/base/table_header_cell.h"

#include "presentation/resources/styles_manager.h"

TableHeaderCell::TableHeaderCell(const QString& title, int share, QWidget* parent)
    : QLabel(title, parent), m_share(share)
{
    setAlignment(Qt::AlignCenter);
    setFont(getBoldStyle(14, Qt::white).font);
    setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Shared columns take exactly their share, whatever their titles' lengths.
    if (share > 0)
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}
