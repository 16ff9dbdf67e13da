// A sale through the real back office that goes away at the confirm and comes
// back: the cart waits for it, and confirming again makes one order.
#include "backoffice_process.h"
#include "presentation/home/viewModel/home_bloc.h"
#include "repository_stack.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <algorithm>

namespace
{
const PosLoginRequest demoCashier{QStringLiteral("cashier@alrayhan.example"),
                                  QStringLiteral("rayhan-demo-2026")};
constexpr int waitMs = 30000;

class AcceptingPrinter : public InvoicePrintService
{
public:
    QCoro::Task<PrintResult> printOrderReceipt(OrderReceiptData) override { co_return PrintResult{true, {}}; }
};

int orderCount(Repository& repository)
{
    const auto orders = QCoro::waitFor(repository.getOrders(1, 1, std::nullopt, std::nullopt));
    return orders && orders->pagination ? orders->pagination->total : -1;
}
} // namespace

class TestCheckoutOutage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failedCheckoutKeepsTheSaleForTheNextTry()
    {
        BackofficeProcess server;
        QVERIFY2(server.start(), qPrintable(BackofficeProcess::executable()));
        RepositoryStack stack(server.apiBase());
        QVERIFY(QCoro::waitFor(stack.repository->posLogin(demoCashier)).has_value());
        const auto repository = stack.repository;
        HomeBloc bloc(std::make_shared<GetProductsUsecase>(repository),
                      std::make_shared<GetCategoriesUsecase>(repository),
                      std::make_shared<GetPaymentMethodsUsecase>(repository),
                      std::make_shared<GetDefaultClientUsecase>(repository),
                      std::make_shared<CreateOrderUsecase>(repository), std::make_shared<AcceptingPrinter>(),
                      stack.prefs);
        const auto loaded = [&bloc] { return std::get_if<HomeLoaded>(&bloc.state()); };
        const auto failed = [&bloc] { return std::holds_alternative<HomeError>(bloc.state()); };

        bloc.add(LoadInitialData{1300});
        QTRY_VERIFY_WITH_TIMEOUT(loaded(), waitMs);
        QList<Product> stocked;
        std::ranges::copy_if(loaded()->allProducts, std::back_inserter(stocked),
                             [](const Product& p) { return p.stock >= 2; });
        QVERIFY(stocked.size() >= 2);
        QVERIFY(loaded()->paymentMethods.size() >= 2);
        QVERIFY(loaded()->defaultClient);
        bloc.add(AddToCart{stocked[0], 2});
        bloc.add(AddToCart{stocked[1], 1});
        bloc.add(ToggleDefaultCustomer{});
        bloc.add(SelectPaymentMethod{loaded()->paymentMethods[1].id});
        const HomeLoaded sale = *loaded();
        const int ordersBefore = orderCount(*repository);
        QVERIFY(ordersBefore >= 0);

        server.stop();
        bloc.add(Checkout{});
        QTRY_VERIFY_WITH_TIMEOUT(failed(), waitMs);
        bloc.add(LoadInitialData{1300}); // "Retry" while it is still away
        QTRY_VERIFY_WITH_TIMEOUT(failed(), waitMs);

        QVERIFY(server.restart());
        bloc.add(LoadInitialData{1300});
        QTRY_VERIFY_WITH_TIMEOUT(loaded(), waitMs);
        QCOMPARE(loaded()->cartItems, sale.cartItems);
        QVERIFY(loaded()->useDefaultCustomer);
        QCOMPARE(loaded()->selectedClient, sale.selectedClient);
        QCOMPARE(loaded()->selectedPaymentTypeId, sale.selectedPaymentTypeId);
        QCOMPARE(loaded()->cartTotal, sale.cartTotal);

        bloc.add(Checkout{});
        QTRY_VERIFY_WITH_TIMEOUT(loaded() && loaded()->checkoutSuccess, waitMs);
        QCOMPARE(orderCount(*repository), ordersBefore + 1);
    }
};

QTEST_GUILESS_MAIN(TestCheckoutOutage)
#include "test_checkout_outage.moc"
