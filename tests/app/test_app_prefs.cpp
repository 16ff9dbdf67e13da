#include "app/app_prefs.h"
#include "app/in_memory_secret_store.h"
#include "message_capture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroTask>

Q_DECLARE_METATYPE(std::optional<PrinterConfig>)
Q_DECLARE_METATYPE(std::optional<Tenant>)
Q_DECLARE_METATYPE(QList<VatOption>)
Q_DECLARE_METATYPE(PrintMode)

namespace
{
// A settings file in a temporary folder and an in-memory secret store; reopen()
// builds a fresh AppPrefs over both, as the next start of the program would.
struct Profile {
    QTemporaryDir dir;
    std::shared_ptr<QSettings> settings;
    std::shared_ptr<SecretStore> secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<AppPrefs> prefs;

    Profile() { reopen(); }

    void reopen()
    {
        settings =
            std::make_shared<QSettings>(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        prefs = QCoro::waitFor(AppPrefs::open(settings, secrets));
    }

    void set(const QString& key, const QVariant& value)
    {
        settings->setValue(key, value);
        settings->sync();
    }

    QByteArray fileBytes() const
    {
        QFile file(settings->fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

const QString absent = QStringLiteral("<absent>");

const QString expectedVatJson =
    QStringLiteral(R"([{"id":1,"title":"ضريبة 15%","percentage":15.0,"isSelected":true},)"
                   "{\"id\":2,\"title\":\"Zero \\\"rated\\\"\",\"percentage\":0.0,\"isSelected\":false},"
                   R"({"id":3,"title":"Reduced","percentage":7.5,"isSelected":false}])");

Tenant sampleTenant()
{
    return Tenant{7,
                  QStringLiteral("متجر النور"),
                  std::nullopt,
                  QStringLiteral("0501234567"),
                  QStringLiteral("shop@example.com"),
                  QStringLiteral("Riyadh"),
                  QStringLiteral("300000000000003"),
                  QStringLiteral("310000000000003"),
                  QStringLiteral("active"),
                  true};
}
} // namespace

class TestAppPrefs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyStoreReadsDefaults()
    {
        Profile p;
        MessageCapture log;
        QCOMPARE(p.prefs->getUserToken(), QString());
        QCOMPARE(p.prefs->getUserId(), 0);
        QCOMPARE(p.prefs->getUserName(), QString());
        QCOMPARE(p.prefs->getUserType(), QString());
        QCOMPARE(p.prefs->getTenantName(), QString());
        QVERIFY(!p.prefs->getFullTenant());
        QVERIFY(p.prefs->getVatOptions().isEmpty());
        QCOMPARE(p.prefs->getMultiPrinterConfig(), MultiPrinterConfig{});
        QVERIFY(p.prefs->isWirelessPrintingEnabled());
        QVERIFY(p.prefs->isUsbPrintingEnabled());
        QCOMPARE(p.prefs->getWirelessPrintMode(), PrintMode::mainInvoice);
        QCOMPARE(p.prefs->getUsbPrintMode(), PrintMode::mainInvoice);
        QVERIFY(log.lines().isEmpty());
    }

    void networkPrinter_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QVariant>("port");
        QTest::addColumn<std::optional<PrinterConfig>>("expected");
        const QString ip = QStringLiteral("192.168.1.50");
        QTest::newRow("ip and port") << ip << QVariant(9200)
                                     << std::optional(PrinterConfig::wireless(ip, 9200));
        QTest::newRow("port absent gives 9100")
            << ip << QVariant() << std::optional(PrinterConfig::wireless(ip, 9100));
        QTest::newRow("empty ip") << QString() << QVariant(9200) << std::optional<PrinterConfig>();
        QTest::newRow("ip absent") << absent << QVariant(9200) << std::optional<PrinterConfig>();
        // The file is outside input: anything but an address and a port reads as not configured.
        const std::optional<PrinterConfig> none;
        QTest::newRow("host name") << "printer-1.shop.local" << QVariant(9100)
                                   << std::optional(PrinterConfig::wireless("printer-1.shop.local", 9100));
        QTest::newRow("highest port")
            << ip << QVariant(65535) << std::optional(PrinterConfig::wireless(ip, 65535));
        QTest::newRow("mistyped address") << "10.0.0.256" << QVariant(9100) << none;
        QTest::newRow("address with more") << "192.168.1.50 ; x" << QVariant(9100) << none;
        QTest::newRow("address of 50,000 characters") << QString(50'000, u'a') << QVariant(9100) << none;
        QTest::newRow("port 0") << ip << QVariant(0) << none;
        QTest::newRow("port 65536") << ip << QVariant(65536) << none;
        QTest::newRow("port as text") << ip << QVariant("91x0") << none;
    }
    void networkPrinter()
    {
        QFETCH(QString, ip);
        QFETCH(QVariant, port);
        QFETCH(std::optional<PrinterConfig>, expected);
        Profile p;
        if (ip != absent)
            p.set(QStringLiteral("PRINTER_IP"), ip);
        if (port.isValid())
            p.set(QStringLiteral("PRINTER_PORT"), port);
        QCOMPARE(p.prefs->getPrinterConfig(), expected);
        QCOMPARE(p.prefs->getMultiPrinterConfig().wireless, expected);
    }

    // Every write rewrites the whole file: an oversized value goes when the
    // file is opened, so that a login does not rewrite megabytes each time.
    void oversizedValuesAreDroppedOnOpen()
    {
        Profile p;
        const QString huge(1024 * 1024, u'1');
        p.set(QStringLiteral("PRINTER_IP"), huge);
        p.set(QStringLiteral("USEREName"), huge);
        p.set(QStringLiteral("USB_PRINTER_NAME"), QStringLiteral("POS-80"));
        p.reopen();
        QVERIFY(p.fileBytes().size() < 1024);
        QCOMPARE(p.prefs->getMultiPrinterConfig(),
                 (MultiPrinterConfig{std::nullopt, PrinterConfig::usb(QStringLiteral("POS-80"))}));
        QCOMPARE(p.prefs->getUserName(), QString());
    }

    void printerSettingsRoundTripAndReset()
    {
        Profile p;
        QVERIFY(QCoro::waitFor(
            p.prefs->savePrinterConfig(PrinterConfig::wireless(QStringLiteral("10.0.0.9"), 9101))));
        QVERIFY(
            !QCoro::waitFor(p.prefs->savePrinterConfig(PrinterConfig::usb(QStringLiteral("no address")))));
        QVERIFY(QCoro::waitFor(p.prefs->saveUsbPrinterConfig(PrinterConfig::usb(QStringLiteral("XP-80C")))));
        QVERIFY(QCoro::waitFor(p.prefs->saveWirelessPrintingEnabled(false)));
        QVERIFY(QCoro::waitFor(p.prefs->saveUsbPrintingEnabled(false)));
        QVERIFY(QCoro::waitFor(p.prefs->saveWirelessPrintMode(PrintMode::both)));
        QVERIFY(QCoro::waitFor(p.prefs->saveUsbPrintMode(PrintMode::both)));
        QVERIFY(QCoro::waitFor(p.prefs->saveTenantName(QStringLiteral("shop"))));
        p.reopen();
        QCOMPARE(p.prefs->getMultiPrinterConfig(),
                 (MultiPrinterConfig{PrinterConfig::wireless(QStringLiteral("10.0.0.9"), 9101),
                                     PrinterConfig::usb(QStringLiteral("XP-80C"))}));
        QVERIFY(!p.prefs->isWirelessPrintingEnabled());
        QVERIFY(!p.prefs->isUsbPrintingEnabled());
        QCOMPARE(p.prefs->getWirelessPrintMode(), PrintMode::both);
        QCOMPARE(p.prefs->getUsbPrintMode(), PrintMode::both);

        // A printer without a name is stored as "" and reads as no printer.
        QVERIFY(QCoro::waitFor(p.prefs->saveUsbPrinterConfig(PrinterConfig{})));
        QVERIFY(!p.prefs->getUsbPrinterConfig());

        QCoro::waitFor(p.prefs->resetAllPrinterSettings());
        p.reopen();
        QCOMPARE(p.prefs->getMultiPrinterConfig(), MultiPrinterConfig{});
        QVERIFY(p.prefs->isWirelessPrintingEnabled());
        QVERIFY(p.prefs->isUsbPrintingEnabled());
        QCOMPARE(p.prefs->getWirelessPrintMode(), PrintMode::mainInvoice);
        QCOMPARE(p.prefs->getUsbPrintMode(), PrintMode::mainInvoice);
        QCOMPARE(p.settings->allKeys(), QStringList{QStringLiteral("TENANTNAME")});
    }

    void printModes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<PrintMode>("wireless");
        QTest::addColumn<PrintMode>("usb");
        QTest::newRow("absent") << absent << PrintMode::mainInvoice << PrintMode::mainInvoice;
        QTest::newRow("mainInvoice") << "mainInvoice" << PrintMode::mainInvoice << PrintMode::mainInvoice;
        QTest::newRow("productList: list alone only on the network printer")
            << "productList" << PrintMode::productList << PrintMode::mainInvoice;
        QTest::newRow("both") << "both" << PrintMode::both << PrintMode::both;
        QTest::newRow("capitals match no name") << "BOTH" << PrintMode::mainInvoice << PrintMode::mainInvoice;
        QTest::newRow("empty") << "" << PrintMode::mainInvoice << PrintMode::mainInvoice;
    }
    void printModes()
    {
        QFETCH(QString, stored);
        QFETCH(PrintMode, wireless);
        QFETCH(PrintMode, usb);
        Profile p;
        if (stored != absent) {
            p.set(QStringLiteral("WIRELESS_PRINT_MODE"), stored);
            p.set(QStringLiteral("USB_PRINT_MODE"), stored);
        }
        QCOMPARE(p.prefs->getWirelessPrintMode(), wireless);
        QCOMPARE(p.prefs->getUsbPrintMode(), usb);
    }

    void userNameJoinsFirstAndLast_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("stored");
        QTest::newRow("both") << "Sara"
                              << "Ali"
                              << "Sara Ali";
        QTest::newRow("both empty: a single blank") << ""
                                                    << ""
                                                    << " ";
        QTest::newRow("last empty") << "Sara"
                                    << ""
                                    << "Sara ";
        QTest::newRow("first empty") << ""
                                     << "Ali"
                                     << " Ali";
    }
    void userNameJoinsFirstAndLast()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, stored);
        Profile p;
        QVERIFY(QCoro::waitFor(p.prefs->saveUserInfo(
            PosUser{42, first, last, QStringLiteral("cashier"), QStringLiteral("tok")})));
        p.reopen();
        QCOMPARE(p.settings->value(QStringLiteral("USEREName")).toString(), stored);
        QCOMPARE(p.prefs->getUserName(), stored);
        QCOMPARE(p.prefs->getUserId(), 42);
        QCOMPARE(p.prefs->getUserType(), QStringLiteral("cashier"));
        // The user record's token is not the session token.
        QCOMPARE(p.prefs->getUserToken(), QString());
    }

    void tokenStaysOutOfTheSettingsFile()
    {
        Profile p;
        const QString token = QStringLiteral("eyJ-secret-session-token-123");
        MessageCapture log;
        QVERIFY(QCoro::waitFor(p.prefs->saveUserToken(token)));
        QVERIFY(QCoro::waitFor(
            p.prefs->saveUserInfo(PosUser{1, QStringLiteral("A"), QStringLiteral("B"), {}, token})));
        QCOMPARE(p.prefs->getUserToken(), token);
        QVERIFY(!p.fileBytes().isEmpty());
        QVERIFY(!p.fileBytes().contains(token.toUtf8()));
        QVERIFY(!p.settings->contains(QStringLiteral("TOKEN")));
        QVERIFY(!log.contains(token));

        // The next start reads it back from the secret store.
        p.reopen();
        QCOMPARE(p.prefs->getUserToken(), token);

        // Another profile has a token of its own.
        Profile other;
        other.secrets = p.secrets;
        other.reopen();
        QCOMPARE(other.prefs->getUserToken(), QString());
    }

    void logoutClearsTheSessionOnly()
    {
        Profile p;
        auto& prefs = *p.prefs;
        QCoro::waitFor(prefs.saveUserToken(QStringLiteral("tok")));
        QCoro::waitFor(prefs.saveUserInfo(
            PosUser{5, QStringLiteral("Sara"), QStringLiteral("Ali"), QStringLiteral("admin"), {}}));
        p.set(QStringLiteral("SELECTOR"), QStringLiteral("s"));
        p.set(QStringLiteral("USERPHOTO"), QStringLiteral("p"));
        QCoro::waitFor(prefs.saveTenantInfo(sampleTenant()));
        QCoro::waitFor(prefs.saveFullTenantInfo(sampleTenant()));
        QCoro::waitFor(prefs.saveVatOptions({VatOption{1, QStringLiteral("VAT"), 15.0, true}}));
        QCoro::waitFor(prefs.savePrinterConfig(PrinterConfig::wireless(QStringLiteral("10.0.0.9"), 9100)));

        QVERIFY(QCoro::waitFor(prefs.clearUserInfo()));
        QVERIFY(QCoro::waitFor(prefs.clearTenantInfo()));
        QCOMPARE(prefs.getUserToken(), QString());
        p.reopen();
        QCOMPARE(p.prefs->getUserToken(), QString());
        QCOMPARE(p.prefs->getUserId(), 0);
        QCOMPARE(p.prefs->getUserName(), QString());
        QCOMPARE(p.prefs->getUserType(), QString());
        QVERIFY(!p.prefs->getFullTenant());
        QCOMPARE(p.prefs->getTenantName(), sampleTenant().name);
        QCOMPARE(p.settings->value(QStringLiteral("TENANTID")).toInt(), 7);
        QCOMPARE(p.prefs->getVatOptions().size(), 1);
        QVERIFY(p.prefs->getPrinterConfig());
        for (const char* key : {"SELECTOR", "USERPHOTO", "USERID", "USEREName", "USERTYPE", "TENANTINFO"})
            QVERIFY2(!p.settings->contains(QString::fromLatin1(key)), key);
    }

    void tenantIsStoredAsOrderedJson()
    {
        Profile p;
        Tenant tenant = sampleTenant();
        QVERIFY(QCoro::waitFor(p.prefs->saveFullTenantInfo(tenant)));
        QCOMPARE(
            p.settings->value(QStringLiteral("TENANTINFO")).toString(),
            QStringLiteral(R"({"id":7,"name":"متجر النور","logo":null,"phone":"0501234567",)"
                           R"("email":"shop@example.com","address":"Riyadh","taxNumber":"300000000000003",)"
                           R"("vatNumber":"310000000000003","status":"active","setupCompleted":true})"));
        QCOMPARE(p.prefs->getFullTenant(), tenant);
        tenant.logo = QStringLiteral("https://cdn.example.com/logo \"1\".png");
        tenant.setupCompleted = false;
        QCoro::waitFor(p.prefs->saveFullTenantInfo(tenant));
        p.reopen();
        QCOMPARE(p.prefs->getFullTenant(), tenant);
    }

    void malformedTenantReadsAsNone_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        const QString rest = QStringLiteral(R"("phone":"1","email":"e","address":"a","taxNumber":"t",)"
                                            R"("vatNumber":"v","status":"s")");
        auto object = [&](const QString& head, const QString& tail) -> QString {
            return "{" + head + "," + rest + tail + "}";
        };
        QTest::newRow("valid") << object(R"("id":1,"name":"n","logo":null)", R"(,"setupCompleted":false)")
                               << true;
        QTest::newRow("without setupCompleted") << object(R"("id":1,"name":"n","logo":null)", "") << false;
        QTest::newRow("setupCompleted null")
            << object(R"("id":1,"name":"n","logo":null)", R"(,"setupCompleted":null)") << false;
        QTest::newRow("name null") << object(R"("id":1,"name":null,"logo":null)", R"(,"setupCompleted":true)")
                                   << false;
        QTest::newRow("logo missing") << object(R"("id":1,"name":"n")", R"(,"setupCompleted":true)") << false;
        QTest::newRow("logo a number")
            << object(R"("id":1,"name":"n","logo":3)", R"(,"setupCompleted":true)") << false;
        QTest::newRow("id 1.0") << object(R"("id":1.0,"name":"n","logo":null)", R"(,"setupCompleted":true)")
                                << false;
        QTest::newRow("id a string") << object(R"("id":"1","name":"n","logo":null)",
                                               R"(,"setupCompleted":true)")
                                     << false;
        QTest::newRow("not JSON") << "{id:1" << false;
        QTest::newRow("an array") << "[]" << false;
        QTest::newRow("trailing garbage")
            << object(R"("id":1,"name":"n","logo":null)", R"(,"setupCompleted":true)") + "x" << false;
    }
    void malformedTenantReadsAsNone()
    {
        QFETCH(QString, json);
        QFETCH(bool, readable);
        Profile p;
        p.set(QStringLiteral("TENANTINFO"), json);
        QCOMPARE(p.prefs->getFullTenant().has_value(), readable);
    }

    void vatOptionsAreStoredAsJsonWithFloatingPercentages()
    {
        Profile p;
        const QList<VatOption> options{VatOption{1, QStringLiteral("ضريبة 15%"), 15.0, true},
                                       VatOption{2, QStringLiteral("Zero \"rated\""), 0.0, false},
                                       VatOption{3, QStringLiteral("Reduced"), 7.5, false}};
        QVERIFY(QCoro::waitFor(p.prefs->saveVatOptions(options)));
        const QString raw = p.settings->value(QStringLiteral("VAT_OPTIONS")).toString();
        QCOMPARE(raw, expectedVatJson);
        MessageCapture log;
        QCOMPARE(p.prefs->getVatOptions(), options);
        QCOMPARE(log.lines(),
                 (QStringList{
                     "[VAT] getVatOptions raw JSON: " + raw,
                     QStringLiteral("[VAT] getVatOptions parsed: [id=1,title=ضريبة 15%,pct=15.0,sel=true, "
                                    "id=2,title=Zero \"rated\",pct=0.0,sel=false, "
                                    "id=3,title=Reduced,pct=7.5,sel=false]")}));
        // Saving replaces the previous list.
        QCoro::waitFor(p.prefs->saveVatOptions({options[2]}));
        QCOMPARE(p.prefs->getVatOptions(), QList<VatOption>{options[2]});
    }

    void vatOptionsReading_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QList<VatOption>>("expected");
        const VatOption vat{1, QStringLiteral("VAT"), 15.0, false};
        QTest::newRow("isSelected missing")
            << R"([{"id":1,"title":"VAT","percentage":15.0}])" << QList<VatOption>{vat};
        QTest::newRow("isSelected null")
            << R"([{"id":1,"title":"VAT","percentage":15,"isSelected":null}])" << QList<VatOption>{vat};
        QTest::newRow("integer percentage")
            << R"( [ {"id":1, "title":"VAT", "percentage":15} ] )" << QList<VatOption>{vat};
        QTest::newRow("empty array") << "[]" << QList<VatOption>{};
        QTest::newRow("id 1.0 empties the list")
            << R"([{"id":2,"title":"A","percentage":5},{"id":1.0,"title":"VAT","percentage":15}])"
            << QList<VatOption>{};
        QTest::newRow("id 1e0") << R"([{"id":1e0,"title":"VAT","percentage":15}])" << QList<VatOption>{};
        QTest::newRow("isSelected a text")
            << R"([{"id":1,"title":"VAT","percentage":15,"isSelected":"yes"}])" << QList<VatOption>{};
        QTest::newRow("percentage a text")
            << R"([{"id":1,"title":"VAT","percentage":"15"}])" << QList<VatOption>{};
        QTest::newRow("title missing") << R"([{"id":1,"percentage":15}])" << QList<VatOption>{};
        QTest::newRow("entry not an object") << R"([1])" << QList<VatOption>{};
        QTest::newRow("an object") << R"({"id":1,"title":"VAT","percentage":15})" << QList<VatOption>{};
        QTest::newRow("not JSON") << "[{" << QList<VatOption>{};
        QTest::newRow("empty text") << "" << QList<VatOption>{};
    }
    void vatOptionsReading()
    {
        QFETCH(QString, json);
        QFETCH(QList<VatOption>, expected);
        Profile p;
        p.set(QStringLiteral("VAT_OPTIONS"), json);
        MessageCapture log;
        QCOMPARE(p.prefs->getVatOptions(), expected);
        // Diagnostics only for a list that was read.
        const bool decoded =
            json.trimmed().startsWith(QLatin1Char('[')) && (json == "[]" || !expected.isEmpty());
        QCOMPARE(log.lines().size(), decoded ? 2 : 0);
        QCOMPARE(p.prefs->hasUnreadableVatOptions(), !decoded && !json.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAppPrefs)
#include "test_app_prefs.moc"
