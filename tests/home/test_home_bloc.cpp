// Cart engine, catalogue loading, filters and the cashier's choices.
#include "home_fixture.h"

#include <QTest>

namespace
{
// unitPrice is what the line is charged at and basePrice is the price it started from; the two
// differ once a cashier has changed the price.
CartItem line(int productId, int quantity, double unitPrice, double basePrice)
{
    return {product(productId), quantity, unitPrice, basePrice};
}

// Builds the expected text from the fixture's own name and stock, so the rows stay right if the
// fixture products change.
QString stockWarning(int productId)
{
    const Product p = product(productId);
    return QStringLiteral("Insufficient stock for %1. Available: %2").arg(p.name).arg(p.stock);
}

// Keeps the order, so comparing ids also checks the order in which the products are shown.
QList<int> ids(const QList<Product>& products)
{
    QList<int> result;
    for (const Product& p : products)
        result.append(p.id);
    return result;
}

// 0 stands for "no filter": no fixture id is 0.
int orZero(std::optional<int> id)
{
    return id.value_or(0);
}
} // namespace

// A slot ending in _data supplies the rows for the slot of the same name. Tests build their own
// HomeFixture, so nothing carries over between rows. They read the state straight after add()
// without waiting; a reply that must come later is held by its script and released by hand.
class TestHomeBloc : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cart_data();
    void cart();
    void repeatedRefusalPublishesNothingNew();
    void resetWarningClearsOneShotFields();
    void eventsOutsideLoadedAreIgnored_data();
    void eventsOutsideLoadedAreIgnored();

    void loadFillsTheState();
    void loadCallsOneAfterAnother();
    void loadFailures_data();
    void loadFailures();
    void loadPicksStoredVat_data();
    void loadPicksStoredVat();
    void gridColumns_data();
    void gridColumns();
    void reloadDropsCartAndFilters();
    void filterWhileLoadingIsIgnored();

    void filters_data();
    void filters();
    void customerChoice_data();
    void customerChoice();
    void selectVat_data();
    void selectVat();

    void textForms();
};

