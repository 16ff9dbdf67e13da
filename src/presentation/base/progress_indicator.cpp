#include "presentation/base/progress_indicator.h"

#include "presentation/resources/color_manager.h"

#include <QPainter>
#include <QTimer>

ProgressIndicator::ProgressIndicator(int size, QWidget* parent)
    : QWidget(parent), m_size(size), m_spin(new QTimer(this))
{
    setFixedSize(size, size);
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

void ProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = qMax(2.0, m_size / 9.0);
    QPen pen(ColorManager::primary, stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QRectF ring = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
}

void ProgressIndicator::showEvent(QShowEvent*)
{
    m_spin->start();
}

void ProgressIndicator::hideEvent(QHideEvent*)
{
    m_spin->stop();
}
