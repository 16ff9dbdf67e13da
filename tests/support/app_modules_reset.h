#pragma once

// Undoes what a test's getAppModules() and its overrides left behind: the
// registered services, a platform store put in place, the back office and
// profile chosen. For a test's cleanup(), so that the next test starts afresh.
void resetAppModules();
