#include "presentation/settings/viewModel/receipt_preview.h"

#include "data/print/decoder/escpos_decoder.h"
#include "data/print/invoice_print_service_impl.h"
#include "data/print/receipt_builder.h"
#include "data/print/receipt_conversions.h"

#include <QFile>

namespace
{
// The logo a print falls back to when the shop's own cannot be fetched.
std::optional<QByteArray> bundledLogo()
{
    QFile asset(QStringLiteral(":/assets/images/logo_black.jpeg"));
    if (!asset.open(QIODevice::ReadOnly))
        return std::nullopt;
    return asset.readAll();
}
} // namespace

ReceiptPreview::ReceiptPreview(CapabilityProfile profile, Clock clock)
    : m_profile(std::move(profile)), m_clock(std::move(clock))
{
}

OrderReceiptData ReceiptPreview::sampleOrder(const QDateTime& date)
{
    OrderReceiptData order;
    order.orderId = QStringLiteral("ORD-000123");
    order.orderNumber = QStringLiteral("ORD-000123");
    order.invoiceNumber = QStringLiteral("INV-000123");
    order.date = date;
    order.clientName = QStringLiteral("عميل نقدي");
    order.clientPhone = QStringLiteral("0500000000");
    order.items = {
        {QStringLiteral("قهوة عربية"), QStringLiteral("SKU-1"), 2, 15.0, 0.0, 30.0},
        {QStringLiteral("كرواسون بالزبدة"), QStringLiteral("SKU-2"), 1, 9.5, 0.0, 9.5},
        {QStringLiteral("Mineral water"), QStringLiteral("SKU-3"), 3, 2.0, 0.0, 6.0},
    };
    order.totalAmount = 45.5;
    order.totalTaxAmount = 6.83;
    order.totalWithTax = 52.33;
    order.paidAmount = 52.33;
    order.payments = {{QStringLiteral("نقدي")}};
    order.zatcaQrCode = QStringLiteral("AQ1UYXJ2ZW5kbyBEZW1vAg8zMDAwMDAwMDAwMDAwMDM=");
    return order;
}

std::expected<QList<ReceiptPreviewSection>, QString>
ReceiptPreview::render(const Tenant& tenant, const QList<ReceiptPreviewPrinter>& printers) const
{
    const OrderReceiptData order = sampleOrder(m_clock());
    const ReceiptBuilder builder(m_profile, m_clock);
    const auto mainInvoice = builder.buildReceipt(bundledLogo(), toMainInvoiceData(order, {}), tenant);
    if (!mainInvoice)
        return std::unexpected(mainInvoice.error());
    const auto productList = builder.buildProductListReceipt(toProductListData(order));
    if (!productList)
        return std::unexpected(productList.error());

    QList<ReceiptPreviewSection> sections;
    const EscPosDecoder decoder;
    for (const ReceiptPreviewPrinter& printer : printers) {
        const auto same = std::find_if(sections.begin(), sections.end(), [&](const ReceiptPreviewSection& s) {
            return s.mode == printer.mode;
        });
        if (same != sections.end()) {
            same->printers.append(printer.name);
            continue;
        }
        ReceiptPreviewSection section;
        section.printers = {printer.name};
        section.mode = printer.mode;
        section.bytes = InvoicePrintServiceImpl::assemblePrintBytes(printer.mode, *mainInvoice, *productList);
        EscPosDecodeResult decoded = decoder.decode(section.bytes);
        section.pages = std::move(decoded.pages);
        section.summary = std::move(decoded.summary);
        sections.append(std::move(section));
    }
    return sections;
}
