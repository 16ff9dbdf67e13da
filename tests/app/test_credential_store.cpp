#include "app/app_prefs.h"
#include "app/keychain_secret_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <QCoro/QCoroTask>

// Runs against the desktop's Secret Service (the test script starts a private
// D-Bus session with an unlocked keyring).
class TestCredentialStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tokenLivesInTheSecretService()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("no D-Bus session: the Secret Service cannot be reached");

        const QString service = QStringLiteral("Tarvendo Cashier test");
        auto secrets = QCoro::waitFor(KeychainSecretStore::openOrFallback(service, QStringLiteral("probe")));
        QVERIFY2(std::dynamic_pointer_cast<KeychainSecretStore>(secrets),
                 "the Secret Service did not answer");

        QTemporaryDir dir;
        auto settings = std::make_shared<QSettings>(
            dir.filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".ini")),
            QSettings::IniFormat);
        const QString token = QStringLiteral("keyring-token-") + QUuid::createUuid().toString(QUuid::Id128);
        auto prefs = QCoro::waitFor(AppPrefs::open(settings, secrets));
        QCOMPARE(prefs->getUserToken(), QString());
        QVERIFY(QCoro::waitFor(prefs->saveUserToken(token)));
        QCoro::waitFor(prefs->saveUserName(QStringLiteral("Sara Ali")));

        // A fresh store reads what the keyring holds, not a cached copy.
        auto fresh = std::make_shared<KeychainSecretStore>(service);
        QCOMPARE(QCoro::waitFor(fresh->read(AppPrefs::tokenKey(*settings))), Result<QString>(token));
        QCOMPARE(QCoro::waitFor(AppPrefs::open(settings, fresh))->getUserToken(), token);
        QFile file(settings->fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(token.toUtf8()));

        QVERIFY(QCoro::waitFor(prefs->clearUserInfo()));
        QCOMPARE(QCoro::waitFor(fresh->read(AppPrefs::tokenKey(*settings))), Result<QString>(QString()));
        QVERIFY(QCoro::waitFor(fresh->remove(AppPrefs::tokenKey(*settings))));
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "test_credential_store.moc"
