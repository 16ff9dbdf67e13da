// Checkout with its price rebase, the receipt print after it, barcode lookups,
// and what happens when the bloc goes away while one of them waits.
#include "home_fixture.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;

namespace
{
const QString printTimedOut = QStringLiteral("انتهت مهلة الطباعة — تأكد من توصيل الطابعة");

Result<CreateOrderResult> refused(int code, const QString& message)
{
    return std::unexpected(Failture{code, message});
}

Product withPrice(int id, double price)
{
    Product p = product(id);
    p.price = price;
    return p;
}

QList<double> basePrices(const CreateOrderInput& input)
{
    QList<double> prices;
    for (const OrderItemRequest& item : input.items)
        prices.append(item.basePrice);
    return prices;
}
} // namespace

class TestHomeCheckout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusedBeforeSending_data();
    void refusedBeforeSending();
    void sendsTheCartAndEmptiesIt_data();
    void sendsTheCartAndEmptiesIt();
    void walkInWithoutDefaultClientFailsUnexpectedly();
    void orderRefused();
    void reloadAfterAnErrorResumesTheSale_data();
    void reloadAfterAnErrorResumesTheSale();
    void successReplacesWhatHappenedMeanwhile();
    void rebase_data();
    void rebase();

    void printOutcome_data();
    void printOutcome();
    void secondReceiptDuringPrintIsSkipped();
    void printTimeOut();
    void raisingPrintClearsTheGuard();

    void scanBarcode_data();
    void scanBarcode();
    void overlappingLookups();

    void waitingHandlersOutliveTheBloc_data();
    void waitingHandlersOutliveTheBloc();
};

void TestHomeCheckout::refusedBeforeSending_data()
{
    QTest::addColumn<QList<HomeEvent>>("events");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty cart") << QList<HomeEvent>{SelectClient{someClient()}} << "Cart is empty";
    QTest::newRow("no customer") << QList<HomeEvent>{AddToCart{product(2), 1}} << "Please select a client";
}

void TestHomeCheckout::refusedBeforeSending()
{
    QFETCH(QList<HomeEvent>, events);
    QFETCH(QString, error);

    HomeFixture f;
    f.load();
    f.add(events);
    StateRecorder rec(*f.bloc);
    f.bloc->add(Checkout{});
    QCOMPARE(rec.states(), (std::vector<HomeState>{HomeError{error}}));
    QVERIFY(f.createOrder->inputs.isEmpty());
}

void TestHomeCheckout::sendsTheCartAndEmptiesIt_data()
{
    QTest::addColumn<bool>("walkIn");
    QTest::newRow("chosen customer") << false;
    QTest::newRow("walk-in customer") << true;
}

void TestHomeCheckout::sendsTheCartAndEmptiesIt()
{
    QFETCH(bool, walkIn);

    HomeFixture f({{1, "None", 0.0, false}, {2, "VAT", 15.0, true}});
    f.load();
    f.add({AddToCart{product(1), 2}, AddToCart{product(2), 1}, UpdateCartItem{2, 4.0, 1},
           SelectPaymentMethod{2}, FilterByCategory{1}});
    f.bloc->add(walkIn ? HomeEvent(ToggleDefaultCustomer{}) : HomeEvent(SelectClient{someClient()}));
    const HomeLoaded before = f.loaded();
    StateRecorder rec(*f.bloc);
    f.bloc->add(Checkout{});

    CreateOrderInput expectedInput;
    expectedInput.clientId = walkIn ? 7 : 42;
    expectedInput.items = {{1, 2, 12.0, 12.0, 0.0, 0.0}, {2, 1, 4.0, 5.0, 0.0, 0.0}};
    expectedInput.payments = {{2, 28.0 + 0.15 * 28.0}};
    expectedInput.tax = 15.0;
    QCOMPARE(f.createOrder->inputs, QList{expectedInput});

    HomeLoaded checkingOut = before;
    checkingOut.isCheckingOut = true;
    HomeLoaded done = before;
    done.cartItems.clear();
    done.cartTotal = done.cartSubtotal = done.cartTax = 0.0;
    done.checkoutSuccess = true;
    done.printStatus = PrintStatus::printing;
    done.selectedClient = walkIn ? std::optional(walkInClient()) : std::nullopt;
    HomeLoaded printed = done;
    printed.printStatus = PrintStatus::success;
    QCOMPARE(rec.states(), (std::vector<HomeState>{checkingOut, done, printed}));
    QCOMPARE(f.printer->printed, QList{toReceiptData(createdOrder("1001"))});
    QCOMPARE(f.loaded().selectedCategoryId, 1); // filters survive the order
}

