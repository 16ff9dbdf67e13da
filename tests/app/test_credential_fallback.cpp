#include "app/app_prefs.h"
#include "app/in_memory_secret_store.h"
#include "app/keychain_secret_store.h"
#include "message_capture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroTask>

// Runs with a D-Bus address that leads nowhere (see CMakeLists.txt).
class TestCredentialFallback : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noCredentialStoreKeepsTheTokenInMemory()
    {
        MessageCapture log;
        auto secrets = QCoro::waitFor(KeychainSecretStore::openOrFallback(
            QStringLiteral("Tarvendo Cashier test"), QStringLiteral("probe")));
        QVERIFY(std::dynamic_pointer_cast<InMemorySecretStore>(secrets));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral("[AppPrefs] ")));

        QTemporaryDir dir;
        auto settings =
            std::make_shared<QSettings>(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        const QString token = QStringLiteral("memory-only-token");
        auto prefs = QCoro::waitFor(AppPrefs::open(settings, secrets));
        QVERIFY(QCoro::waitFor(prefs->saveUserToken(token)));
        // A rebuild of the registry opens AppPrefs again over the same store.
        QCOMPARE(QCoro::waitFor(AppPrefs::open(settings, secrets))->getUserToken(), token);
        QVERIFY(!log.contains(token));
    }
};

QTEST_GUILESS_MAIN(TestCredentialFallback)
#include "test_credential_fallback.moc"
