#include "presentation/orders/viewModel/orders_cubit.h"

#include "data/print/order_receipt_data.h"
#include "presentation/common/paged_list.h"
#include "presentation/common/start_detached.h"

#include <QDebug>
#include <QPointer>

#include <exception>

OrdersCubit::OrdersCubit(std::shared_ptr<GetOrdersUsecase> getOrders,
                         std::shared_ptr<GetOrderByIdUsecase> getOrderById,
                         std::shared_ptr<InvoicePrintService> printService,
                         std::shared_ptr<PdfDownloadService> pdfDownloadService,
                         std::chrono::milliseconds searchDelay, QObject* parent)
    : StateHolder(OrdersInitial{}, parent), m_getOrders(std::move(getOrders)),
      m_getOrderById(std::move(getOrderById)), m_printService(std::move(printService)),
      m_pdfDownloadService(std::move(pdfDownloadService)),
      m_search(searchDelay,
               [this](std::optional<QString> search) { startDetached(loadOrders(1, std::move(search))); })
{
}

QCoro::Task<> OrdersCubit::loadOrders(int page, std::optional<QString> search)
{
    if (page == 1) {
        emitState(OrdersLoading{});
    } else if (const auto* current = loaded()) {
        auto next = *current;
        next.isLoadingMore = true;
        emitState(std::move(next));
    }

    // Keep the use case alive across the wait; the holder itself may go away.
    const QPointer<OrdersCubit> self(this);
    const auto getOrders = m_getOrders;
    // Named first: README, "Coroutine rules".
    GetOrdersInput input{page, pageSize, search};
    Result<OrderListResult> result;
    try {
        result = co_await getOrders->execute(std::move(input));
    } catch (const std::exception& e) {
        if (self)
            emitState(
                OrdersError{QStringLiteral("Failed to load orders: %1").arg(QString::fromUtf8(e.what()))});
        co_return;
    }
    if (!self || isClosed())
        co_return;

    if (!result) {
        emitState(OrdersError{result.error().message});
        co_return;
    }
    emitState(
        withFetchedPage(loaded(), page, &OrdersLoaded::orders, result->orders, result->pagination, search));
}

void OrdersCubit::searchOrders(const QString& text)
{
    m_search.restart(text);
}

QCoro::Task<> OrdersCubit::changePage(int page)
{
    const auto* current = loaded();
    if (!current)
        co_return;
    co_await loadOrders(page, current->searchQuery);
}

void OrdersCubit::toggleOrderSelection(const QString& orderId)
{
    const auto* current = loaded();
    if (!current)
        return;
    auto next = *current;
    // Reprints handle one order at a time: a new pick replaces the old one.
    next.selectedOrderIds =
        current->selectedOrderIds.contains(orderId) ? QStringList{} : QStringList{orderId};
    emitState(std::move(next));
}

QCoro::Task<> OrdersCubit::printSelectedOrders()
{
    const auto* current = loaded();
    if (!current)
        co_return;
    if (current->selectedOrderIds.isEmpty()) {
        auto next = *current;
        next.errorMessage = QStringLiteral("لا توجد طلبات محددة للطباعة");
        emitState(std::move(next));
        co_return;
    }

    const OrdersLoaded atStart = *current;
    auto printing = atStart;
    printing.isPrinting = true;
    printing.errorMessage.reset();
    emitState(printing);

    const QPointer<OrdersCubit> self(this);
    const auto getOrderById = m_getOrderById;
    const auto printService = m_printService;
    int successCount = 0;
    int failureCount = 0;
    std::optional<QString> lastError;
    std::optional<QString> lastWarning; // printed, but a printer needs attention
    for (const QString& id : atStart.selectedOrderIds) {
        const auto order = co_await getOrderById->execute(id);
        if (!self || isClosed())
            co_return;
        if (!order) {
            ++failureCount;
            lastError = order.error().message;
            qWarning().noquote() << QStringLiteral("[OrdersCubit] Failed to fetch order %1: %2")
                                        .arg(id, order.error().message);
            continue;
        }
        const auto printed = co_await printService->printOrderReceipt(toReceiptData(*order));
        if (!self || isClosed())
            co_return;
        if (printed.success) {
            ++successCount;
            if (printed.warning)
                lastWarning = printed.warning;
            qInfo().noquote() << QStringLiteral("[OrdersCubit] Successfully printed order %1").arg(id);
        } else {
            ++failureCount;
            lastError = printed.message;
            qWarning().noquote()
                << QStringLiteral("[OrdersCubit] Failed to print order %1: %2").arg(id, printed.message);
        }
    }

    auto done = atStart;
    done.isPrinting = false;
    done.errorMessage = reprintSummary(successCount, failureCount, lastError);
    if (lastWarning)
        done.errorMessage = *done.errorMessage + u'\n' + *lastWarning;
    emitState(std::move(done));
}

QCoro::Task<> OrdersCubit::downloadInvoice(Order order)
{
    const auto* current = loaded();
    if (!current || current->downloadingOrderId)
        co_return;
    auto downloading = *current;
    downloading.downloadingOrderId = order.id;
    downloading.errorMessage.reset();
    emitState(std::move(downloading));

    const QPointer<OrdersCubit> self(this);
    const auto pdfDownloadService = m_pdfDownloadService;
    PdfDownloadResult pdf;
    try {
        pdf = co_await pdfDownloadService->downloadOrderPdf(order.id);
    } catch (const std::exception& e) {
        pdf = std::unexpected(PdfDownloadError{QString::fromUtf8(e.what())});
    }
    if (!self || isClosed())
        co_return;

    if (!pdf)
        qWarning().noquote()
            << QStringLiteral("[OrdersCubit] Failed to download invoice: %1").arg(pdf.error().text);
    const auto* now = loaded();
    if (!now)
        co_return;
    auto next = *now;
    next.downloadingOrderId.reset();
    if (pdf)
        next.downloadedInvoice =
            InvoicePdfData{QStringLiteral("invoice_%1.pdf").arg(order.orderNumber), pdf->bytes};
    else
        next.errorMessage = QStringLiteral("فشل تحميل الفاتورة: %1").arg(pdf.error().text);
    emitState(std::move(next));
}

void OrdersCubit::clearError()
{
    if (const auto* current = loaded()) {
        auto next = *current;
        next.errorMessage.reset();
        emitState(std::move(next));
    }
}

void OrdersCubit::clearDownloadedInvoice()
{
    const auto* current = loaded();
    if (!current || !current->downloadedInvoice)
        return;
    auto next = *current;
    next.downloadedInvoice.reset();
    emitState(std::move(next));
}

void OrdersCubit::close()
{
    m_search.cancel();
    StateHolder::close();
}

QString reprintSummary(int successCount, int failureCount, const std::optional<QString>& lastError)
{
    if (successCount == 0)
        return lastError.value_or(QStringLiteral("فشلت طباعة جميع الطلبات"));
    if (failureCount == 0)
        return QStringLiteral("تمت طباعة %1 طلب/طلبات بنجاح").arg(successCount);
    return QStringLiteral("تمت طباعة %1 طلب/طلبات بنجاح، فشل %2 طلب/طلبات")
        .arg(successCount)
        .arg(failureCount);
}
