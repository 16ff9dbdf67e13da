#pragma once

#include <QStringList>

// Registers the bundled Alexandria fonts (weights 300 to 700, Arabic and Latin
// in each file) from the embedded resources, once per process; later calls
// return the same result. Returns the families registered ("Alexandria"), or
// nothing without a GUI application.
QStringList registerBundledFonts();
