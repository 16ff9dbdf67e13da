#pragma once

#include <QString>

class QObject;

// The kinds of transient notification.
enum class Toast { error, success, info, warning };

// "Toast.error", "Toast.success", ...
QString toastText(Toast kind);

// Shows a transient notification of a kind whose title is message; it
// disappears by itself. context is the screen that asks.
class ToastNotifier
{
public:
    virtual ~ToastNotifier() = default;
    virtual void show(Toast kind, QObject* context, const QString& message) = 0;
};
