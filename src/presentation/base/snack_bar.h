#pragma once

#include <QString>

class QWidget;

// Shows a plain message bar at the foot of the window that holds context; it
// goes away by itself. A newer bar replaces the one shown.
void showSnackBar(QWidget* context, const QString& message);
