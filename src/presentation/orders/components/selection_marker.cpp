#include "presentation/orders/components/selection_marker.h"

#include "presentation/resources/color_manager.h"

#include <QPainter>
#include <QPainterPath>

SelectionMarker::SelectionMarker(bool selected, QWidget* parent)
    : QAbstractButton(parent), m_selected(selected)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("selectionMarker"));
    setAccessibleName(QStringLiteral("تحديد الطلب"));
}

void SelectionMarker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (!m_selected) {
        painter.setPen(QPen(QColor(0x9E9E9E), 1.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(ring);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorManager::primary);
    painter.drawEllipse(ring);
    QPainterPath check;
    const qreal w = ring.width();
    check.moveTo(ring.left() + w * 0.27, ring.top() + w * 0.52);
    check.lineTo(ring.left() + w * 0.44, ring.top() + w * 0.68);
    check.lineTo(ring.left() + w * 0.74, ring.top() + w * 0.35);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
}
