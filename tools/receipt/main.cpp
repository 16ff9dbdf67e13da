// tarvendo-receipt: the main invoice and the product-list receipt of one order
// as ESC/POS byte streams, built by the same code the till prints with, and as
// the pictures the virtual printer's decoder makes of them.
#include "data/print/capability_profile.h"
#include "data/print/decoder/decoded_job_writer.h"
#include "data/print/receipt_builder.h"
#include "data/print/receipt_conversions.h"
#include "presentation/resources/font_manager.h"
#include "receipt_inputs.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <optional>

namespace
{
int failWith(const QString& message)
{
    std::fprintf(stderr, "tarvendo-receipt: %s\n", qPrintable(message));
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    // Text rendering needs a GUI application, never a display. Windows' own
    // platform plugin needs none (and is the only one installed there).
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvendo-receipt"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVENDO_VERSION));
    registerBundledFonts();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Builds the two receipts of one order as the till prints them, as raw ESC/POS bytes,\n"
        "and with --preview as the pictures a receipt printer would print.\n"
        "ORDER.json is an order object as the back office's /pos/orders/{id} returns it under \"data\";\n"
        "TENANT.json is the shop record as the till stores it (TENANTINFO).\n"
        "Example: tarvendo-receipt --order order.json --tenant tenant.json --logo logo.png \\\n"
        "           --now 2025-03-07T00:05:09 --main main.bin --product-list list.bin\n"
        "         tarvendo-receipt --order order.json --tenant tenant.json --preview receipts/"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption orderOption(QStringLiteral("order"), QStringLiteral("The order (JSON)."),
                                         QStringLiteral("ORDER.json"));
    const QCommandLineOption tenantOption(QStringLiteral("tenant"), QStringLiteral("The shop record (JSON)."),
                                          QStringLiteral("TENANT.json"));
    const QCommandLineOption logoOption(QStringLiteral("logo"),
                                        QStringLiteral("Logo picture (PNG, JPEG, ...); none when left out."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption nowOption(
        QStringLiteral("now"), QStringLiteral("Time printed as the printing time; the clock when left out."),
        QStringLiteral("2025-03-07T00:05:09"));
    const QCommandLineOption mainOption(QStringLiteral("main"),
                                        QStringLiteral("Where to write the main invoice."),
                                        QStringLiteral("OUT.bin"));
    const QCommandLineOption listOption(QStringLiteral("product-list"),
                                        QStringLiteral("Where to write the product-list receipt."),
                                        QStringLiteral("OUT.bin"));
    const QCommandLineOption previewOption(
        QStringLiteral("preview"),
        QStringLiteral("Write both receipts into DIR as the virtual printer does: main.bin, main-N.png (one "
                       "picture per cut) and main.json (what the printer read), the same for product-list; "
                       "--main and --product-list are then optional."),
        QStringLiteral("DIR"));
    parser.addOptions(
        {orderOption, tenantOption, logoOption, nowOption, mainOption, listOption, previewOption});
    parser.process(app);

    QList<const QCommandLineOption*> required{&orderOption, &tenantOption};
    if (!parser.isSet(previewOption))
        required << &mainOption << &listOption;
    for (const QCommandLineOption* option : required) {
        if (!parser.isSet(*option))
            return failWith(
                QStringLiteral("--%1 is required (see --help)").arg(option->names().constFirst()));
    }
    if (!parser.positionalArguments().isEmpty())
        return failWith(QStringLiteral("unexpected argument %1 (see --help)")
                            .arg(parser.positionalArguments().constFirst()));

    const auto order = readOrder(parser.value(orderOption));
    if (!order)
        return failWith(order.error());
    const auto tenant = readTenant(parser.value(tenantOption));
    if (!tenant)
        return failWith(tenant.error());
    std::optional<QByteArray> logo;
    if (parser.isSet(logoOption)) {
        const auto bytes = readInputFile(parser.value(logoOption));
        if (!bytes)
            return failWith(bytes.error());
        if (ReceiptBuilder::decodeLogo(*bytes).isNull())
            std::fprintf(stderr, "tarvendo-receipt: %s is not a usable picture; printing without a logo\n",
                         qPrintable(parser.value(logoOption)));
        logo = *bytes;
    }
    ReceiptBuilder::Clock clock = &QDateTime::currentDateTime;
    if (parser.isSet(nowOption)) {
        const auto now = parseNow(parser.value(nowOption));
        if (!now)
            return failWith(now.error());
        clock = [at = *now] { return at; };
    }
    const auto profile = loadCapabilityProfile();
    if (!profile)
        return failWith(profile.error());

    const ReceiptBuilder builder(*profile, clock);
    const auto mainInvoice = builder.buildReceipt(logo, toMainInvoiceData(*order, {}), *tenant);
    if (!mainInvoice)
        return failWith(QStringLiteral("main invoice: ") + mainInvoice.error());
    const auto productList = builder.buildProductListReceipt(toProductListData(*order));
    if (!productList)
        return failWith(QStringLiteral("product list: ") + productList.error());

    for (const auto& [option, bytes] :
         {std::pair{&mainOption, *mainInvoice}, std::pair{&listOption, *productList}}) {
        if (!parser.isSet(*option))
            continue;
        if (const auto written = writeOutputFile(parser.value(*option), bytes); !written)
            return failWith(written.error());
    }
    if (parser.isSet(previewOption)) {
        const DecodedJobWriter writer(parser.value(previewOption));
        for (const auto& [name, bytes] : {std::pair{QStringLiteral("main"), *mainInvoice},
                                          std::pair{QStringLiteral("product-list"), *productList}}) {
            const auto job = writer.write(name, bytes);
            if (!job)
                return failWith(job.error());
            for (const QString& file : job->files)
                if (file.endsWith(QLatin1String(".png")))
                    std::printf("%s\n", qPrintable(file));
        }
    }
    return 0;
}
