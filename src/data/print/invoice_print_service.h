#pragma once

#include "data/print/order_receipt_data.h"
#include "data/print/print_result.h"

#include <QCoro/QCoroTask>

// The single entry point of printing: prints one order on the configured
// printers. Never raises; the result says how it went.
class InvoicePrintService
{
public:
    virtual ~InvoicePrintService() = default;
    virtual QCoro::Task<PrintResult> printOrderReceipt(OrderReceiptData order) = 0;
};
