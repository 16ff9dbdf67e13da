#pragma once

#include <QFrame>

class QGridLayout;
class QHBoxLayout;
class QLabel;

// A list entry on narrow windows: a top line the owner fills, then
// label/value lines with the label at the leading edge and the value at the
// trailing edge.
class InfoCard : public QFrame
{
    Q_OBJECT
public:
    explicit InfoCard(bool highlighted = false, QWidget* parent = nullptr);

    QHBoxLayout* topLine() const { return m_top; }
    // The value label (object name "cardValue").
    QLabel* addLine(const QString& label, const QString& value);
    // The values in line order.
    QStringList values() const;

    // A small rounded badge in text colour on ground colour.
    static QLabel* badge(const QString& text, const QColor& textColor, const QColor& ground, QWidget* parent);

private:
    QHBoxLayout* m_top;
    QGridLayout* m_lines;
    QList<QLabel*> m_values;
};
