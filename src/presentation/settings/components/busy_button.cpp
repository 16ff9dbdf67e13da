/*
 * Draws a push button entirely by itself in three looks, with an icon or a spinning arc beside its
 * text. setBusy() switches the state, the enabled flag, the text and the timer together; while the
 * timer runs, it advances the angle and asks for a repaint, and paintEvent() derives the picture
 * from those fields. The base class's painting is not called, so style-sheet backgrounds and
 * borders for push buttons do not show here.
 */
#include "presentation/settings/components/busy_button.h"

#include "presentation/base/primary_icon.h"
#include "presentation/resources/color_manager.h"
#include "presentation/resources/styles_manager.h"
#include "presentation/resources/values_manager.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace
{
constexpr int kIconSize = 20;
constexpr int kGap = 8;
} // namespace

BusyButton::BusyButton(const QString& label, const QString& iconAsset, Look look, QWidget* parent)
    : QPushButton(label, parent), m_label(label), m_iconAsset(iconAsset), m_look(look),
      m_spin(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(AppHeight::s55) - 5);
    setCursor(Qt::PointingHandCursor);
    setFont(getSemiBoldStyle(15).font);
    m_spin->setInterval(40);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // 24 degrees every 40 ms is 15 steps, or 0.6 s, for a full turn.
        m_angle = (m_angle + 24) % 360;
        update();
    });
}

void BusyButton::setBusy(bool busy, const QString& busyText)
{
    m_busy = busy;
    setEnabled(!busy);
    setText(busy && !busyText.isEmpty() ? busyText : m_label);
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    update();
}

QSize BusyButton::sizeHint() const
{
    // The constructor has already fixed the height at 55 - 5 = 50, so height() is valid before any
    // layout runs.
    return {220, height()};
}

QColor BusyButton::inkColor() const
{
    switch (m_look) {
    case Look::filled:
        return Qt::white;
    case Look::destructive:
        return ColorManager::error;
    case Look::outlined:
        break;
    }
    return ColorManager::primary;
}

void BusyButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = qreal(AppRadius::s12);
    // The 1 px inset leaves room for the 1.4 px outline, half of which falls outside the path.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A busy button is disabled too, but its text and spinner keep their full colour; only an idle
    // disabled one is faded.
    const bool dimmed = !isEnabled() && !m_busy;
    if (m_look == Look::filled) {
        QColor fill = ColorManager::primary;
        if (!isEnabled())
            fill.setAlphaF(0.55);
        else if (isDown())
            fill = fill.darker(120);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
    } else {
        QColor edge = inkColor();
        if (dimmed)
            edge.setAlphaF(0.45);
        painter.setPen(QPen(edge, 1.4));
        painter.setBrush(isDown() ? QColor(edge.red(), edge.green(), edge.blue(), 24) : QColor(Qt::white));
    }
    painter.drawRoundedRect(frame, radius, radius);

    QColor ink = inkColor();
    if (dimmed)
        ink.setAlphaF(0.45);
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int total = kIconSize + kGap + textWidth;
    // Icon first in reading order: on the right in a right-to-left layout.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Icon, gap and text are centred as one block: at width 220 with 92 px of text the total is
    // 120 and start is 50. Left to right, the icon is at 50 and the text at 78; right to left, the
    // text is at 50 and the icon at 150.
    const int start = (width() - total) / 2;
    const QRect iconBox(rtl ? start + total - kIconSize : start, (height() - kIconSize) / 2, kIconSize,
                        kIconSize);
    const QRect textBox(rtl ? start : start + kIconSize + kGap, 0, textWidth, height());
    if (m_busy) {
        painter.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise, so the negated angle
        // turns the spinner clockwise. The 270 degree span leaves a quarter open.
        painter.drawArc(QRectF(iconBox).adjusted(2, 2, -2, -2), -m_angle * 16, 270 * 16);
    } else if (!m_iconAsset.isEmpty()) {
        painter.drawPixmap(iconBox, PrimaryIcon::pixmap(m_iconAsset, ink, kIconSize, devicePixelRatioF()));
    }
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(textBox, Qt::AlignCenter, text());
}
