#include "presentation/base/data_table_cell.h"

#include "presentation/resources/styles_manager.h"

DataTableCell::DataTableCell(const QString& text, int share, QColor textColor,
                             std::optional<QColor> background, QWidget* parent)
    : QLabel(text, parent), m_share(share), m_textColor(textColor), m_background(background)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFont(getRegularStyle(14, textColor).font);
    setStyleSheet(QStringLiteral("color: %1; background: %2; padding: 4px;")
                      .arg(textColor.name(),
                           background ? background->name(QColor::HexArgb) : QStringLiteral("transparent")));
    if (share > 0)
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}
