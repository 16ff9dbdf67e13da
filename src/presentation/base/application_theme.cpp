#include "presentation/base/application_theme.h"

#include "presentation/resources/font_manager.h"
#include "presentation/resources/theme_manager.h"

#include <QApplication>

void applyApplicationTheme()
{
    registerBundledFonts();
    const ApplicationTheme theme = getApplicationTheme();
    QApplication::setPalette(theme.palette);
    QApplication::setFont(theme.font);
    qApp->setStyleSheet(theme.styleSheet);
}
