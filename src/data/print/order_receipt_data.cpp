#include "data/print/order_receipt_data.h"

OrderReceiptData toReceiptData(const CreateOrderResult& order)
{
    return OrderReceiptData{
        .orderId = order.orderNumber,
        .orderNumber = order.orderNumber,
        .invoiceNumber = order.invoiceNumber,
        .date = order.date,
        .clientName = order.client.name,
        .clientPhone = order.client.phone,
        .items = order.items,
        .totalAmount = order.totalAmount,
        .totalTaxAmount = order.totalTaxAmount,
        .totalWithTax = order.totalWithTax,
        .paidAmount = order.paidAmount,
        .dueAmount = order.dueAmount,
        .payments = order.payments,
        .zatcaQrCode = order.zatcaQrCode,
        .zatca = order.zatca,
    };
}
