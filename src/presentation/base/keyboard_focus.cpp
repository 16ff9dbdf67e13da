#include "presentation/base/keyboard_focus.h"

#include <QApplication>
#include <QWidget>

void dropKeyboardFocus()
{
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
}
