#pragma once

#include "domain/usecases/pos_usecases.h"
#include "presentation/clients/viewModel/clients_state.h"
#include "presentation/common/search_debouncer.h"
#include "presentation/common/state_holder.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

// Customers page by page with an optional search, and the creation of new
// ones. The clients screen and the sales screen each hold their own.
class ClientsCubit : public StateHolder<ClientsState>
{
public:
    static constexpr int pageSize = 10;

    ClientsCubit(std::shared_ptr<GetClientsUsecase> getClients,
                 std::shared_ptr<CreateClientUsecase> createClient,
                 std::chrono::milliseconds searchDelay = std::chrono::milliseconds(500),
                 QObject* parent = nullptr);

    QCoro::Task<> loadClients(int page = 1, std::optional<QString> search = std::nullopt);
    void searchClients(const QString& text);
    QCoro::Task<> changePage(int page);
    // Name and phone arrive trimmed and validated. Does not wait for the reload
    // that follows a successful creation.
    QCoro::Task<> addClient(QString name, QString phone);
    void close() override;

private:
    const ClientsLoaded* loaded() const { return std::get_if<ClientsLoaded>(&state()); }
    void publishAddFailure(const QString& message);

    std::shared_ptr<GetClientsUsecase> m_getClients;
    std::shared_ptr<CreateClientUsecase> m_createClient;
    SearchDebouncer m_search;
};
