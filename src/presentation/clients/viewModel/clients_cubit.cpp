#include "presentation/clients/viewModel/clients_cubit.h"

#include "presentation/common/paged_list.h"
#include "presentation/common/start_detached.h"

#include <QPointer>

#include <exception>

ClientsCubit::ClientsCubit(std::shared_ptr<GetClientsUsecase> getClients,
                           std::shared_ptr<CreateClientUsecase> createClient,
                           std::chrono::milliseconds searchDelay, QObject* parent)
    : StateHolder(ClientsInitial{}, parent), m_getClients(std::move(getClients)),
      m_createClient(std::move(createClient)), m_search(searchDelay, [this](std::optional<QString> search) {
          startDetached(loadClients(1, std::move(search)));
      })
{
}

QCoro::Task<> ClientsCubit::loadClients(int page, std::optional<QString> search)
{
    if (page == 1) {
        emitState(ClientsLoading{});
    } else if (const auto* current = loaded()) {
        auto next = *current;
        next.isLoadingMore = true;
        emitState(std::move(next));
    }

    // Keep the use case alive across the wait; the holder itself may go away.
    const QPointer<ClientsCubit> self(this);
    const auto getClients = m_getClients;
    // Named first: README, "Coroutine rules".
    GetClientsInput input{page, pageSize, search, true};
    Result<ClientListResult> result;
    try {
        result = co_await getClients->execute(std::move(input));
    } catch (const std::exception& e) {
        if (self)
            emitState(
                ClientsError{QStringLiteral("Failed to load clients: %1").arg(QString::fromUtf8(e.what()))});
        co_return;
    }
    if (!self || isClosed())
        co_return;

    if (!result) {
        emitState(ClientsError{result.error().message});
        co_return;
    }
    emitState(withFetchedPage(loaded(), page, &ClientsLoaded::clients, result->clients, result->pagination,
                              search));
}

void ClientsCubit::searchClients(const QString& text)
{
    m_search.restart(text);
}

QCoro::Task<> ClientsCubit::changePage(int page)
{
    const auto* current = loaded();
    if (!current)
        co_return;
    co_await loadClients(page, current->searchQuery);
}

QCoro::Task<> ClientsCubit::addClient(QString name, QString phone)
{
    if (const auto* current = loaded()) {
        auto next = *current;
        next.isAdding = true;
        emitState(std::move(next));
    }

    const QPointer<ClientsCubit> self(this);
    const auto createClient = m_createClient;
    CreateClientInput input{name, phone};
    Result<Client> created;
    try {
        created = co_await createClient->execute(std::move(input));
    } catch (const std::exception& e) {
        if (self)
            publishAddFailure(QStringLiteral("Failed to add client: %1").arg(QString::fromUtf8(e.what())));
        co_return;
    }
    if (!self || isClosed())
        co_return;

    if (created)
        startDetached(loadClients()); // the new client shows up in the fresh first page
    else
        publishAddFailure(created.error().message);
}

void ClientsCubit::publishAddFailure(const QString& message)
{
    if (const auto* current = loaded()) {
        auto next = *current;
        next.isAdding = false;
        next.errorMessage = message;
        emitState(std::move(next));
    } else {
        emitState(ClientsError{message});
    }
}

void ClientsCubit::close()
{
    m_search.cancel();
    StateHolder::close();
}