// The events of a row run in order on a freshly loaded bloc. A null warning means none is
// expected, and the total has no column because it is always checked as subtotal plus tax.
void TestHomeBloc::cart_data()
{
    QTest::addColumn<QList<VatOption>>("storedVat");
    QTest::addColumn<QList<HomeEvent>>("events");
    QTest::addColumn<QList<CartItem>>("lines");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("tax");

    const QList<VatOption> vat15{{1, "VAT", 15.0, true}};
    const QList<VatOption> vat0{{1, "None", 0.0, true}};
    const HomeEvent addJuice = AddToCart{product(1), 1}; // stock 3, price 12

    // Three adds of the same product merge into one line: 3 x 12 = 36, and 15 % of that is 5.4.
    QTest::newRow("three adds fill the stock of 3") << vat15 << QList<HomeEvent>{addJuice, addJuice, addJuice}
                                                    << QList{line(1, 3, 12, 12)} << QString() << 36.0 << 5.4;
    // The refusal leaves the line at 3 and its totals untouched; only the warning is new.
    QTest::newRow("a fourth add is refused")
        << vat15 << QList<HomeEvent>{addJuice, addJuice, addJuice, addJuice} << QList{line(1, 3, 12, 12)}
        << stockWarning(1) << 36.0 << 5.4;
    // The quantity is not cut down to the 3 in stock: the whole add is dropped and the cart stays
    // empty.
    QTest::newRow("a quantity above the stock is refused outright")
        << vat15 << QList<HomeEvent>{AddToCart{product(1), 4}} << QList<CartItem>{} << stockWarning(1) << 0.0
        << 0.0;
    QTest::newRow("stock 0 is never added") << vat15 << QList<HomeEvent>{AddToCart{product(5), 1}}
                                            << QList<CartItem>{} << stockWarning(5) << 0.0 << 0.0;
    // The refused product 5 sets the warning first, so the null warning at the end proves that the
    // later add removed it.
    QTest::newRow("a successful add clears the warning")
        << vat15 << QList<HomeEvent>{AddToCart{product(5), 1}, AddToCart{product(2), 2}}
        << QList{line(2, 2, 5, 5)} << QString() << 10.0 << 1.5;
    // One juice is in the cart, so adding 3 would make 4 against a stock of 3 and is refused. The
    // remove then drops the single line, but the warning stays.
    QTest::newRow("a remove keeps the warning")
        << vat15 << QList<HomeEvent>{addJuice, AddToCart{product(1), 3}, RemoveFromCart{1}}
        << QList<CartItem>{} << stockWarning(1) << 0.0 << 0.0;
    // The second add of product 2 raises its existing line and does not move it to the end. 2 x 5
    // + 12 = 22, with 3.3 tax.
    QTest::newRow("lines keep the order they were made in")
        << vat15 << QList<HomeEvent>{AddToCart{product(2), 1}, addJuice, AddToCart{product(2), 1}}
        << QList{line(2, 2, 5, 5), line(1, 1, 12, 12)} << QString() << 22.0 << 3.3;
    // 2 x 12 + 5 = 29, and 15 % of 29 is 4.35. The next row repeats the cart at 0 % to show that
    // only the tax changes.
    QTest::newRow("12 x 2 and 5 x 1 at 15 %")
        << vat15 << QList<HomeEvent>{AddToCart{product(1), 2}, AddToCart{product(2), 1}}
        << QList{line(1, 2, 12, 12), line(2, 1, 5, 5)} << QString() << 29.0 << 4.35;
    QTest::newRow("12 x 2 and 5 x 1 at 0 %")
        << vat0 << QList<HomeEvent>{AddToCart{product(1), 2}, AddToCart{product(2), 1}}
        << QList{line(1, 2, 12, 12), line(2, 1, 5, 5)} << QString() << 29.0 << 0.0;
    QTest::newRow("remove from 2 leaves 1")
        << vat15 << QList<HomeEvent>{AddToCart{product(2), 2}, RemoveFromCart{2}} << QList{line(2, 1, 5, 5)}
        << QString() << 5.0 << 0.75;
    // The first remove goes from 2 to 1, the second drops the line, and the third has nothing to
    // act on and must raise no warning.
    QTest::newRow("remove from 1 drops the line, a third remove finds none")
        << vat15
        << QList<HomeEvent>{AddToCart{product(2), 2}, RemoveFromCart{2}, RemoveFromCart{2}, RemoveFromCart{2}}
        << QList<CartItem>{} << QString() << 0.0 << 0.0;
    // A price of 0 is allowed, while the next row shows that anything below it is not. The base
    // price stays at 5.
    QTest::newRow("update to a free item")
        << vat15 << QList<HomeEvent>{AddToCart{product(2), 1}, UpdateCartItem{2, 0.0, 4}}
        << QList{line(2, 4, 0, 5)} << QString() << 0.0 << 0.0;
    // The event is ignored as a whole: the quantity of 4 is valid by itself but is not applied
    // either.
    QTest::newRow("update with a negative price is ignored")
        << vat15 << QList<HomeEvent>{AddToCart{product(2), 1}, UpdateCartItem{2, -0.01, 4}}
        << QList{line(2, 1, 5, 5)} << QString() << 5.0 << 0.75;
    QTest::newRow("update to quantity 0 is ignored")
        << vat15 << QList<HomeEvent>{AddToCart{product(2), 1}, UpdateCartItem{2, 4.0, 0}}
        << QList{line(2, 1, 5, 5)} << QString() << 5.0 << 0.75;
    QTest::newRow("update of a product not in the cart is ignored")
        << vat15 << QList<HomeEvent>{AddToCart{product(2), 1}, UpdateCartItem{4, 1.0, 1}}
        << QList{line(2, 1, 5, 5)} << QString() << 5.0 << 0.75;
    // The new price of 10 is dropped together with the quantity, so the line still counts 12.
    QTest::newRow("update above the stock is refused")
        << vat15 << QList<HomeEvent>{addJuice, UpdateCartItem{1, 10.0, 4}} << QList{line(1, 1, 12, 12)}
        << stockWarning(1) << 12.0 << 1.8;
    // The refused product 5 sets a warning for the update to clear. Quantity 3 equals the stock
    // and is accepted: 3 x 10 = 30, tax 4.5, with the base price still 12.
    QTest::newRow("update changes price and quantity, keeps the base price and clears the warning")
        << vat15 << QList<HomeEvent>{addJuice, AddToCart{product(5), 1}, UpdateCartItem{1, 10.0, 3}}
        << QList{line(1, 3, 10, 12)} << QString() << 30.0 << 4.5;
    QTest::newRow("clear empties the cart")
        << vat15 << QList<HomeEvent>{addJuice, AddToCart{product(2), 2}, ClearCart{}} << QList<CartItem>{}
        << QString() << 0.0 << 0.0;
}

