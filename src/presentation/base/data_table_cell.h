#pragma once

#include <QColor>
#include <QLabel>

#include <optional>

// A text cell of a table row: centred, regular weight, in its text colour,
// filling its share of the row with its background when one is given.
class DataTableCell : public QLabel
{
    Q_OBJECT
public:
    explicit DataTableCell(const QString& text, int share = 1, QColor textColor = Qt::black,
                           std::optional<QColor> background = std::nullopt, QWidget* parent = nullptr);

    int share() const { return m_share; }
    QColor textColor() const { return m_textColor; }
    std::optional<QColor> background() const { return m_background; }

private:
    int m_share;
    QColor m_textColor;
    std::optional<QColor> m_background;
};
