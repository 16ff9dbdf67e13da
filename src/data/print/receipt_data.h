#pragma once

#include "domain/models/zatca_info.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One order line as the main invoice prints it.
struct ReceiptLineItem {
    QString name;
    int quantity = 0;
    double price = 0.0; // the line's amount

    bool operator==(const ReceiptLineItem&) const = default;
};

// The main invoice (simplified tax invoice).
struct ReceiptData {
    QString orderNumber;
    QString invoiceNumber; // empty when the order has none
    QDateTime date;
    QString clientName;
    QString clientPhone;
    QList<ReceiptLineItem> items;
    double subtotal = 0.0; // before VAT
    double vatAmount = 0.0;
    double vatPercentage = 0.0;
    double total = 0.0; // including VAT
    double paidAmount = 0.0;
    QString paymentMethod; // method names, comma-separated
    std::optional<QString> qrCode;
    std::optional<ZatcaInfo> zatcaInfo; // its QR text wins over qrCode

    bool operator==(const ReceiptData&) const = default;
};
