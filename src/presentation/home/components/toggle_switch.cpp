#include "presentation/home/components/toggle_switch.h"

#include "presentation/resources/color_manager.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(QPen(QColor(Qt::gray), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(track, radius, radius);

    // The thumb sits at the row's end when on: the left in a right-to-left layout.
    const qreal thumb = track.height() - 6;
    const bool atRight = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const qreal x = atRight ? track.right() - 3 - thumb : track.left() + 3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? ColorManager::primary : QColor(Qt::lightGray));
    painter.drawEllipse(QRectF(x, track.top() + 3, thumb, thumb));
}
