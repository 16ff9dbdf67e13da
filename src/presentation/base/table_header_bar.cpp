/*
 * Sets up the strip's look and an empty row without margins or spacing, so that the cells added
 * later fill it edge to edge.
 */
#include "presentation/base/table_header_bar.h"

#include "presentation/resources/color_manager.h"

#include <QHBoxLayout>

TableHeaderBar::TableHeaderBar(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("tableHeader"));
    // A QWidget subclass needs this to paint a stylesheet background.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#tableHeader { background: %1; border-top-left-radius: 10px;"
                                 " border-top-right-radius: 10px; }")
                      .arg(ColorManager::primary.name()));
    setMinimumHeight(52);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
}
