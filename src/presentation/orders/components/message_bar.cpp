#include "presentation/orders/components/message_bar.h"

#include "presentation/resources/styles_manager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace
{
constexpr int kMargin = 24;
constexpr int kMaxWidth = 720;
} // namespace

MessageBar::MessageBar(QWidget* screen) : QFrame(screen)
{
    setObjectName(QStringLiteral("messageBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 12, 12);
    row->setSpacing(16);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("messageText"));
    m_text->setWordWrap(true);
    m_text->setFont(getMediumStyle(14, Qt::white).font);
    m_text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    row->addWidget(m_text, 1);
    m_dismiss = new QPushButton(QStringLiteral("حسناً"), this);
    m_dismiss->setFlat(true);
    m_dismiss->setCursor(Qt::PointingHandCursor);
    m_dismiss->setFont(getBoldStyle(14, Qt::white).font);
    m_dismiss->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: transparent; border: none; padding: 6px 12px; }"));
    connect(m_dismiss, &QPushButton::clicked, this, &QWidget::hide);
    row->addWidget(m_dismiss);
    screen->installEventFilter(this);
    hide();
}

void MessageBar::showMessage(const QString& message, bool success)
{
    m_success = success;
    m_text->setText(message);
    setStyleSheet(QStringLiteral("#messageBar { background: %1; border-radius: 10px; }")
                      .arg((success ? successColor : failureColor).name()));
    show();
    raise();
    place();
}

QString MessageBar::message() const
{
    return m_text->text();
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

void MessageBar::place()
{
    const QWidget* screen = parentWidget();
    const int width = qMin(kMaxWidth, screen->width() - 2 * kMargin);
    setFixedWidth(width);
    adjustSize();
    move((screen->width() - width) / 2, screen->height() - height() - kMargin);
}
