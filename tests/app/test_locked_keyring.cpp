#include "app/app_config.h"
#include "app/app_prefs.h"
#include "app/di.h"
#include "app/keychain_secret_store.h"
#include "app/platform_store.h"
#include "app/service_registry.h"
#include "app_modules_reset.h"
#include "domain/usecases/pos_usecases.h"
#include "loopback_http_server.h"
#include "message_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroTask>

// Runs against a Secret Service whose keyring is locked and cannot be unlocked
// (locked_keyring.sh starts one on a private D-Bus): it answers reads, and
// refuses every write.
class TestLockedKeyring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { resetAppModules(); }

    void loginKeepsTheSessionForTheRun()
    {
        if (qEnvironmentVariableIsEmpty("TARVENDO_LOCKED_KEYRING"))
            QSKIP("needs the locked keyring that locked_keyring.sh starts");

        LoopbackHttpServer server;
        server.setHandler([](const LoopbackHttpServer::Request& request) {
            if (request.path.endsWith("/pos-auth/login"))
                return LoopbackHttpServer::Reply{
                    200,
                    R"({"token":"locked-run-token","user":{"id":7,"firstName":"Omar","lastName":"Saleh"}})"};
            if (request.header("Authorization") != " Bearer locked-run-token")
                return LoopbackHttpServer::Reply{401, R"({"message":"Unauthenticated."})"};
            return LoopbackHttpServer::Reply{200, R"({"data":[]})"};
        });
        QTemporaryDir dir;
        setAppConfig(
            {server.url().toString() + QStringLiteral("/api"), dir.filePath(QStringLiteral("profile"))});

        MessageCapture log;
        QCoro::waitFor(getAppModules());
        auto& registry = ServiceRegistry::instance();
        // The keyring answers, so it is the store in use (no in-memory fallback).
        QVERIFY(
            std::dynamic_pointer_cast<KeychainSecretStore>(QCoro::waitFor(obtainPlatformStore()).secrets));

        const auto login = QCoro::waitFor(registry.get<PosLoginUsecase>()->execute(
            PosLoginInput{QStringLiteral("omar@shop.example"), QStringLiteral("s3cret-pw")}));
        QVERIFY2(login.has_value(), qPrintable(login ? QString() : login.error().message));
        QVERIFY(log.contains(QStringLiteral("kept for this run only")));
        QVERIFY(!log.contains(QStringLiteral("locked-run-token")));

        // The login rebuilt the registry; its client still carries the token.
        QCOMPARE(registry.get<AppPrefs>()->getUserToken(), QStringLiteral("locked-run-token"));
        const auto categories =
            QCoro::waitFor(registry.get<GetCategoriesUsecase>()->execute(GetCategoriesInput{}));
        QVERIFY2(categories.has_value(), qPrintable(categories ? QString() : categories.error().message));
        QCOMPARE(server.requests().last().header("Authorization"), QByteArray(" Bearer locked-run-token"));
        QFile settings(dir.filePath(QStringLiteral("profile/settings.ini")));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(!settings.readAll().contains("locked-run-token"));

        // Logging out ends the session of this run too.
        QVERIFY(QCoro::waitFor(registry.get<AppPrefs>()->clearUserInfo()));
        QCoro::waitFor(getAppModules());
        QCOMPARE(registry.get<AppPrefs>()->getUserToken(), QString());
    }
};

QTEST_GUILESS_MAIN(TestLockedKeyring)
#include "test_locked_keyring.moc"
