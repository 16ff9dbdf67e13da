#pragma once

#include "domain/models/create_order_result.h"
#include "domain/models/order_item_detail.h"
#include "domain/models/order_payment_detail.h"
#include "domain/models/zatca_info.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The order as the print service receives it.
struct OrderReceiptData {
    QString orderId;
    QString orderNumber;
    QString invoiceNumber;
    QDateTime date;
    QString clientName;
    QString clientPhone;
    QList<OrderItemDetail> items;
    double totalAmount = 0.0; // before tax
    double totalTaxAmount = 0.0;
    double totalWithTax = 0.0;
    double paidAmount = 0.0;
    double dueAmount = 0.0; // not printed
    QList<OrderPaymentDetail> payments;
    std::optional<QString> zatcaQrCode;
    std::optional<ZatcaInfo> zatca;

    bool operator==(const OrderReceiptData&) const = default;
};

// A created order or a fetched one (OrderDetails), field by field.
OrderReceiptData toReceiptData(const CreateOrderResult& order);
