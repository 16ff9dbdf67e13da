#pragma once

#include <QStringList>

#include <functional>

class QMainWindow;

// The module's entry: runs the start-up sequence inside the host's window and
// calls contentReady once the first screen is in place, so that the window is
// first shown with content drawn.
void startApplication(QMainWindow& window, const QStringList& arguments, std::function<void()> contentReady);
