#include "domain/usecases/pos_usecases.h"

QCoro::Task<Result<PosUser>> PosLoginUsecase::execute(PosLoginInput input)
{
    // Keep the repository alive across the suspension even if the registry is rebuilt.
    auto repository = m_repository;
    auto task = repository->posLogin(PosLoginRequest{input.email, input.password});
    co_return co_await task;
}

QCoro::Task<Result<void>> PosLogoutUsecase::execute(PosLogoutInput input)
{
    auto repository = m_repository;
    auto task = repository->posLogout(PosLogoutRequest{input.id});
    co_return co_await task;
}

QCoro::Task<Result<QList<Product>>> GetProductsUsecase::execute(GetProductsInput input)
{
    auto repository = m_repository;
    auto task = repository->getProducts(std::nullopt, input.search);
    co_return co_await task;
}

QCoro::Task<Result<std::pair<QList<Category>, QList<Brand>>>>
GetCategoriesUsecase::execute(GetCategoriesInput)
{
    auto repository = m_repository;
    auto task = repository->getCategories();
    co_return co_await task;
}

QCoro::Task<Result<ClientListResult>> GetClientsUsecase::execute(GetClientsInput input)
{
    auto repository = m_repository;
    auto task = repository->getClients(input.page, input.limit, input.search,
                                       input.withStats ? std::optional<bool>(true) : std::nullopt);
    co_return co_await task;
}

QCoro::Task<Result<Client>> CreateClientUsecase::execute(CreateClientInput input)
{
    auto repository = m_repository;
    auto task = repository->createClient(CreateClientRequest{input.name, input.phone, std::nullopt});
    co_return co_await task;
}

QCoro::Task<Result<CreateOrderResult>> CreateOrderUsecase::execute(CreateOrderInput input)
{
    auto repository = m_repository;
    auto task = repository->createOrder(CreateOrderRequest{input.clientId, input.items, input.payments,
                                                           std::nullopt, std::nullopt, input.tax});
    co_return co_await task;
}

QCoro::Task<Result<OrderListResult>> GetOrdersUsecase::execute(GetOrdersInput input)
{
    auto repository = m_repository;
    auto task = repository->getOrders(input.page, input.limit, input.search, std::nullopt);
    co_return co_await task;
}

QCoro::Task<Result<OrderDetails>> GetOrderByIdUsecase::execute(QString input)
{
    auto repository = m_repository;
    auto task = repository->getOrderById(input);
    co_return co_await task;
}

QCoro::Task<Result<QList<PaymentMethod>>> GetPaymentMethodsUsecase::execute(NoInput)
{
    auto repository = m_repository;
    auto task = repository->getPaymentMethods();
    co_return co_await task;
}

QCoro::Task<Result<Client>> GetDefaultClientUsecase::execute(NoInput)
{
    auto repository = m_repository;
    auto task = repository->getOrCreateDefaultClient();
    co_return co_await task;
}
