// printOrderReceipt for a 20-line order: from the call to the last receipt byte
// received by a raw-port printer on loopback. The drawer kicks come after that
// byte and are not part of the figure. Prints median, minimum and maximum.
#include "capturing_printer.h"
#include "data/print/capability_profile.h"
#include "data/print/invoice_print_service_impl.h"
#include "print_fixture.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>

namespace
{

OrderReceiptData twentyLines()
{
    OrderReceiptData order;
    order.orderId = order.orderNumber = "ORD-1001";
    order.invoiceNumber = "INV-2001";
    order.date = QDateTime::currentDateTime();
    for (int i = 0; i < 20; ++i) {
        const QString name =
            i % 2 ? QStringLiteral("قهوة عربية %1").arg(i) : QStringLiteral("Coffee beans %1").arg(i);
        order.items.append({.name = name,
                            .sku = QString::number(i),
                            .quantity = 1 + i % 3,
                            .unitPrice = 12.5,
                            .finalAmount = 12.5 * (1 + i % 3)});
        order.totalAmount += order.items.last().finalAmount;
    }
    order.totalTaxAmount = order.totalAmount * 0.15;
    order.totalWithTax = order.paidAmount = order.totalAmount + order.totalTaxAmount;
    order.payments = {{.name = "Cash"}};
    order.zatcaQrCode = "AQ5UYXJ2ZW5kbyBTaG9wAg8zMDAwMDAwMDAwMDAwMDM=";
    return order;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qSetMessagePattern("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}");

    CapturingPrinter printer;
    // Real connect time-outs; the pauses after the receipt's last byte are cut to
    // keep the run short, they are outside the figure anyway.
    PrinterManager::Timings timings;
    timings.kickPause = std::chrono::milliseconds(0);
    PrintFixture printing(timings, NativeTcpService::Timings{.closeDelay = std::chrono::milliseconds(0)});
    const std::shared_ptr<AppPrefs>& prefs = printing.prefs;
    QCoro::waitFor(prefs->saveFullTenantInfo(PrintFixture::shop()));
    QCoro::waitFor(prefs->savePrinterConfig(PrinterConfig::wireless("127.0.0.1", printer.port())));
    auto service =
        std::make_shared<InvoicePrintServiceImpl>(prefs, *loadCapabilityProfile(), printing.manager);

    const OrderReceiptData order = twentyLines();
    QList<double> millis;
    for (int run = 0; run < 21; ++run) {
        const qsizetype firstConnection = printer.lastByteAt.size();
        const qint64 start = printer.elapsed();
        const PrintResult result = QCoro::waitFor(service->printOrderReceipt(order));
        if (!result.success) {
            std::fprintf(stderr, "print failed: %s\n", qPrintable(result.message));
            return 1;
        }
        // The reachability check's connection comes first, then the receipt's.
        const double ms = double(printer.lastByteAt.at(firstConnection + 1) - start) / 1e6;
        if (run > 0) // the first run warms fonts and caches
            millis.append(ms);
        // What the printer received is not the printing's memory.
        for (QByteArray& bytes : printer.received)
            bytes = QByteArray();
    }
    std::sort(millis.begin(), millis.end());
    std::printf(
        "printOrderReceipt, 20 lines, to the last receipt byte: median %.1f ms, min %.1f ms, max %.1f ms "
        "(%lld runs)\n",
        millis.at(millis.size() / 2), millis.first(), millis.last(), qlonglong(millis.size()));
    return 0;
}