void TestHomeCheckout::walkInWithoutDefaultClientFailsUnexpectedly()
{
    HomeFixture f;
    f.getDefaultClient->script.reset();
    f.getDefaultClient->script.answer(std::unexpected(Failture{500, "no walk-in"}));
    f.load();
    f.add({AddToCart{product(2), 1}, ToggleDefaultCustomer{}});
    StateRecorder rec(*f.bloc);
    f.bloc->add(Checkout{});

    QCOMPARE(rec.states().size(), std::size_t{3});
    QVERIFY(std::get<HomeLoaded>(rec.states()[0]).isCheckingOut);
    QVERIFY(!std::get<HomeLoaded>(rec.states()[1]).isCheckingOut);
    const QString error = std::get<HomeError>(rec.states()[2]).message;
    QVERIFY2(error.startsWith("Unexpected error: ") && error.size() > 18, qPrintable(error));
    QVERIFY(f.createOrder->inputs.isEmpty());
}

void TestHomeCheckout::orderRefused()
{
    HomeFixture f;
    f.createOrder->script.reset();
    f.createOrder->script.answer(refused(401, "Token expired"));
    f.load();
    f.add({AddToCart{product(2), 1}, SelectClient{someClient()}});
    const HomeLoaded before = f.loaded();
    StateRecorder rec(*f.bloc);
    f.bloc->add(Checkout{});

    HomeLoaded checkingOut = before;
    checkingOut.isCheckingOut = true;
    QCOMPARE(rec.states(), (std::vector<HomeState>{checkingOut, before, HomeError{"Token expired"}}));
    QCOMPARE(f.getProducts->inputs.size(), 0); // only a 422 refreshes the catalogue
    QVERIFY(f.printer->printed.isEmpty());
}

void TestHomeCheckout::reloadAfterAnErrorResumesTheSale_data()
{
    QTest::addColumn<bool>("walkIn");
    QTest::newRow("chosen customer") << false;
    QTest::newRow("walk-in customer") << true;
}

// The back office is unreachable at confirm and at the first reload; the
// second reload finds it again, and confirming sends the same cart once.
void TestHomeCheckout::reloadAfterAnErrorResumesTheSale()
{
    QFETCH(bool, walkIn);
    const QList<VatOption> vat{
        {1, "Zero", 0.0, false}, {2, "Standard", 15.0, false}, {3, "Reduced", 5.0, true}};
    HomeFixture f(vat);
    const Failture unreachable{-6, "connectionError"};
    f.createOrder->script.reset();
    f.createOrder->script.answer(std::unexpected(unreachable));
    f.createOrder->script.answer(createdOrder("1002"));
    f.load();
    f.add({AddToCart{product(1), 2}, AddToCart{product(4), 1}, UpdateCartItem{4, 2.0, 1},
           SelectPaymentMethod{2}, SelectVat{2}});
    f.add({walkIn ? HomeEvent(ToggleDefaultCustomer{}) : HomeEvent(SelectClient{someClient()})});
    const HomeLoaded sale = f.loaded();
    QCOMPARE(sale.vatPercentage, 15.0);

    f.bloc->add(Checkout{});
    QCOMPARE(f.bloc->state(), HomeState(HomeError{"connectionError"}));
    f.getCategories->script.reset();
    f.getCategories->script.answer(std::unexpected(unreachable));
    f.getCategories->script.answer(std::pair{categories(), brands()});
    f.bloc->add(LoadInitialData{1300});
    QCOMPARE(f.bloc->state(), HomeState(HomeError{"connectionError"}));
    f.bloc->add(LoadInitialData{1300});

    QVERIFY(f.isLoaded());
    const HomeLoaded resumed = f.loaded();
    QCOMPARE(resumed.cartItems, sale.cartItems);
    QCOMPARE(resumed.selectedClient, sale.selectedClient);
    QCOMPARE(resumed.useDefaultCustomer, walkIn);
    QCOMPARE(resumed.selectedPaymentTypeId, 2);
    QCOMPARE(resumed.selectedVatId, 2);
    QCOMPARE(resumed.vatPercentage, 15.0);
    QCOMPARE(resumed.cartSubtotal, sale.cartSubtotal);
    QCOMPARE(resumed.cartTotal, sale.cartTotal);

    f.bloc->add(Checkout{});
    QCOMPARE(f.createOrder->inputs.size(), 2);
    QCOMPARE(f.createOrder->inputs[1], f.createOrder->inputs[0]);
    QVERIFY(f.loaded().checkoutSuccess);
    QVERIFY(f.loaded().cartItems.isEmpty());

    // A reload after the sale went through starts with an empty cart.
    f.bloc->add(LoadInitialData{1300});
    QVERIFY(f.loaded().cartItems.isEmpty());
}

