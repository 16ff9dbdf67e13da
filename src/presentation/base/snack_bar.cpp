/*
 * Builds the bar as a child of the context's top-level window and lets it look after itself: an
 * event filter on that window places it again at each resize, and a timer removes it after four
 * seconds. One static pointer remembers the latest bar, so a new message first takes away the one
 * before, whichever window that was in.
 */
#include "presentation/base/snack_bar.h"

#include "presentation/resources/styles_manager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace
{
constexpr int kVisibleMs = 4000;
constexpr int kMargin = 16;

// Keeps the bar across the window's foot while the window is resized.
class SnackBar : public QWidget
{
public:
    SnackBar(QWidget* window, const QString& message) : QWidget(window)
    {
        setObjectName(QStringLiteral("snackBar"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#snackBar { background: #323232; border-radius: 6px; }"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        auto* label = new QLabel(message, this);
        label->setObjectName(QStringLiteral("snackBarMessage"));
        label->setWordWrap(true);
        label->setFont(getRegularStyle(14, Qt::white).font);
        label->setStyleSheet(QStringLiteral("color: white;"));
        layout->addWidget(label);
        window->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return QWidget::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QWidget* window = parentWidget();
        const int width = window->width() - 2 * kMargin;
        // The width is fixed before adjustSize() so that the wrapped text gets a height to match.
        // A window 400 wide gives 400 - 2 * 16 = 368; one narrower than 32 is held at 0.
        setFixedWidth(qMax(0, width));
        adjustSize();
        move(kMargin, window->height() - height() - kMargin);
        raise();
    }
};

QPointer<QWidget>& current()
{
    // Goes null by itself when the bar is deleted, so showSnackBar() cannot reach a bar that has
    // already timed out.
    static QPointer<QWidget> bar;
    return bar;
}
} // namespace

void showSnackBar(QWidget* context, const QString& message)
{
    if (!context)
        return;
    if (QWidget* old = current()) {
        old->hide();
        old->deleteLater();
    }
    auto* bar = new SnackBar(context->window(), message);
    current() = bar;
    bar->show();
    // With the bar as its context object the timer is dropped if the bar is deleted sooner, for
    // instance together with its window.
    QTimer::singleShot(kVisibleMs, bar, [bar] { bar->deleteLater(); });
}