void TestHomeBloc::cart()
{
    QFETCH(QList<VatOption>, storedVat);
    QFETCH(QList<HomeEvent>, events);
    QFETCH(QList<CartItem>, lines);
    QFETCH(QString, warning);
    QFETCH(double, subtotal);
    QFETCH(double, tax);

    // The VAT options must be stored before the load, because the load is what picks the rate.
    HomeFixture f(storedVat);
    f.load();
    f.add(events);

    const HomeLoaded& s = f.loaded();
    QCOMPARE(s.cartItems, lines);
    QCOMPARE(s.warningMessage.value_or(QString()), warning);
    // QCOMPARE allows a tiny relative difference between doubles, so computed sums such as 4.35
    // need not match bit for bit.
    QCOMPARE(s.cartSubtotal, subtotal);
    QCOMPARE(s.cartTax, tax);
    QCOMPARE(s.cartTotal, subtotal + tax);
}

void TestHomeBloc::repeatedRefusalPublishesNothingNew()
{
    HomeFixture f;
    f.load();
    // Takes the whole stock of 3, so both adds below are refused.
    f.add({AddToCart{product(1), 3}});
    // Created after the setup, so it counts only the states published by the refusals.
    StateRecorder rec(*f.bloc);
    f.bloc->add(AddToCart{product(1), 1});
    QCOMPARE(rec.states().size(), 1u);
    // The second refusal leads to the same state as the first, warning included, and an equal
    // state is not published again.
    f.bloc->add(AddToCart{product(1), 1});
    QCOMPARE(rec.states().size(), 1u);
}

void TestHomeBloc::resetWarningClearsOneShotFields()
{
    HomeFixture f;
    // Swaps the fixture's printer reply for a held one. With an immediate reply the print would be
    // over before its status could be checked.
    f.printer->script.reset();
    f.printer->script.answer(PrintResult{true, "تم"}, true); // printing until released
    f.load();
    // The order sets all three fields at once: checkout needs a line and a customer, and the
    // refused add comes last because a successful add would clear its warning.
    f.add({AddToCart{product(2), 1}, ToggleDefaultCustomer{}, Checkout{}, AddToCart{product(5), 1}});
    QVERIFY(f.loaded().checkoutSuccess);
    QCOMPARE(f.loaded().printStatus, PrintStatus::printing);
    QVERIFY(f.loaded().warningMessage);

    f.bloc->add(ResetWarning{});
    QVERIFY(!f.loaded().checkoutSuccess);
    QCOMPARE(f.loaded().printStatus, PrintStatus::idle);
    QVERIFY(!f.loaded().warningMessage);
    // Lets the pending print finish before the fixture goes away.
    f.printer->script.release();
}

// LoadInitialData is not among the rows, since it is the event that leads to the loaded state.
void TestHomeBloc::eventsOutsideLoadedAreIgnored_data()
{
    QTest::addColumn<HomeEvent>("event");
    QTest::newRow("add") << HomeEvent(AddToCart{product(2), 1});
    QTest::newRow("remove") << HomeEvent(RemoveFromCart{2});
    QTest::newRow("update") << HomeEvent(UpdateCartItem{2, 1.0, 1});
    QTest::newRow("clear") << HomeEvent(ClearCart{});
    QTest::newRow("search") << HomeEvent(SearchProducts{"abc"});
    QTest::newRow("category") << HomeEvent(FilterByCategory{1});
    QTest::newRow("sub-category") << HomeEvent(FilterBySubCategory{10});
    QTest::newRow("brand") << HomeEvent(FilterByBrand{100});
    QTest::newRow("client") << HomeEvent(SelectClient{someClient()});
    QTest::newRow("walk-in") << HomeEvent(ToggleDefaultCustomer{});
    QTest::newRow("sidebar") << HomeEvent(ToggleSidebar{});
    QTest::newRow("payment") << HomeEvent(SelectPaymentMethod{2});
    QTest::newRow("vat") << HomeEvent(SelectVat{1});
    QTest::newRow("checkout") << HomeEvent(Checkout{});
    QTest::newRow("print") << HomeEvent(PrintReceipt{createdOrder("9")});
    QTest::newRow("reset") << HomeEvent(ResetWarning{});
    QTest::newRow("scan") << HomeEvent(ScanBarcode{"unknown"});
}

