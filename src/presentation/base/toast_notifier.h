#pragma once

#include "presentation/resources/toast.h"

#include <QString>

class QWidget;

// Shows a transient notification of the given kind over the window that holds
// context; it disappears by itself. Several stack upwards.
void showToast(Toast kind, QWidget* context, const QString& message);

// The same, for code that takes a ToastNotifier.
class WidgetToastNotifier final : public ToastNotifier
{
public:
    void show(Toast kind, QObject* context, const QString& message) override;
};
