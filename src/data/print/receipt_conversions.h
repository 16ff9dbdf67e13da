#pragma once

#include "data/print/order_receipt_data.h"
#include "data/print/product_list_receipt_data.h"
#include "data/print/receipt_data.h"

// The main invoice of an order: payment method names joined with ", ", the VAT
// rate taken from the totals (0 when the total before tax is not positive).
ReceiptData toMainInvoiceData(const OrderReceiptData& order);

// The product-list receipt prints the invoice number under "رقم الطلب".
ProductListReceiptData toProductListData(const OrderReceiptData& order);