void TestHomeBloc::eventsOutsideLoadedAreIgnored()
{
    QFETCH(HomeEvent, event);
    // The first pass uses a bloc that was never loaded, the second one whose load has failed and
    // left it in the error state.
    for (const bool failedLoad : {false, true}) {
        HomeFixture f;
        if (failedLoad) {
            f.getProducts->script.reset();
            f.getProducts->script.answer(std::unexpected(Failture{-1, "noInternetConnection"}));
            f.load();
            QCOMPARE(f.bloc->state(), HomeState(HomeError{"noInternetConnection"}));
        }
        StateRecorder rec(*f.bloc);
        f.bloc->add(event);
        // Ignored means no new state, no use case called and nothing printed, so an event cannot
        // have a side effect while the state looks unchanged.
        QVERIFY(rec.states().empty());
        QVERIFY(f.calls.isEmpty());
        QVERIFY(f.printer->printed.isEmpty());
    }
}

void TestHomeBloc::loadFillsTheState()
{
    // The selected option is the second one, so taking the first by mistake would show up in both
    // the id and the rate.
    const QList<VatOption> stored{{1, "None", 0.0, false}, {2, "VAT", 15.0, true}};
    HomeFixture f(stored);
    StateRecorder rec(*f.bloc);
    f.bloc->add(LoadInitialData{1300});

    // Fields not set here keep their defaults, so the full comparison also checks that a load
    // leaves the cart, the filters and the warning at their defaults.
    HomeLoaded expected;
    expected.categories = categories();
    expected.brands = brands();
    expected.allProducts = catalogue();
    expected.products = catalogue();
    expected.paymentMethods = paymentMethods();
    expected.defaultClient = walkInClient();
    // Width 1300 gives 4 columns while the sidebar is collapsed, which is how a load leaves it.
    expected.gridColumnCount = 4;
    expected.vatPercentage = 15.0;
    expected.vatOptions = stored;
    expected.selectedVatId = 2;
    // Exactly two states: loading and then loaded, with no partly filled state published between
    // them.
    QCOMPARE(rec.states().size(), 2u);
    QCOMPARE(rec.states().front(), HomeState(HomeLoading{}));
    QCOMPARE(f.loaded(), expected);

    QCOMPARE(f.getCategories->inputs, (QList<GetCategoriesInput>{{1, 100}}));
    QCOMPARE(f.getProducts->inputs, (QList<GetProductsInput>{{1, 50, std::nullopt}}));
}

void TestHomeBloc::loadCallsOneAfterAnother()
{
    // Both replies are held so that the test can stop between the calls; with immediate replies
    // the order would show but not the waiting.
    HomeFixture f;
    f.getCategories->script.reset();
    f.getCategories->script.answer(std::pair{categories(), brands()}, true);
    f.getProducts->script.reset();
    f.getProducts->script.answer(catalogue(), true);

    f.bloc->add(LoadInitialData{1300});
    QCOMPARE(f.calls, QStringList{"categories"});
    f.getCategories->script.release();
    QCOMPARE(f.calls, (QStringList{"categories", "products"}));
    // The categories have arrived by now, but nothing is published until the whole load is done.
    QCOMPARE(f.bloc->state(), HomeState(HomeLoading{}));
    f.getProducts->script.release();
    // The last two replies are not held, so releasing the products runs the load to its end.
    QCOMPARE(f.calls, (QStringList{"categories", "products", "paymentMethods", "defaultClient"}));
    QVERIFY(f.isLoaded());
}

