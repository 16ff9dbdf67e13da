#pragma once

#include <QCoro/QCoroTask>

// (Re)builds every service of the registry: called at start-up and again after
// each successful login, so that the HTTP client carries the new token.
QCoro::Task<void> getAppModules();

// Register the state-holder factories of the clients and orders screens unless
// already registered; each screen calls its own right before resolving its
// holder, so every opening gets a new one.
void getClientsModules();
void getOrdersModules();

class ServiceRegistry;

// The printing services: capability profile, spooler and TCP transports,
// printer dispatch and the invoice print service, as lazy singletons.
void registerPrintingModules(ServiceRegistry& registry);