void TestHomeCheckout::successReplacesWhatHappenedMeanwhile()
{
    HomeFixture f;
    f.createOrder->script.reset();
    f.createOrder->script.answer(createdOrder("1001"), true);
    f.load();
    f.add({AddToCart{product(2), 1}, SelectClient{someClient()}, Checkout{}});
    HomeLoaded sent = f.loaded();
    QVERIFY(sent.isCheckingOut);

    f.add({AddToCart{product(4), 1}, SearchProducts{"milk"}, SelectPaymentMethod{2}});
    QCOMPARE(f.loaded().cartItems.size(), 2);
    StateRecorder rec(*f.bloc);
    f.createOrder->script.release();

    HomeLoaded done = sent;
    done.cartItems.clear();
    done.cartTotal = done.cartSubtotal = done.cartTax = 0.0;
    done.isCheckingOut = false;
    done.checkoutSuccess = true;
    done.printStatus = PrintStatus::printing;
    done.selectedClient.reset();
    QCOMPARE(rec.states().front(), HomeState(done));
    QCOMPARE(f.loaded().searchQuery, std::nullopt);
    QCOMPARE(f.loaded().selectedPaymentTypeId, 1);
}

void TestHomeCheckout::rebase_data()
{
    QTest::addColumn<QList<Product>>("refreshed");
    QTest::addColumn<QList<Result<CreateOrderResult>>>("answers");
    QTest::addColumn<QList<double>>("resentBasePrices"); // empty: not resent
    QTest::addColumn<QString>("error");                  // empty: order created

    const auto mismatch = refused(422, "Price mismatch");
    const QList<Result<CreateOrderResult>> mismatchThenCreated{mismatch, createdOrder("1002")};
    QList<Product> raised = catalogue();
    raised[2] = withPrice(3, 10.5); // the cart holds Bread at 10.00 and Milk at 2.50

    QTest::newRow("10.00 became 10.50: rebased and sent again")
        << raised << mismatchThenCreated << QList{10.5, 2.5} << QString();
    QTest::newRow("a second 422 is reported")
        << raised << QList<Result<CreateOrderResult>>{mismatch, refused(422, "Still wrong")}
        << QList{10.5, 2.5} << "Still wrong";
    QTest::newRow("within 0.004: not resent") << QList{withPrice(3, 10.003), withPrice(4, 2.499)}
                                              << mismatchThenCreated << QList<double>{} << "Price mismatch";
    QTest::newRow("exactly 0.004 above 10.00: not resent")
        << QList{withPrice(3, 10.004), withPrice(4, 2.5)} << mismatchThenCreated << QList<double>{}
        << "Price mismatch";
    // 2.504 - 2.5 comes out a hair above 0.004 in binary.
    QTest::newRow("exactly 0.004 above 2.50: not resent")
        << QList{withPrice(3, 10.0), withPrice(4, 2.504)} << mismatchThenCreated << QList<double>{}
        << "Price mismatch";
    QTest::newRow("0.005: resent") << QList{withPrice(3, 10.005)} << mismatchThenCreated << QList{10.005, 2.5}
                                   << QString();
    QTest::newRow("a later duplicate id wins")
        << QList{withPrice(3, 11.0), withPrice(3, 10.0), withPrice(4, 8.0), withPrice(4, 2.5)}
        << mismatchThenCreated << QList<double>{} << "Price mismatch";
    QTest::newRow("lines missing from the catalogue stay")
        << QList{withPrice(4, 8.0)} << mismatchThenCreated << QList{10.0, 8.0} << QString();
    QTest::newRow("an empty refresh keeps the old catalogue")
        << QList<Product>{} << mismatchThenCreated << QList<double>{} << "Price mismatch";
}

