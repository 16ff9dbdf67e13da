#include "app/app_prefs.h"
#include "app/in_memory_secret_store.h"
#include "presentation/splash/viewModel/splash_cubit.h"
#include "state_recorder.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroTask>

using namespace std::chrono_literals;

namespace
{
const QString absent = QStringLiteral("<absent>");

std::shared_ptr<AppPrefs> prefsWithToken(const QTemporaryDir& dir, const QString& token)
{
    auto settings = std::make_shared<QSettings>(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    auto prefs = QCoro::waitFor(AppPrefs::open(settings, std::make_shared<InMemorySecretStore>()));
    if (token != absent)
        QCoro::waitFor(prefs->saveUserToken(token));
    return prefs;
}
} // namespace

class TestSplashCubit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void routesByStoredToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("route");
        QTest::newRow("absent") << absent << "/login";
        QTest::newRow("empty") << ""
                               << "/login";
        QTest::newRow("present (even if expired)") << "eyJ.expired"
                                                   << "/home";
    }
    void routesByStoredToken()
    {
        QFETCH(QString, token);
        QFETCH(QString, route);
        QTemporaryDir dir;
        SplashCubit cubit(prefsWithToken(dir, token), 50ms);
        StateRecorder rec(cubit);
        QCOMPARE(splashStateText(cubit.state()), QStringLiteral("SplashState.initial()"));

        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(cubit.start());
        QVERIFY(clock.elapsed() >= 45);
        QCOMPARE(rec.states().size(), 1u);
        QCOMPARE(rec.states().front(), SplashState(SplashSuccess{route}));
        QCOMPARE(splashStateText(cubit.state()), "SplashState.success(route: " + route + ")");
    }

    void tokenIsReadBeforeTheWait()
    {
        QTemporaryDir dir;
        auto prefs = prefsWithToken(dir, absent);
        SplashCubit cubit(prefs, 50ms);
        StateRecorder rec(cubit);
        auto task = cubit.start();
        QCoro::waitFor(prefs->saveUserToken(QStringLiteral("arrived-late")));
        QCoro::waitFor(task);
        QCOMPARE(cubit.state(), SplashState(SplashSuccess{QStringLiteral("/login")}));
    }

    void closedOrDestroyedDuringTheWaitPublishesNothing()
    {
        QTemporaryDir dir;
        auto prefs = prefsWithToken(dir, QStringLiteral("t"));
        SplashCubit closed(prefs, 30ms);
        StateRecorder rec(closed);
        auto closedTask = closed.start();
        closed.close();

        auto* destroyed = new SplashCubit(prefs, 30ms);
        auto destroyedTask = destroyed->start();
        delete destroyed;

        QCoro::waitFor(closedTask);
        QCoro::waitFor(destroyedTask);
        QVERIFY(rec.states().empty());
    }
};

QTEST_GUILESS_MAIN(TestSplashCubit)
#include "test_splash_cubit.moc"
