#include "presentation/base/styled_label.h"

void applyTextStyle(QLabel* label, const TextStyle& style)
{
    label->setFont(style.font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
}

QLabel* styledLabel(const QString& text, const TextStyle& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    applyTextStyle(label, style);
    return label;
}
