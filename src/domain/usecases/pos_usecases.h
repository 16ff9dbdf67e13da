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

// The use cases only forward to the repository; they exist so that the state
// holders depend on one small operation each.

class PosLoginUsecase : public BaseUseCase<PosLoginInput, PosUser>
{
public:
    explicit PosLoginUsecase(std::shared_ptr<Repository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<PosUser>> execute(PosLoginInput input) override;

private:
    std::shared_ptr<Repository> m_repository;
};

class PosLogoutUsecase : public BaseUseCase<PosLogoutInput, void>
{
public:
    explicit PosLogoutUsecase(std::shared_ptr<Repository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<void>> execute(PosLogoutInput input) override;

private:
    std::shared_ptr<Repository> m_repository;
};

class GetProductsUsecase : public BaseUseCase<GetProductsInput, QList<Product>>
{
public:
    explicit GetProductsUsecase(std::shared_ptr<Repository> repository) : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<QList<Product>>> execute(GetProductsInput input) override;

private:
    std::shared_ptr<Repository> m_repository;
};

class GetCategoriesUsecase : public BaseUseCase<GetCategoriesInput, std::pair<QList<Category>, QList<Brand>>>
{
public:
    explicit GetCategoriesUsecase(std::shared_ptr<Repository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<std::pair<QList<Category>, QList<Brand>>>> execute(GetCategoriesInput input) override;

private:
    std::shared_ptr<Repository> m_repository;
};

class GetClientsUsecase : public BaseUseCase<GetClientsInput, ClientListResult>
{
public:
    explicit GetClientsUsecase(std::shared_ptr<Repository> repository) : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<ClientListResult>> execute(GetClientsInput input) override;

private:
    std::shared_ptr<Repository> m_repository;
};

class CreateClientUsecase : public BaseUseCase<CreateClientInput, Client>
{
public:
    explicit CreateClientUsecase(std::shared_ptr<Repository> repository) : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<Client>> execute(CreateClientInput input) override;

private:
    std::shared_ptr<Repository> m_repository;
};

class CreateOrderUsecase : public BaseUseCase<CreateOrderInput, CreateOrderResult>
{
public:
    explicit CreateOrderUsecase(std::shared_ptr<Repository> repository) : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<CreateOrderResult>> execute(CreateOrderInput input) override;

private:
    std::shared_ptr<Repository> m_repository;
};

class GetOrdersUsecase : public BaseUseCase<GetOrdersInput, OrderListResult>
{
public:
    explicit GetOrdersUsecase(std::shared_ptr<Repository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<OrderListResult>> execute(GetOrdersInput input) override;

private:
    std::shared_ptr<Repository> m_repository;
};

class GetOrderByIdUsecase : public BaseUseCase<QString, OrderDetails>
{
public:
    explicit GetOrderByIdUsecase(std::shared_ptr<Repository> repository) : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<OrderDetails>> execute(QString input) override;

private:
    std::shared_ptr<Repository> m_repository;
};

class GetPaymentMethodsUsecase : public BaseUseCase<NoInput, QList<PaymentMethod>>
{
public:
    explicit GetPaymentMethodsUsecase(std::shared_ptr<Repository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<QList<PaymentMethod>>> execute(NoInput input) override;

private:
    std::shared_ptr<Repository> m_repository;
};

class GetDefaultClientUsecase : public BaseUseCase<NoInput, Client>
{
public:
    explicit GetDefaultClientUsecase(std::shared_ptr<Repository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<Client>> execute(NoInput input) override;

private:
    std::shared_ptr<Repository> m_repository;
};
