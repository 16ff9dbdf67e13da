#include "data/print/receipt_conversions.h"

#include <QStringList>

#include <cmath>

namespace
{
double appliedRate(double derived, const QList<VatOption>& shopRates)
{
    constexpr double tolerance = 0.5; // percentage points
    const VatOption* nearest = nullptr;
    for (const VatOption& option : shopRates) {
        const double distance = std::fabs(option.percentage - derived);
        if (distance <= tolerance && (!nearest || distance < std::fabs(nearest->percentage - derived)))
            nearest = &option;
    }
    return nearest ? nearest->percentage : derived;
}
} // namespace

ReceiptData toMainInvoiceData(const OrderReceiptData& order, const QList<VatOption>& shopRates)
{
    const double derivedRate = order.totalAmount > 0 ? order.totalTaxAmount / order.totalAmount * 100 : 0.0;
    QStringList methods;
    for (const OrderPaymentDetail& payment : order.payments)
        methods.append(payment.name);
    QList<ReceiptLineItem> items;
    items.reserve(order.items.size());
    for (const OrderItemDetail& item : order.items)
        items.append({item.name, item.quantity, item.finalAmount});

    return ReceiptData{
        .orderNumber = order.orderId,
        .invoiceNumber = order.invoiceNumber,
        .date = order.date,
        .clientName = order.clientName,
        .clientPhone = order.clientPhone,
        .items = items,
        .subtotal = order.totalAmount,
        .vatAmount = order.totalTaxAmount,
        .vatPercentage = appliedRate(derivedRate, shopRates),
        .total = order.totalWithTax,
        .paidAmount = order.paidAmount,
        .paymentMethod = methods.join(QStringLiteral(", ")),
        .qrCode = order.zatcaQrCode,
        .zatcaInfo = order.zatca,
    };
}

ProductListReceiptData toProductListData(const OrderReceiptData& order)
{
    QList<ProductListItemData> items;
    items.reserve(order.items.size());
    for (const OrderItemDetail& item : order.items)
        items.append({item.name, item.quantity});
    return ProductListReceiptData{order.invoiceNumber, order.date, order.clientName, items};
}