void TestHomeCheckout::rebase()
{
    QFETCH(QList<Product>, refreshed);
    QFETCH(QList<Result<CreateOrderResult>>, answers);
    QFETCH(QList<double>, resentBasePrices);
    QFETCH(QString, error);

    HomeFixture f;
    f.createOrder->script.reset();
    for (const auto& answer : answers)
        f.createOrder->script.answer(answer);
    f.load();
    f.getProducts->script.reset();
    f.getProducts->script.answer(refreshed);
    f.add({AddToCart{product(3), 2}, AddToCart{product(4), 1}, UpdateCartItem{3, 9.0, 2}, SearchProducts{"e"},
           SelectClient{someClient()}});
    StateRecorder rec(*f.bloc);
    f.bloc->add(Checkout{});

    QCOMPARE(f.getProducts->inputs, (QList<GetProductsInput>{{1, 50, std::nullopt}}));
    if (resentBasePrices.isEmpty()) {
        QCOMPARE(f.createOrder->inputs.size(), 1);
        for (const HomeState& state : rec.states()) { // a refresh that changes nothing is dropped
            if (const auto* loaded = std::get_if<HomeLoaded>(&state))
                QCOMPARE(loaded->allProducts, catalogue());
        }
    } else {
        QCOMPARE(f.createOrder->inputs.size(), 2);
        const CreateOrderInput resent = f.createOrder->inputs.at(1);
        QCOMPARE(basePrices(resent), resentBasePrices);
        QCOMPARE(resent.items.at(0).unitPrice, 9.0); // the cashier's price stays
        QCOMPARE(resent.payments.at(0).amount, f.createOrder->inputs.at(0).payments.at(0).amount);
    }
    if (error.isEmpty()) {
        QVERIFY(f.loaded().checkoutSuccess);
        // The grid shows the refreshed catalogue, through the search still typed.
        QCOMPARE(f.loaded().allProducts, refreshed);
        QList<Product> expectedShown;
        for (const Product& p : refreshed) {
            if (p.name.contains('e', Qt::CaseInsensitive) || p.sku.contains('e', Qt::CaseInsensitive))
                expectedShown.append(p);
        }
        QCOMPARE(f.loaded().products, expectedShown);
    } else {
        QCOMPARE(f.bloc->state(), HomeState(HomeError{error}));
    }
}

void TestHomeCheckout::printOutcome_data()
{
    QTest::addColumn<PrintResult>("result");
    QTest::newRow("printed") << PrintResult{true, "تم"};
    QTest::newRow("refused") << PrintResult::error("لم يتم إعداد الطابعة");
}

void TestHomeCheckout::printOutcome()
{
    QFETCH(PrintResult, result);

    HomeFixture f;
    f.printer->script.reset();
    f.printer->script.answer(result, true);
    f.load();
    f.add({AddToCart{product(2), 1}, SelectClient{someClient()}, Checkout{}, ResetWarning{}});
    const HomeLoaded waiting = f.loaded();
    QCOMPARE(waiting.printStatus, PrintStatus::idle); // the reset after the order-created message
    StateRecorder rec(*f.bloc);
    f.printer->script.release();
    QTRY_VERIFY(!rec.states().empty());

    HomeLoaded after = waiting;
    after.printStatus = result.success ? PrintStatus::success : PrintStatus::error;
    after.lastPrintError = result.success ? std::nullopt : std::optional(result.message);
    std::vector<HomeState> expected{after};
    if (!result.success)
        expected.push_back(HomeError{result.message});
    QCOMPARE(rec.states(), expected);
}

void TestHomeCheckout::secondReceiptDuringPrintIsSkipped()
{
    HomeFixture f;
    f.printer->script.reset();
    f.printer->script.answer(PrintResult{true, "تم"}, true);
    f.load();
    f.add({AddToCart{product(2), 1}, SelectClient{someClient()}, Checkout{}});
    f.createOrder->script.reset();
    f.createOrder->script.answer(createdOrder("1002"));

    QTest::ignoreMessage(QtInfoMsg,
                         "[HomeBloc] Print already in progress — skipping receipt for order #1002");
    f.add({AddToCart{product(2), 1}, SelectClient{someClient()}, Checkout{}});
    QCOMPARE(f.createOrder->inputs.size(), 2);
    QCOMPARE(f.printer->printed.size(), 1);

    f.printer->script.release();
    QTRY_COMPARE(f.loaded().printStatus, PrintStatus::success);
    // The guard is down again: the next order prints.
    f.add({AddToCart{product(2), 1}, SelectClient{someClient()}, Checkout{}});
    QCOMPARE(f.printer->printed.size(), 2);
}

