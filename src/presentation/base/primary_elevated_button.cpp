#include "presentation/base/primary_elevated_button.h"

#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QPainter>
#include <QPainterPath>

PrimaryElevatedButton::PrimaryElevatedButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(AppHeight::s55));
    setCursor(Qt::PointingHandCursor);
    setFont(getBoldStyle(18, Qt::white).font);
}

QSize PrimaryElevatedButton::sizeHint() const
{
    return {200, int(AppHeight::s55)};
}

void PrimaryElevatedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    const qreal radius = qMin(qreal(AppRadius::s50), height() / 2.0);
    pill.addRoundedRect(QRectF(rect()), radius, radius);
    QColor fill = ColorManager::primary;
    if (!isEnabled())
        fill.setAlphaF(0.45);
    else if (isDown())
        fill = fill.darker(120);
    painter.fillPath(pill, fill);

    QFont textFont = font();
    const QRect textArea = rect().adjusted(int(AppWidth::s16), 0, -int(AppWidth::s16), 0);
    // Shrink to fit, never below a readable size.
    while (QFontMetrics(textFont).horizontalAdvance(text()) > textArea.width() && textFont.pixelSize() > 8)
        textFont.setPixelSize(textFont.pixelSize() - 1);
    painter.setFont(textFont);
    painter.setPen(Qt::white);
    painter.drawText(textArea, Qt::AlignCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(QColor(255, 255, 255, 140), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), radius - 3, radius - 3);
    }
}
