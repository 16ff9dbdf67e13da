#include "presentation/base/progress_indicator.h"

#include <QPainter>
#include <QTimer>

ProgressIndicator::ProgressIndicator(int diameter, const QColor& color, QWidget* parent)
    : QWidget(parent), m_diameter(diameter), m_color(color), m_spin(new QTimer(this))
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void ProgressIndicator::showEvent(QShowEvent*)
{
    m_spin->start();
}

void ProgressIndicator::hideEvent(QHideEvent*)
{
    m_spin->stop();
}

void ProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = qMax(2.0, m_diameter / 10.0);
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
    const qreal inset = stroke / 2 + 1;
    painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
}
