#pragma once

#include "home_fakes.h"

#include "app/app_prefs.h"
#include "app/in_memory_secret_store.h"
#include "presentation/home/viewModel/home_bloc.h"
#include "state_recorder.h"

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The catalogue the sales tests sell from.
inline QList<Product> catalogue()
{
    return {
        {1, "ABC Juice", "J-1", 12.0, 3, 1, 10, 100, std::nullopt},
        {2, "Water", "x-abc-1", 5.0, 10, 1, std::nullopt, 200, std::nullopt},
        {3, "Bread", "ABC123", 10.0, 4, 2, 20, 100, std::nullopt},
        {4, "Milk", "M-4", 2.5, 5, 2, 21, 200, std::nullopt},
        {5, "Sold Out", "E-5", 3.0, 0, 2, std::nullopt, 100, std::nullopt},
    };
}

inline Product product(int id)
{
    for (const Product& p : catalogue()) {
        if (p.id == id)
            return p;
    }
    return {};
}

inline QList<Category> categories()
{
    return {{1, "Drinks", {{10, "Juice"}}}, {2, "Food", {{20, "Bakery"}, {21, "Dairy"}}}};
}
inline QList<Brand> brands()
{
    return {{100, "Almarai"}, {200, "Nova"}};
}
inline QList<PaymentMethod> paymentMethods()
{
    return {{1, "cash", "نقدي"}, {2, "card", "بطاقة"}};
}
inline Client walkInClient()
{
    return {7, "عميل نقدي", "0500000000", std::nullopt, std::nullopt, std::nullopt};
}
inline Client someClient()
{
    return {42, "Sara", "0555555555", 3, 120.5, std::nullopt};
}

inline CreateOrderResult createdOrder(const QString& number)
{
    CreateOrderResult order;
    order.orderNumber = number;
    order.invoiceNumber = "INV-" + number;
    order.date = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
    order.totalWithTax = 33.35;
    return order;
}

inline char* toString(const HomeLoaded& state)
{
    return qstrdup(qPrintable(homeStateText(state)));
}

// A HomeBloc over scripted use cases, a scripted printer and real settings in
// a temporary file. Every fake answers at once unless a test scripts otherwise.
struct HomeFixture {
    explicit HomeFixture(QList<VatOption> storedVat = {},
                         std::chrono::milliseconds printLimit = std::chrono::seconds(60))
    {
        settings = std::make_shared<QSettings>(dir.filePath("prefs.ini"), QSettings::IniFormat);
        prefs = std::make_shared<AppPrefs>(settings, std::make_shared<InMemorySecretStore>(), QString());
        if (!storedVat.isEmpty())
            QCoro::waitFor(prefs->saveVatOptions(storedVat));
        getCategories->script.answer(std::pair{categories(), brands()});
        getProducts->script.answer(catalogue());
        getPaymentMethods->script.answer(paymentMethods());
        getDefaultClient->script.answer(walkInClient());
        createOrder->script.answer(createdOrder("1001"));
        printer->script.answer(PrintResult{true, "تم"});
        bloc = std::make_unique<HomeBloc>(getProducts, getCategories, getPaymentMethods, getDefaultClient,
                                          createOrder, printer, prefs, printLimit);
    }

    // Loads the catalogue (answered at once) and forgets the calls and states so far.
    void load(double screenWidth = 1300)
    {
        bloc->add(LoadInitialData{screenWidth});
        calls.clear();
        getProducts->inputs.clear();
    }

    void add(const QList<HomeEvent>& events)
    {
        for (const HomeEvent& event : events)
            bloc->add(event);
    }

    const HomeLoaded& loaded() const
    {
        static const HomeLoaded none;
        const auto* state = std::get_if<HomeLoaded>(&bloc->state());
        return state ? *state : none;
    }
    bool isLoaded() const { return std::holds_alternative<HomeLoaded>(bloc->state()); }

    QTemporaryDir dir;
    std::shared_ptr<QSettings> settings;
    std::shared_ptr<AppPrefs> prefs;
    QStringList calls;
    std::shared_ptr<FakeGetProducts> getProducts = std::make_shared<FakeGetProducts>(calls, "products");
    std::shared_ptr<FakeGetCategories> getCategories =
        std::make_shared<FakeGetCategories>(calls, "categories");
    std::shared_ptr<FakeGetPaymentMethods> getPaymentMethods =
        std::make_shared<FakeGetPaymentMethods>(calls, "paymentMethods");
    std::shared_ptr<FakeGetDefaultClient> getDefaultClient =
        std::make_shared<FakeGetDefaultClient>(calls, "defaultClient");
    std::shared_ptr<FakeCreateOrder> createOrder = std::make_shared<FakeCreateOrder>(calls, "createOrder");
    std::shared_ptr<FakePrintService> printer = std::make_shared<FakePrintService>();
    std::unique_ptr<HomeBloc> bloc;
};

Q_DECLARE_METATYPE(QList<HomeEvent>)