void TestHomeBloc::loadFailures_data()
{
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<QString>("error"); // empty: loads

    QTest::newRow("categories") << QStringList{"categories"} << "categories down";
    QTest::newRow("products") << QStringList{"products"} << "products down";
    QTest::newRow("payment methods") << QStringList{"paymentMethods"} << "paymentMethods down";
    // The names are listed against the order of the calls on purpose: the error reported is that
    // of the earliest failing call, not the first name in the row.
    QTest::newRow("categories before products") << QStringList{"products", "categories"} << "categories down";
    QTest::newRow("products before payment methods")
        << QStringList{"paymentMethods", "products"} << "products down";
    QTest::newRow("walk-in customer is not needed") << QStringList{"defaultClient"} << QString();
}

void TestHomeBloc::loadFailures()
{
    QFETCH(QStringList, failing);
    QFETCH(QString, error);

    HomeFixture f;
    // Puts the name of the call in the message, so a row can tell which of several failures was
    // reported.
    const auto failure = [](const QString& name) { return std::unexpected(Failture{500, name + " down"}); };
    if (failing.contains("categories")) {
        f.getCategories->script.reset();
        f.getCategories->script.answer(failure("categories"));
    }
    if (failing.contains("products")) {
        f.getProducts->script.reset();
        f.getProducts->script.answer(failure("products"));
    }
    if (failing.contains("paymentMethods")) {
        f.getPaymentMethods->script.reset();
        f.getPaymentMethods->script.answer(failure("paymentMethods"));
    }
    if (failing.contains("defaultClient")) {
        f.getDefaultClient->script.reset();
        f.getDefaultClient->script.answer(failure("defaultClient"));
    }
    f.bloc->add(LoadInitialData{1300});

    // All four calls are made even when the first one fails; the results are judged afterwards.
    // Stopping at the first failure would break this line.
    QCOMPARE(f.calls, (QStringList{"categories", "products", "paymentMethods", "defaultClient"}));
    if (error.isEmpty()) {
        QVERIFY(f.isLoaded());
        QCOMPARE(f.loaded().defaultClient, std::nullopt);
        // Without a walk-in customer the toggle must leave nobody selected.
        f.bloc->add(ToggleDefaultCustomer{});
        QCOMPARE(f.loaded().selectedClient, std::nullopt);
    } else {
        QCOMPARE(f.bloc->state(), HomeState(HomeError{error}));
    }
}

// An id of -1 means that there was no option to choose from.
void TestHomeBloc::loadPicksStoredVat_data()
{
    QTest::addColumn<QList<VatOption>>("stored");
    QTest::addColumn<int>("selectedVatId");
    QTest::addColumn<double>("vatPercentage");

    QTest::newRow("the selected option")
        << QList<VatOption>{{1, "None", 0.0, false}, {2, "VAT", 15.0, true}} << 2 << 15.0;
    // With no flag set, the first option in the list is used: id 1 at 0 %.
    QTest::newRow("none selected: the first")
        << QList<VatOption>{{1, "None", 0.0, false}, {2, "VAT", 15.0, false}} << 1 << 0.0;
    // List order decides, not the id or the rate: id 3 stands before id 2, so 5 % wins over 15 %.
    QTest::newRow("several selected: the first of them")
        << QList<VatOption>{{1, "None", 0.0, false}, {3, "Low", 5.0, true}, {2, "VAT", 15.0, true}} << 3
        << 5.0;
    // The id is kept as the choice, but the option's 15 % is not applied.
    QTest::newRow("id 0 applies no VAT") << QList<VatOption>{{0, "VAT", 15.0, true}} << 0 << 0.0;
    QTest::newRow("nothing stored") << QList<VatOption>{} << -1 << 0.0;
}

void TestHomeBloc::loadPicksStoredVat()
{
    QFETCH(QList<VatOption>, stored);
    QFETCH(int, selectedVatId);
    QFETCH(double, vatPercentage);

    HomeFixture f(stored);
    f.load();
    // The stored list is passed on as it is. When no option is flagged, the first one becomes the
    // selected id while its own flag stays false.
    QCOMPARE(f.loaded().vatOptions, stored);
    QCOMPARE(f.loaded().selectedVatId, selectedVatId);
    QCOMPARE(f.loaded().vatPercentage, vatPercentage);
}

