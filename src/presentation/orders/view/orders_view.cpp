#include "presentation/orders/view/orders_view.h"

#include "presentation/base/loading_overlay.h"
#include "presentation/common/start_detached.h"
#include "presentation/orders/components/message_bar.h"
#include "presentation/orders/components/order_card.h"
#include "presentation/orders/components/orders_table.h"
#include "presentation/orders/viewModel/orders_cubit.h"

#include <QPushButton>
#include <QVBoxLayout>

OrdersView::OrdersView(std::shared_ptr<OrdersCubit> cubit, AppNavigation& navigation, QWidget* parent)
    : OrdersView(std::move(cubit), navigation, Options{}, parent)
{
}

OrdersView::OrdersView(std::shared_ptr<OrdersCubit> cubit, AppNavigation& navigation, Options options,
                       QWidget* parent)
    : ListPage(navigation, options.searchDelay, parent), m_cubit(std::move(cubit)),
      m_options(std::move(options)), m_overlay(new LoadingOverlay(this)), m_messageBar(new MessageBar(this))
{
    m_clearError.setSingleShot(true);
    m_clearError.setInterval(m_options.clearErrorDelay);
    connect(&m_clearError, &QTimer::timeout, this, [this] {
        m_messageBar->hide();
        m_cubit->clearError();
    });
    connect(this, &ListPage::searchRequested, this,
            [this](const QString& text) { m_cubit->searchOrders(text); });
    connect(this, &ListPage::compactChanged, this, &OrdersView::redraw);
    connect(m_cubit.get(), &StateHolderBase::stateChanged, this, &OrdersView::onState);
    redraw();
    startDetached(m_cubit->loadOrders());
}

void OrdersView::onState()
{
    redraw();
    if (const auto* loaded = std::get_if<OrdersLoaded>(&m_cubit->state()))
        react(*loaded);
}

void OrdersView::redraw()
{
    const OrdersState& state = m_cubit->state();
    if (const auto* loaded = std::get_if<OrdersLoaded>(&state)) {
        setContent(loadedContent(*loaded));
        return;
    }
    if (const auto* error = std::get_if<OrdersError>(&state)) {
        setContent(errorContent(header(), error->message, [this] { startDetached(m_cubit->loadOrders()); }));
        return;
    }
    m_printButton = nullptr;
    setContent(loadingBlock());
}

QWidget* OrdersView::header()
{
    // Always enabled: with nothing selected the holder says so.
    m_printButton = headerButton(QStringLiteral("طباعة"), QStringLiteral("assets/icons/printer.svg"));
    connect(m_printButton, &QPushButton::clicked, this,
            [this] { startDetached(m_cubit->printSelectedOrders()); });
    return pageHeader(QStringLiteral("الطلبات السابقة"), m_printButton);
}

QWidget* OrdersView::loadedContent(const OrdersLoaded& state)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);
    column->addWidget(header());

    const OrderActions actions{
        [this](const QString& id) { m_cubit->toggleOrderSelection(id); },
        [this](const Order& order) { startDetached(m_cubit->downloadInvoice(order)); }};
    if (state.orders.isEmpty()) {
        column->addWidget(emptyBlock(state.searchQuery, QStringLiteral("لا يوجد طلبات")));
    } else if (isCompact()) {
        for (const Order& order : state.orders)
            column->addWidget(new OrderCard(order, state.selectedOrderIds.contains(order.id),
                                            state.downloadingOrderId == order.id, actions));
    } else {
        column->addWidget(new OrdersTable(state, actions));
    }
    if (state.pagination)
        column->addWidget(pagingBar(*state.pagination, OrdersCubit::pageSize,
                                    [this](int page) { startDetached(m_cubit->changePage(page)); }));
    column->addStretch();
    return content;
}

void OrdersView::react(const OrdersLoaded& state)
{
    const bool reprintEnded = m_wasPrinting && !state.isPrinting;
    m_wasPrinting = state.isPrinting;
    if (state.isPrinting || state.downloadingOrderId) {
        m_overlay->showOverlay();
        return;
    }
    m_overlay->hideOverlay();

    if (!state.errorMessage)
        m_lastMessage.reset();
    if (state.downloadedInvoice) {
        openDownloaded(*state.downloadedInvoice);
    } else if (state.errorMessage) {
        const QString& message = *state.errorMessage;
        if (reprintEnded || m_lastMessage != message) {
            // The holder's message field carries failures and the one good
            // outcome alike; only a run that printed every selected order is
            // good news. Its summary is known exactly, so no word in a
            // printer's failure text can pass for it.
            m_lastMessageIsSuccess =
                reprintEnded && !state.selectedOrderIds.isEmpty() &&
                message == reprintSummary(int(state.selectedOrderIds.size()), 0, std::nullopt);
            m_lastMessage = message;
        }
        showMessage(message, m_lastMessageIsSuccess);
    }
}

void OrdersView::openDownloaded(const InvoicePdfData& invoice)
{
    if (m_invoiceClearPending)
        return;
    const auto opened = m_options.openInvoice(invoice);
    if (!opened)
        showMessage(QStringLiteral("تعذر فتح الفاتورة: %1").arg(opened.error()), false);
    else if (opened->type != OpenResultType::done)
        showMessage(QStringLiteral("تعذر فتح الفاتورة: %1").arg(opened->message), false);
    // Cleared after this state's listeners have all seen it, so the next
    // download opens normally.
    m_invoiceClearPending = true;
    QTimer::singleShot(0, this, [this] {
        m_invoiceClearPending = false;
        m_cubit->clearDownloadedInvoice();
    });
}

void OrdersView::showMessage(const QString& message, bool success)
{
    m_messageBar->showMessage(message, success);
    m_clearError.start();
}