void TestHomeCheckout::printTimeOut()
{
    HomeFixture f({}, 50ms);
    f.printer->script.reset();
    f.printer->script.answer(PrintResult{true, "late"}, true);
    f.load();
    f.add({AddToCart{product(2), 1}, SelectClient{someClient()}, Checkout{}});
    const HomeLoaded waiting = f.loaded();
    StateRecorder rec(*f.bloc);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[HomeBloc\\] .*order #1001"));
    QTRY_COMPARE(rec.states().size(), std::size_t{2});
    HomeLoaded timedOut = waiting;
    timedOut.printStatus = PrintStatus::error;
    timedOut.lastPrintError = printTimedOut;
    QCOMPARE(rec.states(), (std::vector<HomeState>{timedOut, HomeError{printTimedOut}}));

    // The cashier reloads and sells again while the first print still hangs:
    // the new receipt starts at once.
    f.load();
    f.add({AddToCart{product(2), 1}, SelectClient{someClient()}, Checkout{}});
    QCOMPARE(f.printer->printed.size(), 2);
    QCOMPARE(f.printer->script.waiting(), 2);

    // The late answer of the first print changes nothing.
    rec.clear();
    f.printer->script.release();
    QTest::qWait(20);
    QVERIFY(rec.states().empty());
    f.printer->script.release();
    QTRY_COMPARE(f.loaded().printStatus, PrintStatus::success);
}

void TestHomeCheckout::raisingPrintClearsTheGuard()
{
    HomeFixture f;
    f.printer->raiseNext = true;
    f.load();
    f.add({AddToCart{product(2), 1}, SelectClient{someClient()}});
    StateRecorder rec(*f.bloc);
    f.bloc->add(Checkout{});
    QTest::qWait(20);
    QCOMPARE(rec.states().size(), std::size_t{2}); // checking out, created; nothing from the print
    QCOMPARE(f.loaded().printStatus, PrintStatus::printing);

    f.add({AddToCart{product(2), 1}, SelectClient{someClient()}, Checkout{}});
    QCOMPARE(f.printer->printed.size(), 2);
    QTRY_COMPARE(f.loaded().printStatus, PrintStatus::success);
}

void TestHomeCheckout::scanBarcode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<Result<QList<Product>>>>("backOffice"); // empty: not asked
    QTest::addColumn<QList<CartItem>>("lines");
    QTest::addColumn<QString>("warning");

    const Product remote{77, "Dates", "D-77", 20.0, 5, 3, std::nullopt, 300, std::nullopt};
    const Product remoteSoldOut{78, "Figs", "F-78", 9.0, 0, 3, std::nullopt, 300, std::nullopt};
    QTest::newRow("catalogue SKU in another case")
        << "abc123" << QList<Result<QList<Product>>>{} << QList<CartItem>{{product(3), 1, 10.0, 10.0}}
        << QString();
    QTest::newRow("catalogue product out of stock")
        << "e-5" << QList<Result<QList<Product>>>{} << QList<CartItem>{}
        << QStringLiteral("Insufficient stock for Sold Out. Available: 0");
    QTest::newRow("found on the back office: the first answer")
        << "D-77" << QList<Result<QList<Product>>>{QList{remote, product(4)}}
        << QList<CartItem>{{remote, 1, 20, 20}} << QString();
    QTest::newRow("found on the back office without stock")
        << "F-78" << QList<Result<QList<Product>>>{QList{remoteSoldOut}} << QList<CartItem>{}
        << QStringLiteral("Insufficient stock for Figs. Available: 0");
    QTest::newRow("found nowhere") << "6281000000001" << QList<Result<QList<Product>>>{QList<Product>{}}
                                   << QList<CartItem>{}
                                   << QStringLiteral(
                                          "المنتج غير موجود - لم يتم العثور على باركود 6281000000001");
    QTest::newRow("lookup failed") << "6281000000001"
                                   << QList<Result<QList<Product>>>{std::unexpected(
                                          Failture{-1, "noInternetConnection"})}
                                   << QList<CartItem>{}
                                   << QStringLiteral("فشل البحث عن المنتج - تحقق من الاتصال");
}

