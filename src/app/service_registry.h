#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

// The process-wide service registry: maps a service type to a lazy singleton or
// a factory. Only composition points (registry set-up, screens creating their
// state holders) use it; everything else gets its dependencies through
// constructors.
class ServiceRegistry
{
public:
    static ServiceRegistry& instance();

    template <typename T> void registerLazySingleton(std::function<std::shared_ptr<T>()> builder)
    {
        m_entries[typeid(T)] =
            Entry{Kind::LazySingleton, [b = std::move(builder)] { return std::shared_ptr<void>(b()); }, {}};
    }

    template <typename T> void registerFactory(std::function<std::shared_ptr<T>()> builder)
    {
        m_entries[typeid(T)] =
            Entry{Kind::Factory, [b = std::move(builder)] { return std::shared_ptr<void>(b()); }, {}};
    }

    template <typename T> bool isRegistered() const { return m_entries.contains(typeid(T)); }

    // Resolving a type that was never registered is a programming error.
    template <typename T> std::shared_ptr<T> get() { return std::static_pointer_cast<T>(resolve(typeid(T))); }

    // Drops every registration and every instance.
    void reset();

private:
    enum class Kind { LazySingleton, Factory };
    struct Entry {
        Kind kind;
        std::function<std::shared_ptr<void>()> builder;
        std::shared_ptr<void> instance;
    };

    std::shared_ptr<void> resolve(std::type_index type);

    std::unordered_map<std::type_index, Entry> m_entries;
};
