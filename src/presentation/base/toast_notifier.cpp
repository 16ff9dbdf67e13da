/*
 * Builds each toast as a child of the context's window, appends it to that window's list and
 * restacks the list, so that the newest sits lowest and the older ones move up. An opacity effect
 * carries the fade in; a timer starts the fade out three seconds later, and the end of that fade
 * takes the toast off the list and closes the gap. Timer and animations are tied to the toast, so
 * they end with it if the window is destroyed first.
 */
#include "presentation/base/toast_notifier.h"

#include "presentation/resources/styles_manager.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

namespace
{
constexpr int kVisibleMs = 3000;
constexpr int kFadeMs = 200;
constexpr int kMargin = 24;
constexpr int kGap = 8;

struct Look {
    QColor accent;
    QString mark;
};

Look lookOf(Toast kind)
{
    switch (kind) {
    case Toast::success:
        return {QColor(0xFF2E7D32), QStringLiteral("✓")};
    case Toast::warning:
        return {QColor(0xFFED6C02), QStringLiteral("!")};
    case Toast::info:
        return {QColor(0xFF0277BD), QStringLiteral("i")};
    case Toast::error:
        break;
    }
    // Serves Toast::error and also a value outside the enumerators, so every path returns a look.
    return {QColor(0xFFEF3826), QStringLiteral("✕")};
}

// Toasts currently shown per window, newest last, to stack them.
QList<QPointer<QWidget>>& shown(QWidget* window)
{
    static QHash<QWidget*, QList<QPointer<QWidget>>> toasts;
    auto& list = toasts[window];
    // A toast destroyed along with its window leaves a null pointer behind; dropping those here
    // lets restack() use each entry unchecked.
    list.removeAll(nullptr);
    return list;
}

void restack(QWidget* window)
{
    int bottom = window->height() - kMargin;
    const auto& list = shown(window);
    // Goes from newest to oldest, upwards. In a window 600 high with two toasts 44 high, bottom
    // starts at 576 and the newest lands at y 532; bottom then drops by 52 to 524 and the older
    // one lands at 480.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        QWidget* toast = *it;
        toast->adjustSize();
        const int x = (window->width() - toast->width()) / 2;
        toast->move(x, bottom - toast->height());
        bottom -= toast->height() + kGap;
    }
}
} // namespace

void showToast(Toast kind, QWidget* context, const QString& message)
{
    if (!context)
        return;
    QWidget* window = context->window();
    const Look look = lookOf(kind);

    auto* toast = new QWidget(window);
    toast->setObjectName(QStringLiteral("toast"));
    toast->setProperty("toastKind", int(kind));
    toast->setAttribute(Qt::WA_StyledBackground);
    // Clicks pass through to whatever the toast covers.
    toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    toast->setStyleSheet(
        QStringLiteral("#toast { background: white; border: 1px solid %1; border-radius: 12px;"
                       " }")
            .arg(look.accent.name()));
    auto* layout = new QHBoxLayout(toast);
    layout->setContentsMargins(14, 10, 18, 10);
    layout->setSpacing(10);
    auto* mark = new QLabel(look.mark, toast);
    mark->setFixedSize(24, 24);
    mark->setAlignment(Qt::AlignCenter);
    mark->setStyleSheet(
        QStringLiteral("background: %1; color: white; border-radius: 12px; font-weight: bold;")
            .arg(look.accent.name()));
    auto* title = new QLabel(message, toast);
    title->setObjectName(QStringLiteral("toastMessage"));
    title->setFont(getSemiBoldStyle(14, Qt::black).font);
    title->setWordWrap(true);
    title->setMaximumWidth(qMax(240, window->width() / 2));
    layout->addWidget(mark);
    layout->addWidget(title);

    shown(window).append(toast);
    toast->show();
    toast->raise();
    restack(window);

    auto* opacity = new QGraphicsOpacityEffect(toast);
    toast->setGraphicsEffect(opacity);
    auto* fadeIn = new QPropertyAnimation(opacity, "opacity", toast);
    fadeIn->setDuration(kFadeMs);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);

    QTimer::singleShot(kVisibleMs, toast, [toast, opacity, window] {
        auto* fadeOut = new QPropertyAnimation(opacity, "opacity", toast);
        fadeOut->setDuration(kFadeMs);
        // No start value is set, so the fade begins at the opacity the toast has at that moment.
        fadeOut->setEndValue(0.0);
        QObject::connect(fadeOut, &QPropertyAnimation::finished, toast, [toast, window] {
            toast->hide();
            toast->deleteLater();
            // deleteLater() has not destroyed the toast yet, so its pointer is not null and has to
            // be removed by hand before the rest are restacked.
            shown(window).removeAll(toast);
            restack(window);
        });
        fadeOut->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void WidgetToastNotifier::show(Toast kind, QObject* context, const QString& message)
{
    showToast(kind, qobject_cast<QWidget*>(context), message);
}
