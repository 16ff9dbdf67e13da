#include "app/app_config.h"
#include "app/app_prefs.h"
#include "app/di.h"
#include "app/in_memory_secret_store.h"
#include "app/platform_store.h"
#include "app/service_registry.h"
#include "app/startup.h"
#include "app_modules_reset.h"
#include "message_capture.h"
#include "translation/translation_loader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace
{
struct HttpClientStandIn {
};
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { resetAppModules(); }

    void configFromArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("error");
        const QString builtIn = QStringLiteral(TARVENDO_BACKOFFICE_URL);
        const QString rule = QStringLiteral("https://");
        QTest::newRow("nothing: the built-in URL") << QStringList{} << builtIn << ""
                                                   << "";
        QTest::newRow("https any host")
            << QStringList{"--backoffice", "https://shop.example.com/api"} << "https://shop.example.com/api"
            << ""
            << "";
        QTest::newRow("written with =")
            << QStringList{"--backoffice=https://b.example/api", "--profile=/tmp/p"}
            << "https://b.example/api"
            << "/tmp/p"
            << "";
        QTest::newRow("http localhost")
            << QStringList{"--backoffice", "http://localhost:8080/api"} << "http://localhost:8080/api"
            << ""
            << "";
        QTest::newRow("http 127.2.3.4")
            << QStringList{"--backoffice", "http://127.2.3.4:9/api"} << "http://127.2.3.4:9/api"
            << ""
            << "";
        QTest::newRow("http ::1") << QStringList{"--backoffice", "http://[::1]:8080/api"}
                                  << "http://[::1]:8080/api"
                                  << ""
                                  << "";
        QTest::newRow("profile and others left alone")
            << QStringList{"-x", "--profile", "/tmp/demo", "--other"} << builtIn << "/tmp/demo"
            << "";
        QTest::newRow("http LAN host") << QStringList{"--backoffice", "http://192.168.1.10/api"} << ""
                                       << ""
                                       << "\"http://192.168.1.10/api\"";
        QTest::newRow("http name that looks local")
            << QStringList{"--backoffice", "http://localhost.evil.example/api"} << ""
            << "" << rule;
        QTest::newRow("http 128.0.0.1") << QStringList{"--backoffice", "http://128.0.0.1/api"} << ""
                                        << "" << rule;
        QTest::newRow("ftp") << QStringList{"--backoffice", "ftp://localhost/api"} << ""
                             << "" << rule;
        QTest::newRow("no host") << QStringList{"--backoffice", "https:///api"} << ""
                                 << "" << rule;
        QTest::newRow("not a URL") << QStringList{"--backoffice", "backoffice"} << ""
                                   << "" << rule;
        QTest::newRow("value missing") << QStringList{"--backoffice"} << ""
                                       << ""
                                       << "--backoffice needs a value";
        QTest::newRow("empty profile") << QStringList{"--profile="} << ""
                                       << ""
                                       << "--profile needs a value";
    }
    void configFromArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, url);
        QFETCH(QString, profile);
        QFETCH(QString, error);
        const auto config = parseAppConfig(arguments);
        if (!error.isEmpty()) {
            QVERIFY(!config);
            QVERIFY2(config.error().contains(error), qPrintable(config.error()));
            QVERIFY(!config.error().contains(QLatin1Char('\n')));
            return;
        }
        QVERIFY2(config, qPrintable(config.error()));
        QCOMPARE(config->backofficeUrl, url);
        QCOMPARE(config->profileDir, profile);
    }

    void rebuildDropsEveryInstanceAndKeepsTheSession()
    {
        QTemporaryDir dir;
        auto settings =
            std::make_shared<QSettings>(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        usePlatformStore(PlatformStore{settings, std::make_shared<InMemorySecretStore>()});
        auto& registry = ServiceRegistry::instance();

        QCoro::waitFor(getAppModules());
        QVERIFY(registry.isRegistered<AppPrefs>());
        const auto firstPrefs = registry.get<AppPrefs>();
        QCOMPARE(registry.get<AppPrefs>(), firstPrefs);
        registry.registerLazySingleton<HttpClientStandIn>(
            [] { return std::make_shared<HttpClientStandIn>(); });
        const std::weak_ptr<HttpClientStandIn> oldClient = registry.get<HttpClientStandIn>();
        QCoro::waitFor(firstPrefs->saveUserToken(QStringLiteral("new-token")));

        // As after a login: rebuild.
        QCoro::waitFor(getAppModules());
        QVERIFY(!registry.isRegistered<HttpClientStandIn>());
        QVERIFY(oldClient.expired());
        QVERIFY(registry.get<AppPrefs>() != firstPrefs);
        QCOMPARE(registry.get<AppPrefs>()->getUserToken(), QStringLiteral("new-token"));
    }

    void refusedBackOfficeStopsStartUp()
    {
        MessageCapture log;
        const bool started = QCoro::waitFor(
            runStartupSequence({QStringLiteral("--backoffice"), QStringLiteral("http://10.0.0.5/api")},
                               std::chrono::milliseconds(0)));
        QVERIFY(!started);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().contains(QStringLiteral("http://10.0.0.5/api")));
        QVERIFY(!ServiceRegistry::instance().isRegistered<AppPrefs>());
    }

    void startUpKeepsTheStateInTheProfile()
    {
        QTemporaryDir dir;
        const QString profile = dir.filePath(QStringLiteral("profile"));
        const bool started = QCoro::waitFor(
            runStartupSequence({QStringLiteral("--profile"), profile, QStringLiteral("--backoffice"),
                                QStringLiteral("http://127.0.0.1:1/api")},
                               std::chrono::milliseconds(0)));
        QVERIFY(started);
        QCOMPARE(appConfig().backofficeUrl, QStringLiteral("http://127.0.0.1:1/api"));
        QCOMPARE(TranslationLoader::locale(), QStringLiteral("ar"));
        QCOMPARE(trKey(QStringLiteral("login")), QStringLiteral("تسجيل الدخول"));

        auto prefs = ServiceRegistry::instance().get<AppPrefs>();
        QVERIFY(QCoro::waitFor(prefs->saveTenantName(QStringLiteral("Profile Shop"))));
        QFile file(QDir(profile).filePath(QStringLiteral("settings.ini")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Profile Shop"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
