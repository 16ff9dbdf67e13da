#pragma once

#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>

// The module's start-up, before the first screen: reads the configuration
// from the program's arguments (without the program name), registers the
// bundled fonts, loads the translations, builds the service registry, installs the state observer and
// lets the platform settle. False (after one error line) when the
// configuration is refused; the program then stops.
QCoro::Task<bool> runStartupSequence(QStringList arguments,
                                     std::chrono::milliseconds settle = std::chrono::milliseconds(300));
