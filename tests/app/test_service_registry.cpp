#include "app/service_registry.h"
#include "presentation/common/state_holder.h"
#include "state_recorder.h"

#include <QtTest>

#include <variant>

namespace
{
struct Counter {
    static inline int built = 0;
    Counter() { ++built; }
};

struct Idle {
    bool operator==(const Idle&) const = default;
};
struct Busy {
    int n = 0;
    bool operator==(const Busy&) const = default;
};
using DemoState = std::variant<Idle, Busy>;

class DemoHolder : public StateHolder<DemoState>
{
public:
    DemoHolder() : StateHolder(Idle{}) {}
    void publish(DemoState s) { emitState(std::move(s)); }
};
} // namespace

class TestFoundation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ServiceRegistry::instance().reset(); }

    void lazySingletonIsBuiltOnceUntilReset()
    {
        auto& r = ServiceRegistry::instance();
        Counter::built = 0;
        r.registerLazySingleton<Counter>([] { return std::make_shared<Counter>(); });
        QCOMPARE(Counter::built, 0);
        auto a = r.get<Counter>();
        auto b = r.get<Counter>();
        QCOMPARE(a.get(), b.get());
        QCOMPARE(Counter::built, 1);

        r.reset();
        QVERIFY(!r.isRegistered<Counter>());
        r.registerLazySingleton<Counter>([] { return std::make_shared<Counter>(); });
        QVERIFY(r.get<Counter>().get() != a.get());
    }

    void factoryGivesANewInstancePerResolve()
    {
        auto& r = ServiceRegistry::instance();
        r.registerFactory<Counter>([] { return std::make_shared<Counter>(); });
        QVERIFY(r.isRegistered<Counter>());
        QVERIFY(r.get<Counter>().get() != r.get<Counter>().get());
    }

    void equalStatesAreNotPublishedAndCloseEndsPublishing()
    {
        DemoHolder holder;
        StateRecorder rec(holder);
        holder.publish(Idle{});
        holder.publish(Busy{1});
        holder.publish(Busy{1});
        holder.publish(Busy{2});
        holder.close();
        holder.publish(Idle{});
        QCOMPARE(rec.states().size(), 2u);
        QVERIFY(std::get<Busy>(rec.states().back()).n == 2);
        QVERIFY(holder.isClosed());
    }
};

QTEST_GUILESS_MAIN(TestFoundation)
#include "test_service_registry.moc"