// "hidden" and "shown" refer to the sidebar. The limits are inclusive: 1200 still gets 3 columns
// and 1400 still gets 4, while 1401 already gets 6. At that width an open sidebar costs no column.
void TestHomeBloc::gridColumns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<int>("shown");

    QTest::newRow("1024") << 1024.0 << 3 << 2;
    QTest::newRow("1200") << 1200.0 << 3 << 2;
    QTest::newRow("1300") << 1300.0 << 4 << 3;
    QTest::newRow("1400") << 1400.0 << 4 << 3;
    QTest::newRow("1401") << 1401.0 << 6 << 6;
    QTest::newRow("1920") << 1920.0 << 6 << 6;
}

void TestHomeBloc::gridColumns()
{
    QFETCH(double, width);
    QFETCH(int, hidden);
    QFETCH(int, shown);

    HomeFixture f;
    f.load(width);
    // A load starts with the sidebar collapsed, so the hidden count comes first.
    QVERIFY(f.loaded().isSidebarCollapsed);
    QCOMPARE(f.loaded().gridColumnCount, hidden);
    f.bloc->add(ToggleSidebar{});
    QVERIFY(!f.loaded().isSidebarCollapsed);
    QCOMPARE(f.loaded().gridColumnCount, shown);
    // Toggling back gives the first count again without a new load, so the bloc has to keep the
    // width it was loaded with.
    f.bloc->add(ToggleSidebar{});
    QCOMPARE(f.loaded().gridColumnCount, hidden);
}

void TestHomeBloc::reloadDropsCartAndFilters()
{
    HomeFixture f;
    f.load();
    // Moves each of these fields away from its value after a load, so that a field the reload
    // failed to reset would show below.
    f.add({AddToCart{product(2), 1}, FilterByCategory{1}, SelectClient{someClient()}, ToggleSidebar{},
           SelectPaymentMethod{2}});
    StateRecorder rec(*f.bloc);
    f.bloc->add(LoadInitialData{1300});
    QCOMPARE(rec.states().front(), HomeState(HomeLoading{}));
    const HomeLoaded& s = f.loaded();
    QVERIFY(s.cartItems.isEmpty());
    QCOMPARE(s.selectedCategoryId, std::nullopt);
    QCOMPARE(s.selectedClient, std::nullopt);
    QVERIFY(s.isSidebarCollapsed);
    // Back to payment type 1, the one a load selects, after 2 had been chosen.
    QCOMPARE(s.selectedPaymentTypeId, 1);
}

void TestHomeBloc::filterWhileLoadingIsIgnored()
{
    HomeFixture f;
    f.getDefaultClient->script.reset();
    // The walk-in customer is the last of the four calls, so holding it stops the load when
    // everything else has arrived but the state is still loading.
    f.getDefaultClient->script.answer(walkInClient(), true);
    f.bloc->add(LoadInitialData{1300});
    f.bloc->add(FilterByCategory{1});
    f.getDefaultClient->script.release();
    // The filter is dropped, not kept for later: once loaded, no category is chosen and the full
    // catalogue shows.
    QCOMPARE(f.loaded().selectedCategoryId, std::nullopt);
    QCOMPARE(f.loaded().products, catalogue());
}

