#include "presentation/clients/view/clients_view.h"

#include "presentation/clients/view/client_card.h"
#include "presentation/clients/view/clients_table.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/common/start_detached.h"
#include "presentation/home/components/add_customer_dialog.h"

#include <QPushButton>
#include <QVBoxLayout>

ClientsView::ClientsView(std::shared_ptr<ClientsCubit> cubit, AppNavigation& navigation,
                         std::chrono::milliseconds searchDelay, QWidget* parent)
    : ListPage(navigation, searchDelay, parent), m_cubit(std::move(cubit))
{
    connect(this, &ListPage::searchRequested, this,
            [this](const QString& text) { m_cubit->searchClients(text); });
    connect(this, &ListPage::compactChanged, this, &ClientsView::redraw);
    connect(m_cubit.get(), &StateHolderBase::stateChanged, this, &ClientsView::redraw);
    redraw();
    startDetached(m_cubit->loadClients());
}

void ClientsView::redraw()
{
    const ClientsState& state = m_cubit->state();
    if (const auto* loaded = std::get_if<ClientsLoaded>(&state)) {
        setContent(loadedContent(*loaded));
        return;
    }
    if (const auto* error = std::get_if<ClientsError>(&state)) {
        setContent(errorContent(header(), error->message, [this] { startDetached(m_cubit->loadClients()); }));
        return;
    }
    m_addButton = nullptr;
    setContent(loadingBlock());
}

QWidget* ClientsView::header()
{
    m_addButton = headerButton(QStringLiteral("إضافة عميل"), QStringLiteral("assets/icons/useradd.svg"));
    connect(m_addButton, &QPushButton::clicked, this, &ClientsView::openAddDialog);
    return pageHeader(QStringLiteral("العملاء"), m_addButton);
}

QWidget* ClientsView::loadedContent(const ClientsLoaded& state)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(12);
    column->addWidget(header());
    if (state.clients.isEmpty()) {
        column->addWidget(emptyBlock(state.searchQuery, QStringLiteral("لا يوجد عملاء")));
    } else if (isCompact()) {
        for (const Client& client : state.clients)
            column->addWidget(new ClientCard(client));
    } else {
        column->addWidget(new ClientsTable(state.clients));
    }
    if (state.pagination)
        column->addWidget(pagingBar(*state.pagination, ClientsCubit::pageSize,
                                    [this](int page) { startDetached(m_cubit->changePage(page)); }));
    column->addStretch();
    return content;
}

void ClientsView::openAddDialog()
{
    auto* dialog = new AddCustomerDialog(*m_cubit, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
