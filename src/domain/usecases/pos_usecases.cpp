#include "domain/usecases/pos_usecases.h"

QCoro::Task<Result<PosUser>> PosLoginUsecase::execute(PosLoginInput input)
{
    // Keep the repository alive across the suspension even if the registry is rebuilt.
    auto repository = m_repository;
    co_return co_await repository->posLogin(PosLoginRequest{input.email, input.password});
}

QCoro::Task<Result<void>> PosLogoutUsecase::execute(PosLogoutInput input)
{
    auto repository = m_repository;
    co_return co_await repository->posLogout(PosLogoutRequest{input.id});
}

QCoro::Task<Result<QList<Product>>> GetProductsUsecase::execute(GetProductsInput input)
{
    auto repository = m_repository;
    co_return co_await repository->getProducts(std::nullopt, input.search);
}

QCoro::Task<Result<std::pair<QList<Category>, QList<Brand>>>>
GetCategoriesUsecase::execute(GetCategoriesInput)
{
    auto repository = m_repository;
    co_return co_await repository->getCategories();
}

QCoro::Task<Result<ClientListResult>> GetClientsUsecase::execute(GetClientsInput input)
{
    auto repository = m_repository;
    co_return co_await repository->getClients(input.page, input.limit, input.search,
                                              input.withStats ? std::optional<bool>(true) : std::nullopt);
}

QCoro::Task<Result<Client>> CreateClientUsecase::execute(CreateClientInput input)
{
    auto repository = m_repository;
    co_return co_await repository->createClient(CreateClientRequest{input.name, input.phone, std::nullopt});
}

QCoro::Task<Result<CreateOrderResult>> CreateOrderUsecase::execute(CreateOrderInput input)
{
    auto repository = m_repository;
    co_return co_await repository->createOrder(CreateOrderRequest{input.clientId, input.items, input.payments,
                                                                  std::nullopt, std::nullopt, input.tax});
}

QCoro::Task<Result<OrderListResult>> GetOrdersUsecase::execute(GetOrdersInput input)
{
    auto repository = m_repository;
    co_return co_await repository->getOrders(input.page, input.limit, input.search, std::nullopt);
}

QCoro::Task<Result<OrderDetails>> GetOrderByIdUsecase::execute(QString input)
{
    auto repository = m_repository;
    co_return co_await repository->getOrderById(input);
}

QCoro::Task<Result<QList<PaymentMethod>>> GetPaymentMethodsUsecase::execute(NoInput)
{
    auto repository = m_repository;
    co_return co_await repository->getPaymentMethods();
}

QCoro::Task<Result<Client>> GetDefaultClientUsecase::execute(NoInput)
{
    auto repository = m_repository;
    co_return co_await repository->getOrCreateDefaultClient();
}
