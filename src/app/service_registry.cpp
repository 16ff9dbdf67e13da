/*
 * Resolves service types to objects: a factory entry builds one on each request, a lazy singleton
 * on the first request and then keeps it.
 */
#include "app/service_registry.h"

#include <QDebug>

ServiceRegistry& ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::reset()
{
    // Move the entries out first: a service's destructor may look at the registry.
    auto old = std::move(m_entries);
    // A moved-from map has unspecified contents; this makes it empty before the destructors run.
    m_entries.clear();
    old.clear();
}

std::shared_ptr<void> ServiceRegistry::resolve(std::type_index type)
{
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        qFatal("ServiceRegistry: %s is not registered", type.name());
    Entry& entry = it->second;
    if (entry.kind == Kind::Factory)
        return entry.builder();
    if (!entry.instance)
        entry.instance = entry.builder();
    return entry.instance;
}
