#pragma once

#include "data/print/order_receipt_data.h"
#include "data/print/product_list_receipt_data.h"
#include "data/print/receipt_data.h"
#include "domain/models/vat_option.h"

#include <QList>

// The main invoice of an order: payment method names joined with ", ", the VAT
// rate taken from the totals (0 when the total before tax is not positive).
// Rounded amounts only approximate the rate that was applied (0.05 on 0.33 is
// 15.15 %), so a rate within half a percent of one of the shop's options
// prints as that option's rate.
ReceiptData toMainInvoiceData(const OrderReceiptData& order, const QList<VatOption>& shopRates);

// The product-list receipt prints the invoice number under "رقم الطلب".
ProductListReceiptData toProductListData(const OrderReceiptData& order);
