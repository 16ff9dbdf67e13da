#pragma once

#include <QGuiApplication>

// Drawing text needs a QGuiApplication. It is never destroyed: libFuzzer ends
// the process with exit(), after Qt's own globals are gone.
inline void startGuiForFuzzing(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const auto* app = new QGuiApplication(*argc, *argv);
    (void)app;
}
