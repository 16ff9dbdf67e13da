// Building both receipts of a 50-line order (logo, QR code, Arabic and Latin
// names): the main invoice and the product list together.
#include "data/print/capability_profile.h"
#include "data/print/receipt_builder.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace
{
ReceiptData fiftyLineOrder()
{
    ReceiptData data;
    data.orderNumber = QStringLiteral("ORD-2025-000123");
    data.invoiceNumber = QStringLiteral("INV-2025-000123");
    data.date = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9));
    data.clientName = QStringLiteral("محمد عبدالله");
    data.clientPhone = QStringLiteral("0501234567");
    for (int i = 0; i < 50; ++i) {
        const QString name =
            i % 2 ? QStringLiteral("قهوة عربية مختصة %1").arg(i) : QStringLiteral("Espresso beans %1").arg(i);
        data.items.append({name, 1 + i % 4, 12.5 * (1 + i % 4)});
        data.subtotal += data.items.last().price;
    }
    data.vatPercentage = 15;
    data.vatAmount = data.subtotal * 0.15;
    data.total = data.subtotal + data.vatAmount;
    data.paidAmount = data.total;
    data.paymentMethod = QStringLiteral("نقدي, Mada");
    data.zatcaInfo = ZatcaInfo{QString(300, u'A')};
    return data;
}

ProductListReceiptData productList(const ReceiptData& main)
{
    ProductListReceiptData data{main.invoiceNumber, main.date, main.clientName, {}};
    for (const ReceiptLineItem& item : main.items)
        data.items.append({item.name, item.quantity});
    return data;
}

void bothReceipts(benchmark::State& state)
{
    const auto profile = loadCapabilityProfile();
    QFile logoFile(QStringLiteral(":/assets/images/logo_black.jpeg"));
    if (!profile || !logoFile.open(QIODevice::ReadOnly)) {
        state.SkipWithError("profile or logo asset missing");
        return;
    }
    const QByteArray logo = logoFile.readAll();
    const ReceiptData main = fiftyLineOrder();
    const ProductListReceiptData list = productList(main);
    Tenant tenant;
    tenant.name = QStringLiteral("متجر تارفيندو");
    tenant.address = QStringLiteral("الرياض، حي العليا");
    tenant.taxNumber = QStringLiteral("300000000000003");
    const ReceiptBuilder builder(*profile);

    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto a = builder.buildReceipt(logo, main, tenant);
        const auto b = builder.buildProductListReceipt(list);
        bytes = a.value_or(QByteArray()).size() + b.value_or(QByteArray()).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(bothReceipts)->Unit(benchmark::kMillisecond);
} // namespace
