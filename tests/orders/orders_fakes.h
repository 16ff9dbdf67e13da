#pragma once

#include "data/print/invoice_print_service.h"
#include "data/print/pdf_download_service.h"
#include "domain/usecases/pos_usecases.h"
#include "fake_usecase.h"

#include <QList>
#include <QStringList>

#include <functional>

using FakeGetOrders = FakeUsecase<GetOrdersUsecase, GetOrdersInput, OrderListResult>;
using FakeGetOrderById = FakeUsecase<GetOrderByIdUsecase, QString, OrderDetails>;

// Records the orders it is asked to print, waits at its gate, then answers.
class FakePrintService : public InvoicePrintService
{
public:
    std::function<PrintResult(const OrderReceiptData&)> answer = [](const auto&) {
        return PrintResult{true, "ok"};
    };
    QList<OrderReceiptData> printed;
    Gate gate;

    QCoro::Task<PrintResult> printOrderReceipt(OrderReceiptData order) override
    {
        printed.append(order);
        co_await gate.pass();
        co_return answer(order);
    }
};

// Records the order ids it is asked for, waits at its gate, then answers.
class FakePdfDownload : public PdfDownloadService
{
public:
    std::function<PdfDownloadResult(const QString&)> answer;
    QStringList orderIds;
    Gate gate;

    QCoro::Task<PdfDownloadResult> downloadOrderPdf(QString orderId) override
    {
        orderIds.append(orderId);
        co_await gate.pass();
        co_return answer(orderId);
    }
};
