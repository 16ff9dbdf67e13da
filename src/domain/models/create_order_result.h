#pragma once

#include "domain/models/order_client.h"
#include "domain/models/order_item_detail.h"
#include "domain/models/order_payment_detail.h"
#include "domain/models/zatca_info.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// An order as the back office returns it after creating it, and when it is
// fetched by id (as OrderDetails).
struct CreateOrderResult {
    QString orderNumber;
    QString invoiceNumber;
    QDateTime date;
    double totalAmount = 0.0;
    double totalTaxAmount = 0.0;
    double totalWithTax = 0.0;
    double paidAmount = 0.0;
    double dueAmount = 0.0;
    QList<OrderItemDetail> items;
    QList<OrderPaymentDetail> payments;
    OrderClient client;
    std::optional<QString> zatcaQrCode;
    std::optional<ZatcaInfo> zatca;

    bool operator==(const CreateOrderResult&) const = default;
};
