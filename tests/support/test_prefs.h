#pragma once

#include "app/app_prefs.h"

#include <QString>

#include <memory>

// The settings file at `path` (emptied first unless `clear` is false) with the
// secrets kept in memory, as a test's own AppPrefs.
std::shared_ptr<AppPrefs> openTestPrefs(const QString& path, bool clear = true);
