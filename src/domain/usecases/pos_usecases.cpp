#include "domain/usecases/pos_usecases.h"

namespace usecase_calls
{
QCoro::Task<Result<PosUser>> posLogin(Repository& repository, PosLoginInput input)
{
    return repository.posLogin(PosLoginRequest{input.email, input.password});
}

QCoro::Task<Result<void>> posLogout(Repository& repository, PosLogoutInput input)
{
    return repository.posLogout(PosLogoutRequest{input.id});
}

QCoro::Task<Result<QList<Product>>> getProducts(Repository& repository, GetProductsInput input)
{
    return repository.getProducts(std::nullopt, input.search);
}

QCoro::Task<Result<std::pair<QList<Category>, QList<Brand>>>> getCategories(Repository& repository,
                                                                            GetCategoriesInput)
{
    return repository.getCategories();
}

QCoro::Task<Result<ClientListResult>> getClients(Repository& repository, GetClientsInput input)
{
    return repository.getClients(input.page, input.limit, input.search,
                                 input.withStats ? std::optional<bool>(true) : std::nullopt);
}

QCoro::Task<Result<Client>> createClient(Repository& repository, CreateClientInput input)
{
    return repository.createClient(CreateClientRequest{input.name, input.phone, std::nullopt});
}

QCoro::Task<Result<CreateOrderResult>> createOrder(Repository& repository, CreateOrderInput input)
{
    return repository.createOrder(CreateOrderRequest{input.clientId, input.items, input.payments,
                                                     std::nullopt, std::nullopt, input.tax});
}

QCoro::Task<Result<OrderListResult>> getOrders(Repository& repository, GetOrdersInput input)
{
    return repository.getOrders(input.page, input.limit, input.search, std::nullopt);
}

QCoro::Task<Result<OrderDetails>> getOrderById(Repository& repository, QString id)
{
    return repository.getOrderById(std::move(id));
}

QCoro::Task<Result<QList<PaymentMethod>>> getPaymentMethods(Repository& repository, NoInput)
{
    return repository.getPaymentMethods();
}

QCoro::Task<Result<Client>> getDefaultClient(Repository& repository, NoInput)
{
    return repository.getOrCreateDefaultClient();
}
} // namespace usecase_calls
