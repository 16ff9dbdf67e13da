/*
 * Paints the switch from the button's checked, enabled and layout-direction state, while the
 * checkable base class does the toggling.
 */
#include "presentation/base/toggle_switch.h"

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
    // At 46 by 26 the track is 44 by 20 and the knob 22 across, so the knob stands out by 1 above
    // and below.
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    QColor fill = isChecked() ? ColorManager::primary : QColor(0xC4, 0xC6, 0xD0);
    if (!isEnabled())
        fill.setAlphaF(0.45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob sits at the "on" end when checked: the left end in a right-to-left layout.
    const qreal knob = height() - 4;
    // True for checked in a left-to-right layout and for unchecked in a right-to-left one; x is
    // then 46 - 22 - 2 = 22, otherwise 2.
    const bool atRight = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const qreal x = atRight ? width() - knob - 2 : 2;
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.drawEllipse(QRectF(x, 2, knob, knob));
}
