// The order panel and the edit-item dialog, driven through their widgets.
#include "fake_usecase.h"
#include "home_fixture.h"
#include "loopback_http_server.h"

#include "presentation/base/application_theme.h"
#include "presentation/base/network_image_cache.h"
#include "presentation/base/primary_text_ff.h"
#include "presentation/base/toggle_switch.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/home/components/add_customer_dialog.h"
#include "presentation/home/components/amount_label.h"
#include "presentation/home/components/cart_item_row.h"
#include "presentation/home/components/choice_row.h"
#include "presentation/home/components/confirm_button.h"
#include "presentation/home/components/customer_card.h"
#include "presentation/home/components/customer_section.h"
#include "presentation/home/components/edit_cart_item_dialog.h"
#include "presentation/home/components/order_panel.h"
#include "translation/translation_loader.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace
{
// The second customer besides someClient(). Both come back from every search in the harness, so
// the choice list has two rows whatever was typed, and one of them has an Arabic name.
Client sara()
{
    return {43,          QStringLiteral("سارة علي"), QStringLiteral("0501112222"), std::nullopt, std::nullopt,
            std::nullopt};
}

using FakeGetClients = FakeUsecase<GetClientsUsecase, GetClientsInput, ClientListResult>;
using FakeCreateClient = FakeUsecase<CreateClientUsecase, CreateClientInput, Client>;

// The last field marks the option that is checked after loading, here the 15 % one. Unless a test
// picks another, a subtotal of 24.00 therefore carries 3.60 of tax.
const QList<VatOption> kVat{{1, QStringLiteral("بدون ضريبة"), 0.0, false},
                            {2, QStringLiteral("ضريبة القيمة المضافة 15%"), 15.0, true}};

// The panel at its width in the sales screen, over a loaded bloc and a
// clients holder whose searches answer at once.
struct Harness {
    // With methods left at std::nullopt the fixture's own payment methods stay. An empty list is
    // something else: it is scripted as the answer, so the panel sees a shop that offers no
    // method.
    explicit Harness(QList<VatOption> vat = kVat, std::optional<QList<PaymentMethod>> methods = std::nullopt)
        : home(std::move(vat))
    {
        if (methods) {
            // The script is reset before the new answer goes in, so that loading gets this list
            // and not the one the fixture put there.
            home.getPaymentMethods->script.reset();
            home.getPaymentMethods->script.answer(*methods);
        }
        // The fake ignores the search text and has no delay of its own. A test that cares what was
        // searched for has to read getClients->inputs, since the rows shown prove nothing about
        // it.
        getClients->answer = [](const GetClientsInput&) {
            return Result<ClientListResult>(ClientListResult{{someClient(), sara()}, std::nullopt});
        };
        window.setLayoutDirection(Qt::RightToLeft);
        window.resize(427, 720);
        // The window is the parent and deletes the panel, so the plain pointer is only borrowed.
        // The panel gets the bloc, the clients holder and the image cache from the members below,
        // and all of them have to outlive it.
        panel = new OrderPanel(*home.bloc, clients, home.prefs, images, &window);
        panel->resize(window.size());
        window.show();
    }
    // This body runs before any member is destroyed, so the cubit is closed while the panel and
    // the use cases behind it still exist.
    ~Harness() { clients.close(); }

    void load() { home.load(); }
    void add(const QList<HomeEvent>& events) { home.add(events); }
    const HomeLoaded& state() const { return home.loaded(); }
    // value() gives a null pointer for an index past the end. The tests ask for the row again
    // after a cart change instead of relying on an older pointer.
    CartItemRow* row(int index) const { return panel->cartRows().value(index); }

    // Opens the edit dialog the way a cashier does and returns it, or null if none appeared under
    // the panel. The row at this index must exist, as it is used without a check.
    EditCartItemDialog* tapRow(int index)
    {
        CartItemRow* r = row(index);
        // The click is sent to the row itself, at the middle of the name label, which keeps it off
        // the row's remove and reset buttons.
        QTest::mouseClick(r, Qt::LeftButton, {}, r->nameLabel()->geometry().center());
        return panel->findChild<EditCartItemDialog*>();
    }

    // The order of these members matters. The cubit is built from the two fakes and the cache from
    // the network manager, so each comes after what it needs. The window is declared after all of
    // them and is destroyed first, taking the panel with it while the bloc and the cache are still
    // alive.
    HomeFixture home;
    std::shared_ptr<FakeGetClients> getClients = std::make_shared<FakeGetClients>();
    std::shared_ptr<FakeCreateClient> createClient = std::make_shared<FakeCreateClient>();
    ClientsCubit clients{getClients, createClient, 1ms};
    QNetworkAccessManager network;
    NetworkImageCache images{&network};
    QWidget window;
    OrderPanel* panel = nullptr;
};

// Replaces the text through key events, as a person would, so the field reacts as it does to
// typing. Backspace does the clearing: with an empty text keyClicks sends nothing, and a mere
// selection would leave the old value in place.
void retype(PrimaryTextFF* field, const QString& text)
{
    field->lineEdit()->selectAll();
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(field->lineEdit(), text);
}

// The search goes through all levels below root and takes in hidden labels too, so a text can be
// ruled out for the whole panel, not just for the part in view.
QStringList labelTexts(QWidget* root)
{
    QStringList texts;
    for (auto* label : root->findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}
} // namespace

// Each test builds its own Harness, so carts, choices and recorded inputs don't leak from one test
// or data row to the next. Events go straight into the bloc to set a scene; the step under test is
// mostly a real click or key on a widget, and the result is read from both the bloc's state and
// the widgets.
class TestOrderPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Direction, theme and translations belong to the whole application, so they are set once,
        // before the first Harness builds its widgets.
        QApplication::setLayoutDirection(Qt::RightToLeft);
        applyApplicationTheme();
        TranslationLoader::init();
    }

    void emptyOutsideTheLoadedState()
    {
        Harness h;
        QVERIFY(!h.panel->content()->isVisible());
        h.load();
        QVERIFY(h.panel->content()->isVisible());
        h.add({Checkout{}}); // empty cart: the bloc turns to its error state
        // The state is checked before the panel, so that an invisible content is known to come
        // from HomeError and not from some other change.
        QVERIFY(std::holds_alternative<HomeError>(h.home.bloc->state()));
        QVERIFY(!h.panel->content()->isVisible());
    }

    void editedLineShowsMarkAndResetRestoresTheListPrice()
    {
        Harness h;
        h.load();
        // UpdateCartItem takes the product id, the new unit price and the quantity. The price
        // drops from the list price 12.00 to 10.00 while the quantity stays 2, so only the price
        // makes this an edited line.
        h.add({AddToCart{product(1), 2}, UpdateCartItem{1, 10.0, 2}});
        CartItemRow* row = h.row(0);
        QCOMPARE(row->nameLabel()->text(), QStringLiteral("ABC Juice"));
        QCOMPARE(row->priceLabel()->text(), QStringLiteral("+ 10.00"));
        QCOMPARE(row->quantityLabel()->text(), QStringLiteral("×2"));
        QVERIFY(row->editMark()->isVisible());
        QVERIFY(row->resetButton()->isVisible());
        QCOMPARE(row->resetButton()->toolTip(), QStringLiteral("استعادة السعر الأصلي"));
        // The riyal picture follows the price, as on the totals; no foreign sign anywhere.
        QVERIFY(row->priceLabel()->findChild<QLabel*>(QStringLiteral("currencySymbol")));
        QVERIFY(!labelTexts(h.panel).join(u'|').contains(u'$'));

        QTest::mouseClick(row->resetButton(), Qt::LeftButton);
        // Reset touches the price alone: 10.00 goes back to 12.00, and the two units stay.
        QCOMPARE(h.state().cartItems.value(0).unitPrice, 12.0);
        QCOMPARE(h.state().cartItems.value(0).quantity, 2);
        QCOMPARE(h.row(0)->priceLabel()->text(), QStringLiteral("+ 12.00"));
        QVERIFY(!h.row(0)->editMark()->isVisible());
        QVERIFY(!h.row(0)->resetButton()->isVisible());
        // 2 × 12.00 = 24.00, 15 % of it is 3.60, and together they make 27.60. The two parts carry
        // a plus sign, the total doesn't.
        QCOMPARE(h.panel->subtotalLabel()->text(), QStringLiteral("+ 24.00"));
        QCOMPARE(h.panel->taxLabel()->text(), QStringLiteral("+ 3.60"));
        QCOMPARE(h.panel->totalLabel()->text(), QStringLiteral("27.60"));
    }

    void totalsShowTheHalalaTheInvoiceShows()
    {
        // 9.50 at 5 %: the unrounded total is the double just below 9.975.
        Harness h({{3, QStringLiteral("ضريبة مخفضة 5%"), 5.0, true}});
        h.load();
        h.add({AddToCart{product(1), 1}, UpdateCartItem{1, 9.5, 1}});
        // The tax is 9.50 × 0.05 = 0.475, shown as 0.48. Formatting the total's double directly to
        // two places would give 9.97, which no longer equals 9.50 + 0.48; the label has to say
        // 9.98.
        QCOMPARE(h.panel->taxLabel()->text(), QStringLiteral("+ 0.48"));
        QCOMPARE(h.panel->totalLabel()->text(), QStringLiteral("9.98"));
    }

    void removeButtonTakesOneUnit()
    {
        Harness h;
        h.load();
        // One line with two units and one with a single unit: the same button lowers the first to
        // 1 and makes the second disappear.
        h.add({AddToCart{product(2), 2}, AddToCart{product(3), 1}});
        QTest::mouseClick(h.row(0)->removeButton(), Qt::LeftButton);
        QCOMPARE(h.state().cartItems.value(0).quantity, 1);
        QCOMPARE(h.row(0)->quantityLabel()->text(), QStringLiteral("×1"));
        // Row 1 is still product 3 here, because the first line kept one unit and with it its
        // place.
        QTest::mouseClick(h.row(1)->removeButton(), Qt::LeftButton);
        QCOMPARE(h.state().cartItems.size(), 1);
        QCOMPARE(h.panel->cartRows().size(), 1);
    }

    // Milk: price 2.50, stock 5.
    void editDialogChecksOnSave_data()
    {
        // An empty message means that the field must show no error, and a row with two empty
        // messages is a valid save. In the refused rows the last two columns are the untouched
        // line, 2.5 and 1.
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("priceMessage");
        QTest::addColumn<QString>("quantityMessage");
        QTest::addColumn<double>("unitPrice"); // of the line afterwards
        QTest::addColumn<int>("lineQuantity");
        const QString required = QStringLiteral("يرجى إدخال سعر الوحدة");
        const QString invalidPrice = QStringLiteral("يرجى إدخال سعر صحيح (صفر أو أكبر)");
        const QString invalidQuantity = QStringLiteral("يرجى إدخال كمية صحيحة");
        QTest::newRow("quantity over stock")
            << "2.50"
            << "7"
            << "" << QStringLiteral("الكمية تتجاوز المخزون المتاح (5)") << 2.5 << 1;
        QTest::newRow("price not a number") << "abc"
                                            << "1" << invalidPrice << "" << 2.5 << 1;
        // The nearest price below zero in whole halalas. Together with the free item further down
        // it pins the limit: 0 is accepted, -0.01 is not.
        QTest::newRow("negative price") << "-0.01"
                                        << "1" << invalidPrice << "" << 2.5 << 1;
        QTest::newRow("nan is no price") << "nan"
                                         << "1" << invalidPrice << "" << 2.5 << 1;
        // A price of blanks counts as missing, not as malformed. Both messages are expected from
        // one save, so the check must not stop at the first bad field.
        QTest::newRow("both empty") << "  "
                                    << "" << required << QStringLiteral("يرجى إدخال الكمية") << 2.5 << 1;
        QTest::newRow("quantity zero") << "2"
                                       << "0"
                                       << "" << invalidQuantity << 2.5 << 1;
        // 1.5 has to be refused, not cut down to 1, which would look like a successful save with
        // the old quantity.
        QTest::newRow("quantity not whole") << "2"
                                            << "1.5"
                                            << "" << invalidQuantity << 2.5 << 1;
        // Two limits at once: zero is a valid price, and a quantity of 5 equals the stock, so the
        // whole stock may be sold.
        QTest::newRow("free item") << "0"
                                   << "5"
                                   << ""
                                   << "" << 0.0 << 5;
        QTest::newRow("blanks trimmed") << " 4.75 "
                                        << " 2 "
                                        << ""
                                        << "" << 4.75 << 2;
    }
    void editDialogChecksOnSave()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, priceMessage);
        QFETCH(QString, quantityMessage);
        QFETCH(double, unitPrice);
        QFETCH(int, lineQuantity);
        Harness h;
        h.load();
        // Every row starts from one unit of milk at its list price, which is what the two fields
        // must show before anything is typed.
        h.add({AddToCart{product(4), 1}});
        EditCartItemDialog* dialog = h.tapRow(0);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->priceField()->text(), QStringLiteral("2.50"));
        QCOMPARE(dialog->quantityField()->text(), QStringLiteral("1"));

        retype(dialog->priceField(), price);
        retype(dialog->quantityField(), quantity);
        // Nothing is checked while typing.
        QVERIFY(!dialog->priceField()->errorText() && !dialog->quantityField()->errorText());
        // A valid save closes the dialog, and its deletion waits for the event loop. The plain
        // pointer is still read below, so no waiting step belongs between here and the last use of
        // dialog.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

        // errorText() is an optional; value_or turns "no error" into the empty string used in the
        // data table.
        QCOMPARE(dialog->priceField()->errorText().value_or(QString()), priceMessage);
        QCOMPARE(dialog->quantityField()->errorText().value_or(QString()), quantityMessage);
        const bool valid = priceMessage.isEmpty() && quantityMessage.isEmpty();
        QCOMPARE(dialog->isVisible(), !valid);
        QCOMPARE(h.state().cartItems.value(0).unitPrice, unitPrice);
        QCOMPARE(h.state().cartItems.value(0).quantity, lineQuantity);
        // The base price stays 2.5 even when the saved price is 0 or 4.75. It is the list price
        // that the reset button needs to go back to.
        QCOMPARE(h.state().cartItems.value(0).basePrice, 2.5);
    }

    void enterSavesLikeTheButton()
    {
        Harness h;
        h.load();
        h.add({AddToCart{product(4), 1}});
        // The dialog deletes itself after closing, so a QPointer is held: it turns null then, and
        // the QTRY below runs the event loop until that happens.
        QPointer<EditCartItemDialog> dialog = h.tapRow(0);
        retype(dialog->quantityField(), QStringLiteral("4"));
        QTest::keyClick(dialog->quantityField()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!dialog);
        QCOMPARE(h.state().cartItems.value(0).quantity, 4);
    }

    void cancelAndCloseSendNothing_data()
    {
        QTest::addColumn<bool>("useCloseIcon");
        QTest::newRow("cancel") << false;
        QTest::newRow("close icon") << true;
    }
    void cancelAndCloseSendNothing()
    {
        QFETCH(bool, useCloseIcon);
        Harness h;
        h.load();
        h.add({AddToCart{product(4), 1}});
        QPointer<EditCartItemDialog> dialog = h.tapRow(0);
        // The new quantity is valid and differs from the cart's 1, so a dialog that saved on its
        // way out would be noticed.
        retype(dialog->quantityField(), QStringLiteral("3"));
        // The two buttons are reached through different pointer types; the cast to their common
        // base gives the conditional expression one type.
        QTest::mouseClick(useCloseIcon ? static_cast<QAbstractButton*>(dialog->closeButton())
                                       : dialog->cancelButton(),
                          Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QCOMPARE(h.state().cartItems.value(0).quantity, 1);
    }

    void rowPictureFromTheNetwork()
    {
        // Declared before the Harness and so destroyed after it: the server is there for as long
        // as the panel may ask for pictures.
        LoopbackHttpServer server;
        QByteArray png;
        {
            // One plain colour in a lossless format, so that a pixel can be compared exactly even
            // after scaling. The inner block ends the buffer before its bytes are copied into the
            // handler.
            QImage red(40, 40, QImage::Format_RGB32);
            red.fill(Qt::red);
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            red.save(&buffer, "PNG");
        }
        server.setHandler([png](const LoopbackHttpServer::Request& request) {
            return request.path == "/juice.png" ? LoopbackHttpServer::Reply{200, png, "image/png"}
                                                : LoopbackHttpServer::Reply{404, "{}"};
        });
        Product juice = product(1);
        juice.image = server.url().toString() + QStringLiteral("/juice.png");
        Product water = product(2);
        water.image = server.url().toString() + QStringLiteral("/missing.png");
        Harness h;
        h.load();
        // The three cases side by side: a picture that loads, an address that answers 404, and a
        // product added just as the fixture makes it.
        h.add({AddToCart{juice, 1}, AddToCart{water, 1}, AddToCart{product(3), 1}});
        QTRY_VERIFY(h.row(0)->showsProductPicture());
        // The source is 40 pixels wide, with indexes 0 to 39. A red pixel at (40, 40) therefore
        // also shows that the picture was scaled up for the row.
        QCOMPARE(h.row(0)->picture()->pixmap().toImage().pixelColor(40, 40), QColor(Qt::red));
        QTRY_COMPARE(server.requests().size(), 2);
        // The count above says that the server has got both requests, not that the 404 has reached
        // the panel. Without this pause the checks that nothing is shown could pass too early.
        QTest::qWait(20);
        QVERIFY(!h.row(1)->showsProductPicture());
        QVERIFY(!h.row(2)->showsProductPicture());
        // Rows without a product picture must still show something in its place, not an empty
        // label.
        QVERIFY(!h.row(1)->picture()->pixmap().isNull());
        QVERIFY(!h.row(2)->picture()->pixmap().isNull());
    }

    void vatAndPaymentSections_data()
    {
        QTest::addColumn<QList<VatOption>>("vat");
        QTest::addColumn<QList<PaymentMethod>>("methods");
        QTest::addColumn<QStringList>("icons");
        QTest::newRow("none offered") << QList<VatOption>{} << QList<PaymentMethod>{} << QStringList{};
        // Visa, bank and card share the card icon. Cash and wallet share the cash icon, and so
        // does a method whose code is empty.
        QTest::newRow("all kinds of method")
            << kVat
            << QList<PaymentMethod>{{1, "cash", "نقدي"},  {2, "visa", "فيزا"},    {3, "bank", "تحويل"},
                                    {4, "card", "بطاقة"}, {5, "wallet", "محفظة"}, {6, "", "أخرى"}}
            << QStringList{"assets/icons/cash.svg",    "assets/icons/cardpay.svg", "assets/icons/cardpay.svg",
                           "assets/icons/cardpay.svg", "assets/icons/cash.svg",    "assets/icons/cash.svg"};
    }
    void vatAndPaymentSections()
    {
        QFETCH(QList<VatOption>, vat);
        QFETCH(QList<PaymentMethod>, methods);
        QFETCH(QStringList, icons);
        Harness h(vat, methods);
        h.load();
        QCOMPARE(h.panel->vatSection()->isVisible(), !vat.isEmpty());
        QCOMPARE(h.panel->noPaymentsLabel()->isVisible(), methods.isEmpty());
        QCOMPARE(h.panel->noPaymentsLabel()->text(), QStringLiteral("لا توجد وسائل دفع متاحة"));
        QStringList shownIcons;
        for (ChoiceRow* row : h.panel->paymentRows())
            shownIcons.append(row->iconAsset());
        QCOMPARE(shownIcons, icons);
        QCOMPARE(h.panel->vatRows().size(), vat.size());
        // The indexes below need two options and two methods. That holds for the data rows above;
        // a new row with VAT options but fewer than two methods would run past the end of the
        // list.
        if (!vat.isEmpty()) {
            QCOMPARE(h.panel->vatRows()[1]->title(), vat[1].title);
            // VAT starts on the option marked in the list, here the second. Payment methods carry
            // no such mark, so the first one is checked.
            QVERIFY(h.panel->vatRows()[1]->isChecked() && !h.panel->vatRows()[0]->isChecked());
            QVERIFY(h.panel->paymentRows()[0]->isChecked() && !h.panel->paymentRows()[1]->isChecked());
        }
    }

    void tapsPickVatAndPayment()
    {
        Harness h;
        h.load();
        h.add({AddToCart{product(1), 1}});
        QTest::mouseClick(h.panel->vatRows()[0], Qt::LeftButton);
        // The VAT choice is waited for, the payment choice below is compared at once: only the
        // first takes effect after a delay. Option 1 has a rate of 0, hence the tax of 0.00.
        QTRY_COMPARE(h.state().selectedVatId, 1);
        QVERIFY(h.panel->vatRows()[0]->isChecked() && !h.panel->vatRows()[1]->isChecked());
        QCOMPARE(h.panel->taxLabel()->text(), QStringLiteral("+ 0.00"));
        QTest::mouseClick(h.panel->paymentRows()[1], Qt::LeftButton);
        QCOMPARE(h.state().selectedPaymentTypeId, 2);
        QVERIFY(h.panel->paymentRows()[1]->isChecked() && !h.panel->paymentRows()[0]->isChecked());
    }

    void confirmButton_data()
    {
        QTest::addColumn<QList<HomeEvent>>("events");
        QTest::addColumn<bool>("enabled");
        // The button needs two things, a line in the cart and a customer, and the walk-in customer
        // counts as one. The rows take each away in turn, and the last one clears a customer who
        // had been chosen.
        const HomeEvent add = AddToCart{product(1), 1};
        QTest::newRow("empty cart, customer chosen") << QList<HomeEvent>{SelectClient{someClient()}} << false;
        QTest::newRow("empty cart, walk-in") << QList<HomeEvent>{ToggleDefaultCustomer{}} << false;
        QTest::newRow("no customer") << QList<HomeEvent>{add} << false;
        QTest::newRow("customer chosen") << QList<HomeEvent>{add, SelectClient{someClient()}} << true;
        QTest::newRow("walk-in") << QList<HomeEvent>{add, ToggleDefaultCustomer{}} << true;
        QTest::newRow("chosen customer cleared")
            << QList<HomeEvent>{add, SelectClient{someClient()}, SelectClient{std::nullopt}} << false;
    }
    void confirmButton()
    {
        QFETCH(QList<HomeEvent>, events);
        QFETCH(bool, enabled);
        Harness h;
        h.load();
        h.add(events);
        QCOMPARE(h.panel->confirmButton()->isEnabled(), enabled);
        QCOMPARE(h.panel->confirmButton()->text(), QStringLiteral("تأكيد الطلب"));
    }

    void confirmSendsCheckoutAndShowsProgressMeanwhile()
    {
        Harness h;
        h.home.createOrder->script.reset();
        // The true holds the answer back until release() below, which gives the test a moment in
        // which the order is under way.
        h.home.createOrder->script.answer(createdOrder("1001"), true);
        h.load();
        h.add({AddToCart{product(1), 1}, SelectClient{someClient()}});
        ConfirmButton* confirm = h.panel->confirmButton();
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The request has gone out, but its answer is still held, so the next checks see the panel
        // in the middle of a checkout.
        QCOMPARE(h.home.createOrder->inputs.size(), 1);
        QVERIFY(h.state().isCheckingOut);
        QVERIFY(!confirm->isEnabled());
        QVERIFY(confirm->isBusy());
        QVERIFY(confirm->text().isEmpty());

        h.home.createOrder->script.release();
        QTRY_VERIFY(!h.state().isCheckingOut);
        QVERIFY(!confirm->isBusy());
        QCOMPARE(confirm->text(), QStringLiteral("تأكيد الطلب"));
        // The order is placed: empty cart, no customer, the search text gone.
        QVERIFY(h.panel->cartRows().isEmpty());
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!h.panel->customerSection()->selectedCard()->isVisible());
    }

    void walkInSwitch()
    {
        Harness h;
        h.load();
        // With a line in the cart, the customer is all that is missing, so the confirm button
        // follows the switch alone.
        h.add({AddToCart{product(1), 1}});
        CustomerSection* customer = h.panel->customerSection();
        QVERIFY(!customer->walkInSwitch()->isChecked());
        QVERIFY(customer->searchField()->isVisible() && !customer->defaultCard()->isVisible());

        QTest::mouseClick(customer->walkInSwitch(), Qt::LeftButton);
        QVERIFY(h.state().useDefaultCustomer);
        QCOMPARE(h.state().selectedClient, std::optional<Client>(walkInClient()));
        QVERIFY(customer->walkInSwitch()->isChecked());
        QVERIFY(customer->defaultCard()->isVisible() && !customer->searchField()->isVisible());
        QCOMPARE(customer->defaultCard()->name(), walkInClient().name);
        QCOMPARE(customer->defaultCard()->phone(), walkInClient().phone);
        QVERIFY(h.panel->confirmButton()->isEnabled());

        // Switching off leaves no customer at all. The walk-in client must not stay behind as if
        // it had been chosen from the search.
        QTest::mouseClick(customer->walkInSwitch(), Qt::LeftButton);
        QVERIFY(!h.state().useDefaultCustomer);
        QVERIFY(!h.state().selectedClient);
        QVERIFY(customer->searchField()->isVisible() && !customer->defaultCard()->isVisible());
        QVERIFY(!h.panel->confirmButton()->isEnabled());
    }

    void customerChosenFromTheSearchList()
    {
        Harness h;
        h.load();
        CustomerSection* customer = h.panel->customerSection();
        QTest::keyClicks(customer->searchField()->lineEdit(), QStringLiteral("Sa"));
        QAbstractItemView* list = customer->choiceList();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(h.getClients->inputs.last().search, std::optional<QString>(QStringLiteral("Sa")));
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("Sara\n0555555555"));
        QVERIFY(list->height() <= 200);

        const QRect first = list->visualRect(list->model()->index(0, 0));
        // An item view takes its mouse events on the viewport, and visualRect() is given in the
        // viewport's coordinates, so the click goes there and not to the list.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(h.state().selectedClient, std::optional<Client>(someClient()));
        QVERIFY(!list->isVisible());
        QCOMPARE(customer->searchField()->text(), QStringLiteral("Sara - 0555555555"));
        QVERIFY(customer->selectedCard()->isVisible());
        QCOMPARE(customer->selectedCard()->name(), QStringLiteral("Sara"));
        // Two letters were typed, and the choice then rewrote the field to "Sara - 0555555555",
        // yet one request is recorded. If the rewritten text were taken for typing, the list would
        // open again over the chosen customer.
        QCOMPARE(h.getClients->inputs.size(), 1); // showing the choice is no new search

        QTest::mouseClick(customer->selectedCard()->clearButton(), Qt::LeftButton);
        QVERIFY(!h.state().selectedClient);
        QVERIFY(!customer->selectedCard()->isVisible());
        QVERIFY(customer->searchField()->text().isEmpty());
    }

    void addCustomerButtonOpensTheDialog()
    {
        Harness h;
        h.load();
        QTest::mouseClick(h.panel->customerSection()->addButton(), Qt::LeftButton);
        auto* dialog = h.panel->findChild<AddCustomerDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // Without this attribute each press would leave a closed dialog under the panel, and
        // findChild could return an old one.
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    }

    void emptiedSearchOffersNothing()
    {
        Harness h;
        h.load();
        CustomerSection* customer = h.panel->customerSection();
        QTest::keyClicks(customer->searchField()->lineEdit(), QStringLiteral("S"));
        QTRY_VERIFY(customer->choiceList()->isVisible());
        QTest::keyClick(customer->searchField()->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!customer->choiceList()->isVisible());
        // The list is hidden at once, but a search or answer still on its way could bring it back.
        // The wait is well above the 1ms given to the cubit, so anything late would have shown up
        // by now.
        QTest::qWait(20);
        QCOMPARE(h.getClients->inputs.size(), 1);
        QVERIFY(!customer->choiceList()->isVisible());
    }

    // Unrelated changes (a search keystroke) keep the rows; a cart change
    // updates them in place and drops only what is gone.
    void rowsAreKeptWhileTheCartStays()
    {
        Harness h;
        h.load();
        h.add({AddToCart{product(1), 1}, AddToCart{product(2), 1}, AddToCart{product(3), 1}});
        // The pointers are compared, not the contents: an equal list means that the very same
        // widgets are still there and none were rebuilt.
        const QList<CartItemRow*> rows = h.panel->cartRows();
        h.add({SearchProducts{QStringLiteral("ab")}, FilterByCategory{1}});
        QCOMPARE(h.panel->cartRows(), rows);
        h.add({RemoveFromCart{1}});
        // Product 1 was the first line, yet the widget that goes is the last. The first two are
        // kept and refilled, so the row that showed product 1 now shows product 2. A row's product
        // has to be read from item(), not remembered by widget.
        QCOMPARE(h.panel->cartRows(), rows.first(2));
        QCOMPARE(h.row(0)->item().product.id, 2);
        QCOMPARE(h.row(1)->item().product.id, 3);
    }

    void screenshots()
    {
        const QString out = qEnvironmentVariable("TARVENDO_SCREENSHOT_DIR");
        // QSKIP leaves the function, so an ordinary run writes no files.
        if (out.isEmpty())
            QSKIP("set TARVENDO_SCREENSHOT_DIR to save the order panel and the edit dialog");
        QDir().mkpath(out);
        Harness h(kVat, QList<PaymentMethod>{{1, "cash", "نقدي"}, {2, "visa", "بطاقة مدى / فيزا"}});
        h.load();
        const Product juice{11, QStringLiteral("عصير برتقال طازج 1 لتر"), "J-11", 8.5, 20, 1, {}, 100, {}};
        const Product bread{12, QStringLiteral("خبز عربي"), "B-12", 3.0, 50, 2, {}, 100, {}};
        const Product milk{13, QStringLiteral("حليب المراعي كامل الدسم"), "M-13", 6.25, 12, 2, {}, 200, {}};
        // The bread goes from 3.0 to 2.5 so that the picture includes an edited line with its mark
        // and reset button.
        h.add({AddToCart{juice, 2}, AddToCart{bread, 4}, AddToCart{milk, 1}, UpdateCartItem{12, 2.5, 4},
               SelectClient{sara()}, SelectPaymentMethod{2}});
        h.panel->customerSection()->searchField()->setText(QStringLiteral("سارة علي - 0501112222"));
        // The whole column at the panel's width, as the cashier scrolls through it.
        QWidget* content = h.panel->content();
        // The window is 720 high and the column can be longer. Resizing the content to its own
        // height hint brings all of it into the grab.
        content->resize(content->width(), content->sizeHint().height());
        QTest::qWait(50);
        QVERIFY(content->grab().save(QDir(out).filePath(QStringLiteral("order-panel.png"))));

        // Row 2 is the milk with a stock of 12. Saving 15 is refused, which keeps the dialog open
        // with its message in the picture.
        EditCartItemDialog* dialog = h.tapRow(2);
        retype(dialog->quantityField(), QStringLiteral("15"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(dialog->grab().save(QDir(out).filePath(QStringLiteral("edit-item-dialog.png"))));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(TestOrderPanel)
#include "test_order_panel.moc"