void TestHomeCheckout::scanBarcode()
{
    QFETCH(QString, code);
    QFETCH(QList<Result<QList<Product>>>, backOffice);
    QFETCH(QList<CartItem>, lines);
    QFETCH(QString, warning);

    HomeFixture f;
    f.load();
    f.getProducts->script.reset();
    for (const auto& answer : backOffice)
        f.getProducts->script.answer(answer, true);
    StateRecorder rec(*f.bloc);
    f.bloc->add(ScanBarcode{code});

    if (backOffice.isEmpty()) {
        QVERIFY(f.getProducts->inputs.isEmpty());
    } else {
        QCOMPARE(f.getProducts->inputs, (QList<GetProductsInput>{{1, 10, code}}));
        QVERIFY(f.loaded().isScanningBarcode);
        QVERIFY(std::get<HomeLoaded>(rec.states().front()).isScanningBarcode);
        f.getProducts->script.release();
    }
    QVERIFY(!f.loaded().isScanningBarcode);
    QCOMPARE(f.loaded().cartItems, lines);
    QCOMPARE(f.loaded().warningMessage.value_or(QString()), warning);
    QCOMPARE(f.loaded().allProducts, catalogue()); // back-office finds do not join the catalogue
}

void TestHomeCheckout::overlappingLookups()
{
    HomeFixture f;
    f.load();
    f.getProducts->script.reset();
    f.getProducts->script.answer(QList<Product>{}, true);
    f.add({ScanBarcode{"111"}, ScanBarcode{"222"}});
    QCOMPARE(f.getProducts->script.waiting(), 2);
    f.getProducts->script.release();
    QVERIFY(!f.loaded().isScanningBarcode); // each lookup clears the flag when it ends
    QVERIFY(f.loaded().warningMessage->endsWith("111"));
    f.getProducts->script.release();
    QVERIFY(f.loaded().warningMessage->endsWith("222"));
}

void TestHomeCheckout::waitingHandlersOutliveTheBloc_data()
{
    QTest::addColumn<QString>("waiting");
    QTest::addColumn<bool>("destroy"); // else close
    for (const char* what : {"load", "checkout", "rebase", "print", "scan"}) {
        QTest::addRow("%s, closed", what) << QString(what) << false;
        QTest::addRow("%s, destroyed", what) << QString(what) << true;
    }
}

void TestHomeCheckout::waitingHandlersOutliveTheBloc()
{
    QFETCH(QString, waiting);
    QFETCH(bool, destroy);

    HomeFixture f;
    std::function<void()> release;
    if (waiting == "load") {
        f.getCategories->script.reset();
        f.getCategories->script.answer(std::pair{categories(), brands()}, true);
        release = [&] { f.getCategories->script.release(); };
        f.bloc->add(LoadInitialData{1300});
    } else {
        f.load();
        if (waiting == "checkout") {
            f.createOrder->script.reset();
            f.createOrder->script.answer(createdOrder("1001"), true);
            release = [&] { f.createOrder->script.release(); };
        } else if (waiting == "rebase") {
            f.createOrder->script.reset();
            f.createOrder->script.answer(refused(422, "Price mismatch"));
            f.getProducts->script.reset();
            f.getProducts->script.answer(QList{withPrice(2, 6.0)}, true);
            release = [&] { f.getProducts->script.release(); };
        } else if (waiting == "print") {
            f.printer->script.reset();
            f.printer->script.answer(PrintResult{true, "تم"}, true);
            release = [&] { f.printer->script.release(); };
        } else {
            f.getProducts->script.reset();
            f.getProducts->script.answer(QList{product(2)}, true);
            release = [&] { f.getProducts->script.release(); };
        }
        if (waiting == "scan")
            f.bloc->add(ScanBarcode{"999"});
        else
            f.add({AddToCart{product(2), 1}, SelectClient{someClient()}, Checkout{}});
    }

    std::optional<StateRecorder<HomeBloc>> rec;
    if (destroy) {
        f.bloc.reset();
    } else {
        f.bloc->close();
        rec.emplace(*f.bloc);
    }
    release();
    QTest::qWait(10);

    if (rec)
        QVERIFY(rec->states().empty());
    QCOMPARE(f.createOrder->inputs.size(), waiting == "load" || waiting == "scan" ? 0 : 1);
    QCOMPARE(f.calls.count("products"), waiting == "rebase" || waiting == "scan" ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestHomeCheckout)
#include "test_home_checkout.moc"