// The shown products are listed by id in catalogue order. Where several filters are set, a product
// has to pass them all.
void TestHomeBloc::filters_data()
{
    QTest::addColumn<QList<HomeEvent>>("events");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QString>("search"); // null: none
    QTest::addColumn<int>("category");   // 0: none
    QTest::addColumn<int>("subCategory");
    QTest::addColumn<int>("brand");

    const QList<int> all{1, 2, 3, 4, 5};
    QTest::newRow("search matches name or SKU, ignoring case")
        << QList<HomeEvent>{SearchProducts{"abc"}} << QList{1, 2, 3} << "abc" << 0 << 0 << 0;
    QTest::newRow("search text in capitals")
        << QList<HomeEvent>{SearchProducts{"ABC"}} << QList{1, 2, 3} << "ABC" << 0 << 0 << 0;
    // The leading space is part of the search, and since no product has " abc" in its name or SKU,
    // nothing is left.
    QTest::newRow("search is not trimmed")
        << QList<HomeEvent>{SearchProducts{" abc"}} << QList<int>{} << " abc" << 0 << 0 << 0;
    // An empty text counts as no search, so the stored query must be absent and not an empty
    // string.
    QTest::newRow("empty search shows everything and stores none")
        << QList<HomeEvent>{SearchProducts{"abc"}, SearchProducts{""}} << all << QString() << 0 << 0 << 0;
    QTest::newRow("category") << QList<HomeEvent>{FilterByCategory{1}} << QList{1, 2} << QString() << 1 << 0
                              << 0;
    // Tapping the chosen category again also resets the sub-category and the brand, not just the
    // category.
    QTest::newRow("the chosen category tapped again clears every filter")
        << QList<HomeEvent>{FilterByCategory{1}, FilterBySubCategory{10}, FilterByBrand{100},
                            FilterByCategory{1}}
        << all << QString() << 0 << 0 << 0;
    QTest::newRow("another category drops sub-category and brand")
        << QList<HomeEvent>{FilterByCategory{1}, FilterBySubCategory{10}, FilterByBrand{100},
                            FilterByCategory{2}}
        << QList{3, 4, 5} << QString() << 2 << 0 << 0;
    // The search alone gives 1, 2 and 3, and category 2 alone gives 3, 4 and 5, so only 3 passes
    // both.
    QTest::newRow("a category keeps the search")
        << QList<HomeEvent>{SearchProducts{"abc"}, FilterByCategory{2}} << QList{3} << "abc" << 2 << 0 << 0;
    QTest::newRow("products without a sub-category drop out")
        << QList<HomeEvent>{FilterByCategory{1}, FilterBySubCategory{10}} << QList{1} << QString() << 1 << 10
        << 0;
    // Unlike the category and the brand, a sub-category is not switched off by a second tap.
    QTest::newRow("the chosen sub-category tapped again stays")
        << QList<HomeEvent>{FilterBySubCategory{20}, FilterBySubCategory{20}} << QList{3} << QString() << 0
        << 20 << 0;
    // Category 2 holds 3, 4 and 5, and brand 100 takes out 4.
    QTest::newRow("brand within a category") << QList<HomeEvent>{FilterByCategory{2}, FilterByBrand{100}}
                                             << QList{3, 5} << QString() << 2 << 0 << 100;
    QTest::newRow("the chosen brand tapped again clears it")
        << QList<HomeEvent>{FilterByBrand{100}, FilterByBrand{100}} << all << QString() << 0 << 0 << 0;
    QTest::newRow("search within brand and sub-category")
        << QList<HomeEvent>{FilterByBrand{100}, FilterBySubCategory{20}, SearchProducts{"bread"}} << QList{3}
        << "bread" << 0 << 20 << 100;
}

void TestHomeBloc::filters()
{
    QFETCH(QList<HomeEvent>, events);
    QFETCH(QList<int>, shown);
    QFETCH(QString, search);
    QFETCH(int, category);
    QFETCH(int, subCategory);
    QFETCH(int, brand);

    HomeFixture f;
    f.load();
    // Added before the filters run, so the cart has a line that a filter could wrongly remove.
    f.add({AddToCart{product(2), 1}});
    f.add(events);

    const HomeLoaded& s = f.loaded();
    QCOMPARE(ids(s.products), shown);
    // Tells a null text from an empty one: null stands for no stored query, so it is turned into
    // nullopt for the comparison.
    QCOMPARE(s.searchQuery, search.isNull() ? std::nullopt : std::optional(search));
    QCOMPARE(orZero(s.selectedCategoryId), category);
    QCOMPARE(orZero(s.selectedSubCategoryId), subCategory);
    QCOMPARE(orZero(s.selectedBrandId), brand);
    // The full list must survive filtering, because it is what a cleared filter goes back to.
    QCOMPARE(s.allProducts, catalogue());
    QCOMPARE(s.cartItems.size(), 1); // filters leave the cart alone
}

