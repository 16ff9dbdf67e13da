#include "app/di.h"
#include "app/in_memory_secret_store.h"
#include "app/platform_store.h"
#include "app/service_registry.h"
#include "app_modules_reset.h"
#include "data/print/pdf_download_service_impl.h"
#include "fake_usecase.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/orders/viewModel/orders_cubit.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

namespace
{

using FakeGetClients = FakeUsecase<GetClientsUsecase, GetClientsInput, ClientListResult>;
using FakeCreateClient = FakeUsecase<CreateClientUsecase, CreateClientInput, Client>;
using FakeGetOrders = FakeUsecase<GetOrdersUsecase, GetOrdersInput, OrderListResult>;
using FakeGetOrderById = FakeUsecase<GetOrderByIdUsecase, QString, OrderDetails>;

class NoPrinting : public InvoicePrintService
{
public:
    QCoro::Task<PrintResult> printOrderReceipt(OrderReceiptData) override { co_return PrintResult{}; }
};

class NoDownload : public PdfDownloadService
{
public:
    QCoro::Task<PdfDownloadResult> downloadOrderPdf(QString) override
    {
        co_return std::unexpected(PdfDownloadError{"offline"});
    }
};

} // namespace

class TestHistoryModules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { ServiceRegistry::instance().reset(); }
    void cleanup() { resetAppModules(); }

    // Each opening of a screen registers (once) and resolves a new holder
    // built from the registered use cases.
    void clientsScreenOpenedTwice()
    {
        auto& registry = ServiceRegistry::instance();
        auto getClients = std::make_shared<FakeGetClients>();
        getClients->answer = [](const auto&) { return Result<ClientListResult>(ClientListResult{}); };
        registry.registerLazySingleton<GetClientsUsecase>([getClients] { return getClients; });
        registry.registerLazySingleton<CreateClientUsecase>(
            [] { return std::make_shared<FakeCreateClient>(); });

        getClientsModules();
        const auto first = registry.get<ClientsCubit>();
        getClientsModules();
        const auto second = registry.get<ClientsCubit>();

        QVERIFY(first && second && first != second);
        QCoro::waitFor(second->loadClients());
        QCOMPARE(getClients->inputs.size(), 1);
    }

    void ordersScreenOpenedTwice()
    {
        auto& registry = ServiceRegistry::instance();
        auto getOrders = std::make_shared<FakeGetOrders>();
        getOrders->answer = [](const auto&) { return Result<OrderListResult>(OrderListResult{}); };
        registry.registerLazySingleton<GetOrdersUsecase>([getOrders] { return getOrders; });
        registry.registerLazySingleton<GetOrderByIdUsecase>(
            [] { return std::make_shared<FakeGetOrderById>(); });
        registry.registerLazySingleton<InvoicePrintService>([] { return std::make_shared<NoPrinting>(); });
        registry.registerLazySingleton<PdfDownloadService>([] { return std::make_shared<NoDownload>(); });

        getOrdersModules();
        const auto first = registry.get<OrdersCubit>();
        getOrdersModules();
        const auto second = registry.get<OrdersCubit>();

        QVERIFY(first && second && first != second);
        QCoro::waitFor(second->loadOrders());
        QCOMPARE(getOrders->inputs.size(), 1);
    }

    // In the running program every service of the orders screen comes from
    // the registry build, the invoice download over the shared HTTP client.
    void ordersScreenResolvesAfterAppModules()
    {
        QTemporaryDir dir;
        usePlatformStore(PlatformStore{
            std::make_shared<QSettings>(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat),
            std::make_shared<InMemorySecretStore>()});
        QCoro::waitFor(getAppModules());
        auto& registry = ServiceRegistry::instance();

        QVERIFY(std::dynamic_pointer_cast<PdfDownloadServiceImpl>(registry.get<PdfDownloadService>()));
        getOrdersModules();
        QVERIFY(registry.get<OrdersCubit>());
    }

    // An existing registration (a test double, say) is left in place.
    void existingRegistrationIsKept()
    {
        auto& registry = ServiceRegistry::instance();
        const auto mine = std::make_shared<ClientsCubit>(nullptr, nullptr);
        registry.registerFactory<ClientsCubit>([mine] { return mine; });
        getClientsModules();
        QCOMPARE(registry.get<ClientsCubit>(), mine);
    }
};

QTEST_GUILESS_MAIN(TestHistoryModules)
#include "test_history_modules.moc"
