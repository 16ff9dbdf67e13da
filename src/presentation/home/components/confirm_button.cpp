#include "presentation/home/components/confirm_button.h"

#include "presentation/resources/values_manager.h"

#include <QPainter>
#include <QTimer>

ConfirmButton::ConfirmButton(const QString& text, QWidget* parent)
    : PrimaryElevatedButton(text, parent), m_label(text), m_spin(new QTimer(this))
{
    setFixedHeight(int(AppHeight::s45));
    m_spin->setInterval(40);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 24) % 360;
        update();
    });
}

void ConfirmButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    setText(busy ? QString() : m_label);
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
}

void ConfirmButton::paintEvent(QPaintEvent* event)
{
    PrimaryElevatedButton::paintEvent(event);
    if (!m_busy)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    const int size = int(AppSize::s20);
    const QRect box(rect().center() - QPoint(size / 2, size / 2), QSize(size, size));
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}
