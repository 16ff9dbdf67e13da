#include "presentation/base/loading_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

LoadingOverlay::LoadingOverlay(QWidget* parent) : QWidget(parent), m_spin(new QTimer(this))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 6) % 360;
        update();
    });
    parent->installEventFilter(this);
    hide();
}

void LoadingOverlay::showOverlay()
{
    setGeometry(parentWidget()->rect());
    raise();
    show();
    setFocus(); // keys typed meanwhile land here and go nowhere
    m_spin->start();
}

void LoadingOverlay::hideOverlay()
{
    m_spin->stop();
    hide();
}

bool LoadingOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

bool LoadingOverlay::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void LoadingOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
    const int size = 48;
    const QRect box(rect().center() - QPoint(size, size), QSize(2 * size, 2 * size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 16, 16);
    QPen pen(QColor(0xFF00306E), 5, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawArc(box.adjusted(28, 28, -28, -28), -m_angle * 16, 270 * 16);
}
