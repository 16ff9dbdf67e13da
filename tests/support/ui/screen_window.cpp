#include "screen_window.h"

#include "widget_probes.h"

#include <QLabel>

ScreenWindow::ScreenWindow(QSize size)
{
    host.resize(size);
}

void ScreenWindow::addPlainRoute(const QString& path)
{
    navigation.addRoute(path, [path] { return new QLabel(path); });
}

QWidget* ScreenWindow::open(const QString& first, const QString& top)
{
    navigation.go(first);
    host.show();
    if (!top.isEmpty())
        navigation.push(top);
    return navigation.currentPage();
}

QStringList ScreenWindow::toasts() const
{
    return toastTexts(&host);
}
