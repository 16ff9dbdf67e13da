// tarvendo-backoffice: a small back office for demos and tests of Tarvendo Cashier.
#include "backoffice_server.h"
#include "backoffice_store.h"
#include "demo_pictures.h"
#include "demo_seeder.h"
#include "invoice_pdf.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace
{

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The bundled Alexandria family when the program's resources carry it.
QString loadFontFamily()
{
    const QDir fonts(QStringLiteral(":/assets/fonts"));
    bool alexandria = false;
    for (const QString& file :
         fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        alexandria =
            alexandria || QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Alexandria"));
    }
    return alexandria ? QStringLiteral("Alexandria") : QGuiApplication::font().family();
}

int fail(const QString& text)
{
    QTextStream(stderr) << "[Backoffice] " << text << Qt::endl;
    return 1;
}

bool isLoopback(const QString& host)
{
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

// tarvendo-backoffice set-price --db PATH SKU PRICE
int setPrice(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Changes one product's price in a back-office database, also while "
                       "the server runs (the next catalogue answer carries it)."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("db"), QStringLiteral("The database file."), QStringLiteral("PATH")});
    parser.addPositionalArgument(QStringLiteral("SKU"), QStringLiteral("The product's SKU (its barcode)."));
    parser.addPositionalArgument(QStringLiteral("PRICE"),
                                 QStringLiteral("The new price, for example 12.50."));
    parser.process(arguments);
    const QStringList positional = parser.positionalArguments();
    if (!parser.isSet(QStringLiteral("db")) || positional.size() != 2)
        return fail(QStringLiteral("Usage: tarvendo-backoffice set-price --db PATH SKU PRICE"));
    bool ok = false;
    const double price = positional[1].toDouble(&ok);
    if (!ok || price < 0 || price > 1e9)
        return fail(QStringLiteral("The price must be a number from 0, got \"%1\".").arg(positional[1]));
    const QString path = parser.value(QStringLiteral("db"));
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("No database at %1.").arg(path));
    BackofficeStore store(path);
    if (const auto opened = store.open(); !opened)
        return fail(QStringLiteral("Cannot open %1: %2").arg(path, opened.error()));
    const auto changed = store.setPrice(positional[0], price);
    if (!changed)
        return fail(QStringLiteral("The price was not changed: %1").arg(changed.error()));
    if (!*changed)
        return fail(QStringLiteral("No product has the SKU %1.").arg(positional[0]));
    out() << "Price of " << positional[0] << " set to " << QString::number(price, 'f', 2) << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Invoices and pictures are drawn with Qt GUI; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tarvendo-backoffice"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TARVENDO_VERSION));

    QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() > 1 && arguments[1] == QLatin1String("set-price")) {
        arguments.removeAt(1);
        return setPrice(arguments);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Demo back office for Tarvendo Cashier: the shop's catalogue, clients and orders over the cashier's "
        "JSON "
        "API at http://HOST:PORT/api, with pictures under /media.\n\n"
        "Other command:\n"
        "  set-price --db PATH SKU PRICE   change a product's price (also while the server runs)"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dbOption(
        QStringLiteral("db"),
        QStringLiteral("SQLite database file, created and brought up to date on start "
                       "(default: %1).")
            .arg(QStringLiteral("tarvendo-backoffice.sqlite")),
        QStringLiteral("PATH"), QStringLiteral("tarvendo-backoffice.sqlite"));
    const QCommandLineOption listenOption(
        QStringLiteral("listen"),
        QStringLiteral(
            "Address and port to listen on (default: 127.0.0.1:8080; port 0 picks a free one). The API "
            "is plain HTTP: give a non-loopback address only on a network you trust."),
        QStringLiteral("HOST:PORT"), QStringLiteral("127.0.0.1:8080"));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"),
        QStringLiteral(
            "On an empty database: create the demo shop (a Jeddah grocery with its cashier, products, "
            "clients and past orders)."));
    const QCommandLineOption productsOption(
        QStringLiteral("products"),
        QStringLiteral(
            "On an empty database: add N generated products (up to 100000) for scale tests; without "
            "--seed only the shop, its cashier and these products are created."),
        QStringLiteral("N"));
    const QCommandLineOption ttlOption(
        QStringLiteral("token-ttl"),
        QStringLiteral("Lifetime of a login's bearer token (default: 43200, 12 hours)."),
        QStringLiteral("SECONDS"), QStringLiteral("43200"));
    const QCommandLineOption idleOption(
        QStringLiteral("idle-timeout"),
        QStringLiteral("Seconds a connection may stay silent before it is closed (default: 30)."),
        QStringLiteral("SECONDS"), QStringLiteral("30"));
    const QCommandLineOption connectionsOption(
        QStringLiteral("max-connections"),
        QStringLiteral("Open connections at most; more are answered 503 (default: 128)."),
        QStringLiteral("N"), QStringLiteral("128"));
    parser.addOptions(
        {dbOption, listenOption, seedOption, productsOption, ttlOption, idleOption, connectionsOption});
    parser.process(app);

    bool ok = false;
    BackofficeServer::Options options;
    options.tokenLifetimeSeconds = parser.value(ttlOption).toLongLong(&ok);
    if (!ok || options.tokenLifetimeSeconds < 0 || options.tokenLifetimeSeconds > 366LL * 24 * 3600)
        return fail(QStringLiteral("--token-ttl must be a number of seconds from 0 to one year."));
    const double idleSeconds = parser.value(idleOption).toDouble(&ok);
    if (!ok || idleSeconds < 0.05 || idleSeconds > 3600)
        return fail(QStringLiteral("--idle-timeout must be a number of seconds from 0.05 to 3600."));
    options.idleTimeout = std::chrono::milliseconds(qRound64(idleSeconds * 1000));
    options.maxConnections = parser.value(connectionsOption).toInt(&ok);
    if (!ok || options.maxConnections < 1 || options.maxConnections > 100000)
        return fail(QStringLiteral("--max-connections must be a number from 1 to 100000."));
    int productCount = 0;
    if (parser.isSet(productsOption)) {
        productCount = parser.value(productsOption).toInt(&ok);
        if (!ok || productCount < 0 || productCount > 100000)
            return fail(QStringLiteral("--products must be a number from 0 to 100000."));
    }
    const QUrl listen(QStringLiteral("http://") + parser.value(listenOption));
    const QString host = listen.host();
    if (!listen.isValid() || host.isEmpty() || listen.port() < 0 || !listen.path().isEmpty())
        return fail(QStringLiteral("--listen wants HOST:PORT, got \"%1\".").arg(parser.value(listenOption)));
    const QHostAddress address =
        host == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost) : QHostAddress(host);
    if (address.isNull())
        return fail(QStringLiteral("--listen wants a numeric address or localhost, got \"%1\".").arg(host));

    const QString path = parser.value(dbOption);
    const QFileInfo dbFile(path);
    if (!dbFile.absoluteDir().exists() && !QDir().mkpath(dbFile.absolutePath()))
        return fail(QStringLiteral("Cannot create the folder of %1.").arg(path));
    BackofficeStore store(path);
    if (const auto opened = store.open(); !opened)
        return fail(QStringLiteral("Cannot open the database %1: %2").arg(path, opened.error()));

    if (parser.isSet(seedOption) || parser.isSet(productsOption)) {
        if (store.hasShop()) {
            qInfo().noquote() << "[Backoffice] The database already holds a shop; nothing seeded";
        } else {
            DemoSeeder seeder(store);
            if (!seeder.seedShop() || (parser.isSet(seedOption) && !seeder.seedDemoData()) ||
                (productCount > 0 && !seeder.seedGeneratedCatalogue(productCount)))
                return fail(QStringLiteral("Seeding the database failed."));
            qInfo().noquote() << "[Backoffice] Seeded" << path;
        }
    }
    if (!store.hasShop())
        qWarning().noquote() << "[Backoffice] The database holds no shop yet; start once with --seed";

    const QString fontFamily = loadFontFamily();
    InvoicePdf pdf(fontFamily);
    DemoPictures pictures(fontFamily);
    BackofficeServer server(store, pdf, pictures, options);
    const auto port = server.listen(address, static_cast<quint16>(listen.port()));
    if (!port)
        return fail(QStringLiteral("Cannot listen on %1.").arg(parser.value(listenOption)));
    if (!isLoopback(host))
        qWarning().noquote() << "[Backoffice] Listening beyond this machine over plain HTTP";

    if (store.authenticate(DemoSeeder::kDemoEmail, DemoSeeder::kDemoPassword))
        out() << "Demo cashier: " << DemoSeeder::kDemoEmail << " / " << DemoSeeder::kDemoPassword << Qt::endl;
    out() << "Listening on " << server.listenBase() << "/api" << Qt::endl;
    QTimer::singleShot(0, &server, &BackofficeServer::warmCatalogue);
    return QGuiApplication::exec();
}
