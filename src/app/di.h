#pragma once

#include <QCoro/QCoroTask>

// (Re)builds every service of the registry: called at start-up and again after
// each successful login, so that the HTTP client carries the new token.
QCoro::Task<void> getAppModules();
