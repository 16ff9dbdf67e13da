// The back office's answers as the till reads them: every input is read as each
// answer record the catalogue, orders, clients and login need, and what reads is
// mapped to the domain records as the repository does.
#include "data/mapper/mappers.h"
#include "data/network/json_reader.h"
#include "data/response/responses.h"

#include <cstddef>
#include <cstdint>

namespace
{
template <typename Response> void readAndMap(QByteArrayView text)
{
    if (const auto answer = JsonReader::readAnswer<Response>(text)) {
        if constexpr (requires { toDomain(*answer); })
            (void)toDomain(*answer);
        else if constexpr (requires { toDomainList(answer->data); })
            (void)toDomainList(answer->data);
        else if (answer->data)
            (void)toDomain(*answer->data);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    readAndMap<ProductsResponse>(text);
    readAndMap<CategoriesResponse>(text);
    if (const auto categories = JsonReader::readAnswer<CategoriesResponse>(text))
        (void)toDomainList(categories->brands);
    readAndMap<PaymentMethodsResponse>(text);
    readAndMap<ClientsResponse>(text);
    readAndMap<OrdersResponse>(text);
    readAndMap<OrderDetailsResponse>(text);
    readAndMap<CreateOrderResponse>(text);
    if (const auto login = JsonReader::readAnswer<PosLoginResponse>(text)) {
        (void)toDomain(*login);
        (void)toDomainTenant(*login);
        (void)toDomainVats(*login);
    }
    (void)JsonReader::objectKeys(text, "errors");
    return 0;
}
