#pragma once

#include "presentation/base/app_navigation.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

// A top-level window with the app's router inside, as the main window hosts
// the screens. Plain pages stand in for the screens a test only passes through.
class ScreenWindow
{
public:
    explicit ScreenWindow(QSize size = {1280, 720});
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // A page that shows only its path.
    void addPlainRoute(const QString& path);
    // Shows the window on `first`, pushes `top` over it when given (as the
    // cashier opens a screen from there) and returns the page on top.
    QWidget* open(const QString& first, const QString& top = {});
    template <typename Page> Page* open(const QString& first, const QString& top = {})
    {
        return qobject_cast<Page*>(open(first, top));
    }

    // The toasts' texts, oldest first.
    QStringList toasts() const;

    QWidget host;
    AppNavigation navigation{&host};
};
