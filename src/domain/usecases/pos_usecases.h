#pragma once

#include "domain/models/create_client_input.h"
#include "domain/models/create_order_input.h"
#include "domain/models/get_categories_input.h"
#include "domain/models/get_clients_input.h"
#include "domain/models/get_orders_input.h"
#include "domain/models/get_products_input.h"
#include "domain/models/pos_login_input.h"
#include "domain/models/pos_logout_input.h"
#include "domain/repository/repository.h"
#include "domain/usecases/base_usecase.h"

#include <QString>

#include <memory>

// A use case that maps its input to one repository call; they exist so that
// the state holders depend on one small operation each.
template <typename Input, typename Output, QCoro::Task<Result<Output>> (*call)(Repository&, Input)>
class RepositoryUsecase : public BaseUseCase<Input, Output>
{
public:
    explicit RepositoryUsecase(std::shared_ptr<Repository> repository) : m_repository(std::move(repository))
    {
    }

    QCoro::Task<Result<Output>> execute(Input input) override
    {
        // The frame keeps the repository alive even if the registry is rebuilt meanwhile.
        const auto repository = m_repository;
        auto task = call(*repository, std::move(input));
        co_return co_await task;
    }

private:
    std::shared_ptr<Repository> m_repository;
};

// Each use case's input as its repository call takes it.
namespace usecase_calls
{
QCoro::Task<Result<PosUser>> posLogin(Repository& repository, PosLoginInput input);
QCoro::Task<Result<void>> posLogout(Repository& repository, PosLogoutInput input);
QCoro::Task<Result<QList<Product>>> getProducts(Repository& repository, GetProductsInput input);
QCoro::Task<Result<std::pair<QList<Category>, QList<Brand>>>> getCategories(Repository& repository,
                                                                            GetCategoriesInput input);
QCoro::Task<Result<ClientListResult>> getClients(Repository& repository, GetClientsInput input);
QCoro::Task<Result<Client>> createClient(Repository& repository, CreateClientInput input);
QCoro::Task<Result<CreateOrderResult>> createOrder(Repository& repository, CreateOrderInput input);
QCoro::Task<Result<OrderListResult>> getOrders(Repository& repository, GetOrdersInput input);
QCoro::Task<Result<OrderDetails>> getOrderById(Repository& repository, QString id);
QCoro::Task<Result<QList<PaymentMethod>>> getPaymentMethods(Repository& repository, NoInput input);
QCoro::Task<Result<Client>> getDefaultClient(Repository& repository, NoInput input);
} // namespace usecase_calls

using PosLoginUsecase = RepositoryUsecase<PosLoginInput, PosUser, &usecase_calls::posLogin>;
using PosLogoutUsecase = RepositoryUsecase<PosLogoutInput, void, &usecase_calls::posLogout>;
using GetProductsUsecase = RepositoryUsecase<GetProductsInput, QList<Product>, &usecase_calls::getProducts>;
using GetCategoriesUsecase = RepositoryUsecase<GetCategoriesInput, std::pair<QList<Category>, QList<Brand>>,
                                               &usecase_calls::getCategories>;
using GetClientsUsecase = RepositoryUsecase<GetClientsInput, ClientListResult, &usecase_calls::getClients>;
using CreateClientUsecase = RepositoryUsecase<CreateClientInput, Client, &usecase_calls::createClient>;
using CreateOrderUsecase =
    RepositoryUsecase<CreateOrderInput, CreateOrderResult, &usecase_calls::createOrder>;
using GetOrdersUsecase = RepositoryUsecase<GetOrdersInput, OrderListResult, &usecase_calls::getOrders>;
using GetOrderByIdUsecase = RepositoryUsecase<QString, OrderDetails, &usecase_calls::getOrderById>;
using GetPaymentMethodsUsecase =
    RepositoryUsecase<NoInput, QList<PaymentMethod>, &usecase_calls::getPaymentMethods>;
using GetDefaultClientUsecase = RepositoryUsecase<NoInput, Client, &usecase_calls::getDefaultClient>;