// 42 is the id of the fixture's ordinary customer and 7 that of the walk-in customer.
void TestHomeBloc::customerChoice_data()
{
    QTest::addColumn<QList<HomeEvent>>("events");
    QTest::addColumn<int>("selectedClientId"); // 0: none
    QTest::addColumn<bool>("useDefaultCustomer");

    QTest::newRow("a chosen customer") << QList<HomeEvent>{SelectClient{someClient()}} << 42 << false;
    QTest::newRow("choice cleared") << QList<HomeEvent>{SelectClient{someClient()},
                                                        SelectClient{std::nullopt}}
                                    << 0 << false;
    QTest::newRow("walk-in on") << QList<HomeEvent>{SelectClient{someClient()}, ToggleDefaultCustomer{}} << 7
                                << true;
    // Switching walk-in on replaces the chosen customer for good: switching it off leaves nobody
    // selected and does not bring 42 back.
    QTest::newRow("walk-in on and off drops the earlier choice")
        << QList<HomeEvent>{SelectClient{someClient()}, ToggleDefaultCustomer{}, ToggleDefaultCustomer{}} << 0
        << false;
    // Choosing a customer does not switch the walk-in flag off, so the flag can be true while the
    // selected customer is 42.
    QTest::newRow("a customer chosen with walk-in on")
        << QList<HomeEvent>{ToggleDefaultCustomer{}, SelectClient{someClient()}} << 42 << true;
}

void TestHomeBloc::customerChoice()
{
    QFETCH(QList<HomeEvent>, events);
    QFETCH(int, selectedClientId);
    QFETCH(bool, useDefaultCustomer);

    HomeFixture f;
    f.load();
    f.add(events);
    QCOMPARE(f.loaded().selectedClient ? f.loaded().selectedClient->id : 0, selectedClientId);
    QCOMPARE(f.loaded().useDefaultCustomer, useDefaultCustomer);
}

// The flags follow the order of the three options that the test stores, with ids 1, 2 and 3.
void TestHomeBloc::selectVat_data()
{
    QTest::addColumn<int>("vatId");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QList<bool>>("selected");

    QTest::newRow("15 %") << 2 << 15.0 << QList{false, true, false};
    QTest::newRow("back to 0 %") << 1 << 0.0 << QList{true, false, false};
    // An unknown id is still recorded as the selected one, but the rate falls to 0 and no option
    // stays flagged.
    QTest::newRow("an id not offered") << 9 << 0.0 << QList{false, false, false};
}

void TestHomeBloc::selectVat()
{
    QFETCH(int, vatId);
    QFETCH(double, rate);
    QFETCH(QList<bool>, selected);

    HomeFixture f({{1, "None", 0.0, false}, {2, "VAT", 15.0, true}, {3, "Low", 5.0, false}});
    f.load();
    // The cart is filled before the VAT changes, so the tax and the total have to be worked out
    // again without a cart event. At 15 % that is 4.35 on 29, or 33.35 in total.
    f.add({AddToCart{product(1), 2}, AddToCart{product(2), 1}}); // subtotal 29
    f.bloc->add(SelectVat{vatId});

    const HomeLoaded& s = f.loaded();
    QCOMPARE(s.selectedVatId, vatId);
    QCOMPARE(s.vatPercentage, rate);
    QCOMPARE(s.cartSubtotal, 29.0);
    QCOMPARE(s.cartTax, rate / 100 * 29.0);
    QCOMPARE(s.cartTotal, 29.0 + rate / 100 * 29.0);
    QList<bool> flags;
    for (const VatOption& o : s.vatOptions)
        flags.append(o.isSelected);
    QCOMPARE(flags, selected);
    // Stored, so that the next load starts from this choice.
    QCOMPARE(f.prefs->getVatOptions(), s.vatOptions);
}

void TestHomeBloc::textForms()
{
    QCOMPARE(homeStateText(HomeError{"Cart is empty"}), "HomeState.error(message: Cart is empty)");
    QCOMPARE(homeStateText(HomeLoading{}), "HomeState.loading()");
    // Only the beginning is compared, because the text goes on through the remaining fields.
    QVERIFY(homeStateText(HomeLoaded{}).startsWith("HomeState.loaded(categories: [], brands: []"));
    const QString add = homeEventText(AddToCart{product(2), 2});
    // The product's own text stands between the two ends and is left open. QVERIFY2 prints the
    // whole string on failure, since a plain check would only say false.
    QVERIFY2(add.startsWith("HomeEvent.addToCart(product: ") && add.endsWith(", quantity: 2)"),
             qPrintable(add));
    QCOMPARE(homeEventText(Checkout{}), "HomeEvent.checkout()");
}

// No widget is used here, so the tests run without a GUI application and need no display.
QTEST_GUILESS_MAIN(TestHomeBloc)
#include "test_home_bloc.moc"
