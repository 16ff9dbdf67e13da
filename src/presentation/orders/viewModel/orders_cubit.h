#pragma once

#include "data/print/invoice_print_service.h"
#include "data/print/pdf_download_service.h"
#include "domain/usecases/pos_usecases.h"
#include "presentation/common/search_debouncer.h"
#include "presentation/common/state_holder.h"
#include "presentation/orders/viewModel/orders_state.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

// The order-history screen's state: past orders page by page, search, one
// selected order, its reprint and the download of an order's invoice PDF.
class OrdersCubit : public StateHolder<OrdersState>
{
public:
    static constexpr int pageSize = 10;

    OrdersCubit(std::shared_ptr<GetOrdersUsecase> getOrders,
                std::shared_ptr<GetOrderByIdUsecase> getOrderById,
                std::shared_ptr<InvoicePrintService> printService,
                std::shared_ptr<PdfDownloadService> pdfDownloadService,
                std::chrono::milliseconds searchDelay = std::chrono::milliseconds(500),
                QObject* parent = nullptr);

    QCoro::Task<> loadOrders(int page = 1, std::optional<QString> search = std::nullopt);
    void searchOrders(const QString& text);
    QCoro::Task<> changePage(int page);
    void toggleOrderSelection(const QString& orderId);
    QCoro::Task<> printSelectedOrders();
    QCoro::Task<> downloadInvoice(Order order);
    void clearError();
    void clearDownloadedInvoice();
    void close() override;

private:
    const OrdersLoaded* loaded() const { return std::get_if<OrdersLoaded>(&state()); }

    std::shared_ptr<GetOrdersUsecase> m_getOrders;
    std::shared_ptr<GetOrderByIdUsecase> m_getOrderById;
    std::shared_ptr<InvoicePrintService> m_printService;
    std::shared_ptr<PdfDownloadService> m_pdfDownloadService;
    SearchDebouncer m_search;
};

// The message that ends a reprint run.
QString reprintSummary(int successCount, int failureCount, const std::optional<QString>& lastError);
