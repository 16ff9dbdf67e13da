// The sales screen's keys, pressed on the real window over the real HomeBloc.
#include "home_screen.h"

#include "presentation/base/primary_text_ff.h"
#include "presentation/base/toggle_switch.h"
#include "presentation/home/components/add_customer_dialog.h"
#include "presentation/home/components/barcode_search_bar.h"
#include "presentation/home/components/cart_item_row.h"
#include "presentation/home/components/catalogue_area.h"
#include "presentation/home/components/choice_row.h"
#include "presentation/home/components/confirm_button.h"
#include "presentation/home/components/customer_section.h"
#include "presentation/home/components/edit_cart_item_dialog.h"
#include "presentation/home/components/key_help_overlay.h"
#include "presentation/home/components/order_panel.h"
#include "presentation/home/components/product_card_delegate.h"
#include "presentation/home/components/product_grid_view.h"
#include "presentation/home/components/sidebar.h"
#include "presentation/home/view/sales_keys.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

namespace
{
// The ids count from 1 in list order, and the tests use this to find an option as kVat[id - 1].
// The marked option is the last, so a single step forward already wraps.
const QList<VatOption> kVat{{1, QStringLiteral("بدون ضريبة"), 0.0, false},
                            {2, QStringLiteral("ضريبة 5%"), 5.0, false},
                            {3, QStringLiteral("ضريبة القيمة المضافة 15%"), 15.0, true}};

struct Press {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
};
} // namespace

// QFETCH columns need a registered metatype. The macro has to stand at global scope, which is why
// it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Press)
Q_DECLARE_METATYPE(QList<Press>)

class TestSalesKeys : public QObject
{
    Q_OBJECT
private:
    // The screen owns the window and everything in it. m_view points into it, is set by open() and
    // is null until then, so each test calls open() before using the accessors below.
    std::unique_ptr<HomeScreen> m_screen;
    HomeView* m_view = nullptr;

    // The screen, loaded, with its window active (shortcuts need it).
    void open(QSize size = {1280, 720})
    {
        // The options must be stored before the screen opens, as loading reads them from there.
        // waitFor blocks until the save has finished.
        QCoro::waitFor(m_screen->home.prefs->saveVatOptions(kVat));
        m_screen->getClients->script.answer(ClientListResult{});
        m_view = m_screen->open(size);
        // A failed check here marks the test as failed but returns only from open(); the test that
        // called it goes on.
        QVERIFY(QTest::qWaitForWindowActive(m_screen->window.get()));
    }
    OrderPanel* panel() const { return m_view->orderPanel(); }
    QLineEdit* productSearch() const { return m_view->catalogue()->searchBar()->lineEdit(); }
    QLineEdit* customerSearch() const { return panel()->customerSection()->searchField()->lineEdit(); }
    // A key as the keyboard sends it: through the window, to the focused control.
    void press(Press p) const
    {
        // The focus is looked up for every key, since the key before may have moved it. With no
        // focused widget the key goes to the native window, where the shortcuts can still catch
        // it.
        QWidget* target = QApplication::focusWidget();
        if (target)
            QTest::keyClick(target, Qt::Key(p.key), p.modifiers);
        else
            QTest::keyClick(m_screen->window->windowHandle(), Qt::Key(p.key), p.modifiers);
    }
    void pressAll(const QList<Press>& presses) const
    {
        for (const Press& p : presses)
            press(p);
    }
    // A scanner: the code's keys and Return at once, to whatever has the focus.
    void scan(const QString& code) const
    {
        QWidget* target = QApplication::focusWidget();
        if (target) {
            QTest::keyClicks(target, code);
            // The focus is asked for again before Return, because the characters themselves may
            // have moved it, and a scanner's Return lands wherever the focus is by then.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            // keyClicks works on widgets only, so for a bare window the code is sent one character
            // at a time. It has to consist of Latin-1 characters.
            QWindow* window = m_screen->window->windowHandle();
            for (const QChar c : code)
                QTest::keyClick(window, c.toLatin1());
            QTest::keyClick(window, Qt::Key_Return);
        }
    }
    // A product that isn't in the cart counts as 0, so a test can wait for a quantity before its
    // line exists.
    int quantityOf(int productId) const
    {
        for (const CartItem& line : m_screen->loaded().cartItems)
            if (line.product.id == productId)
                return line.quantity;
        return 0;
    }
    QList<int> cartIds() const
    {
        QList<int> ids;
        for (const CartItem& line : m_screen->loaded().cartItems)
            ids.append(line.product.id);
        return ids;
    }
    // One unit each, in the given order. The order matters to the line keys, which start on the
    // line added last.
    void addProducts(const QList<int>& ids)
    {
        for (int id : ids)
            m_screen->bloc().add(AddToCart{product(id), 1});
    }

    // The controls a person can press, shown under root, that have no name
    // for a screen reader.
    static QStringList namelessControls(QAccessibleInterface* root)
    {
        static const QList<QAccessible::Role> pressable{QAccessible::Button, QAccessible::CheckBox,
                                                        QAccessible::RadioButton, QAccessible::ButtonMenu};
        QStringList nameless;
        // A hidden element ends the walk together with all that is below it. A control is
        // therefore judged only while it shows, and the test has to bring up each state before it
        // asks.
        if (!root || root->state().invisible)
            return nameless;
        // A name of blanks counts as no name. The class and object name go into the list so that a
        // failed comparison says which control it was.
        if (pressable.contains(root->role()) && root->text(QAccessible::Name).trimmed().isEmpty())
            nameless.append(QString::fromLatin1(root->object()->metaObject()->className()) + u' ' +
                            root->object()->objectName());
        for (int i = 0; i < root->childCount(); ++i)
            nameless += namelessControls(root->child(i));
        return nameless;
    }
    static QStringList namelessControls(QWidget* root)
    {
        return namelessControls(QAccessible::queryAccessibleInterface(root));
    }

private Q_SLOTS:
    void initTestCase() { HomeScreen::setUpApplication(); }
    // Runs before every test and every data row, so each starts with a new screen, an empty cart
    // and unused scripts.
    void init() { m_screen = std::make_unique<HomeScreen>(); }
    void cleanup()
    {
        // The view belongs to the screen, so the borrowed pointer is cleared before its owner
        // goes.
        m_view = nullptr;
        m_screen.reset();
    }

    void focusKeysPutTheCaretInTheirField_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("walkIn");
        QTest::addColumn<bool>("toCustomer");
        QTest::newRow("F2: product search") << int(Qt::Key_F2) << false << false;
        QTest::newRow("F3: customer search") << int(Qt::Key_F3) << false << true;
        // While the walk-in customer is on, the search field is hidden and can't take the focus.
        // F3 has to switch the walk-in off first.
        QTest::newRow("F3 turns the walk-in customer off") << int(Qt::Key_F3) << true << true;
    }
    void focusKeysPutTheCaretInTheirField()
    {
        QFETCH(int, key);
        QFETCH(bool, walkIn);
        QFETCH(bool, toCustomer);
        open();
        if (walkIn)
            m_screen->bloc().add(ToggleDefaultCustomer{});
        // Makes sure of the starting point; without it the later check for false would pass even
        // if the walk-in had never been on.
        QCOMPARE(m_screen->loaded().useDefaultCustomer, walkIn);
        productSearch()->setText(QStringLiteral("old"));
        // The focus starts on neither field, so the key has to be what moves it.
        m_view->catalogue()->grid()->setFocus();
        press({key, {}});
        QLineEdit* expected = toCustomer ? customerSearch() : productSearch();
        QCOMPARE(QApplication::focusWidget(), expected);
        QVERIFY(expected->isVisible());
        QCOMPARE(m_screen->loaded().useDefaultCustomer, false);
        if (!toCustomer)
            QCOMPARE(productSearch()->selectedText(), QStringLiteral("old")); // typed over at once
    }

    void choiceKeysStepRoundTheirList_data()
    {
        QTest::addColumn<QList<Press>>("presses");
        QTest::addColumn<int>("vatId");
        QTest::addColumn<int>("paymentId");
        const Press f6{Qt::Key_F6, {}}, shiftF6{Qt::Key_F6, Qt::ShiftModifier};
        const Press f7{Qt::Key_F7, {}}, shiftF7{Qt::Key_F7, Qt::ShiftModifier};
        // The starting point for all rows: VAT option 3, the marked one, and payment method 1. The
        // fixture offers two methods, so F7 twice is back at the first, and stepping back from the
        // first gives the second.
        QTest::newRow("nothing pressed") << QList<Press>{} << 3 << 1;
        QTest::newRow("F6 from the last option wraps") << QList<Press>{f6} << 1 << 1;
        QTest::newRow("Shift+F6 steps back") << QList<Press>{shiftF6} << 2 << 1;
        QTest::newRow("F7 to the next method") << QList<Press>{f7} << 3 << 2;
        QTest::newRow("F7 twice wraps") << QList<Press>{f7, f7} << 3 << 1;
        QTest::newRow("Shift+F7 from the first wraps") << QList<Press>{shiftF7} << 3 << 2;
    }
    void choiceKeysStepRoundTheirList()
    {
        QFETCH(QList<Press>, presses);
        QFETCH(int, vatId);
        QFETCH(int, paymentId);
        open();
        const auto choice = [this] {
            return std::pair(m_screen->loaded().selectedVatId, m_screen->loaded().selectedPaymentTypeId);
        };
        for (const Press& p : presses) {
            // The choice is read before each press, and the loop goes on once either half has
            // changed. Pressing faster would step twice from the same option, and two F7 could
            // then end on 2 instead of 1.
            const auto before = choice();
            press(p);
            // The VAT choice is saved before it shows: the next key steps from it.
            QTRY_VERIFY(choice() != before);
        }
        QTRY_COMPARE(m_screen->loaded().selectedVatId, vatId);
        QCOMPARE(m_screen->loaded().selectedPaymentTypeId, paymentId);
        // Gives the title of the first checked row, or an empty string if none is, so the rows on
        // the panel are compared with the state and not just the state with itself.
        const auto checkedTitle = [](const QList<ChoiceRow*>& rows) {
            for (ChoiceRow* row : rows)
                if (row->isChecked())
                    return row->title();
            return QString();
        };
        QCOMPARE(checkedTitle(panel()->vatRows()), kVat[vatId - 1].title);
        QCOMPARE(checkedTitle(panel()->paymentRows()), paymentMethods()[paymentId - 1].name);
    }

    // The line keys work on the line added last until the choice is moved;
    // a removed line hands the choice to its neighbour.
    void lineKeysWorkOnTheSelectedLine()
    {
        open();
        addProducts({1, 3, 4});
        // Returns every framed line, not just the first. Comparing with a list of one id also
        // shows that no second line is framed.
        const auto selected = [this] {
            QList<int> framed;
            for (CartItemRow* row : panel()->cartRows())
                if (row->isSelected())
                    framed.append(row->item().product.id);
            return framed;
        };
        QCOMPARE(selected(), QList<int>{4});
        press({Qt::Key_Plus, Qt::ControlModifier});
        QCOMPARE(quantityOf(4), 2);
        press({Qt::Key_Up, Qt::ControlModifier});
        QCOMPARE(selected(), QList<int>{3});
        // Product 3 has one unit. The key stops there; taking the line out is left to Delete.
        press({Qt::Key_Minus, Qt::ControlModifier}); // not below one
        QCOMPARE(quantityOf(3), 1);
        // Ctrl+= does the same as Ctrl++, so the two presses take the quantity from 1 to 3.
        press({Qt::Key_Equal, Qt::ControlModifier});
        press({Qt::Key_Plus, Qt::ControlModifier});
        QCOMPARE(quantityOf(3), 3);
        press({Qt::Key_Minus, Qt::ControlModifier});
        QCOMPARE(quantityOf(3), 2);
        // Past the stock: the bloc's own warning, nothing changes.
        press({Qt::Key_Plus, Qt::ControlModifier});
        press({Qt::Key_Plus, Qt::ControlModifier});
        press({Qt::Key_Plus, Qt::ControlModifier});
        // Three presses from 2 give 3, then 4, and the third is refused because the stock is used
        // up.
        QCOMPARE(quantityOf(3), 4);
        QVERIFY(!m_screen->toasts().isEmpty());

        press({Qt::Key_Up, Qt::ControlModifier});
        // From product 3 the first press reaches product 1 and the second has nowhere to go.
        // Unlike the choice keys, the line keys don't wrap.
        press({Qt::Key_Up, Qt::ControlModifier}); // stays on the first
        QCOMPARE(selected(), QList<int>{1});
        press({Qt::Key_Down, Qt::ControlModifier});
        press({Qt::Key_Delete, {}});
        // Delete took product 3 out of the middle, and the choice passed to the line after it.
        QCOMPARE(cartIds(), (QList<int>{1, 4}));
        QCOMPARE(selected(), QList<int>{4});
        press({Qt::Key_Delete, {}});
        // Product 4 was the last line, so this time the choice falls back to the line before it.
        QCOMPARE(selected(), QList<int>{1});
        press({Qt::Key_Delete, {}});
        QVERIFY(cartIds().isEmpty());
        // With no line left, both keys must do nothing, neither fail nor bring a line back.
        press({Qt::Key_Delete, {}});
        press({Qt::Key_Plus, Qt::ControlModifier});
        QVERIFY(cartIds().isEmpty());
    }

    // Delete belongs to a field that has text to delete; an empty one (the
    // search box after a scan) lets it remove the line.
    void deleteYieldsToAFieldWithText()
    {
        open();
        addProducts({1});
        productSearch()->setFocus();
        QTest::keyClicks(productSearch(), QStringLiteral("ab"));
        // Delete removes the character after the caret. After typing, the caret is at the end with
        // nothing behind it, so it is moved to the front to make "ab" become "b".
        productSearch()->setCursorPosition(0);
        press({Qt::Key_Delete, {}});
        QCOMPARE(productSearch()->text(), QStringLiteral("b"));
        QCOMPARE(cartIds(), QList<int>{1});
        productSearch()->clear();
        press({Qt::Key_Delete, {}});
        QVERIFY(cartIds().isEmpty());
    }

    void confirmKeyWorksWithTheButtonScrolledAway()
    {
        // A low window, so that the order panel has to scroll and the button can be out of sight.
        open({1280, 560});
        press({Qt::Key_F12, {}}); // an empty cart: nothing to confirm
        QCOMPARE(m_screen->home.createOrder->inputs.size(), 0);
        m_screen->bloc().add(ToggleDefaultCustomer{});
        addProducts({1, 2, 3, 4});
        auto* scroll = panel()->findChild<QScrollArea*>();
        scroll->verticalScrollBar()->setValue(0);
        ConfirmButton* confirm = panel()->confirmButton();
        const auto inView = [&] {
            // The button's rectangle is mapped into the viewport's coordinates and must lie wholly
            // inside it; a half-visible button counts as out of view.
            const QRect shown(confirm->mapTo(scroll->viewport(), QPoint(0, 0)), confirm->size());
            return scroll->viewport()->rect().contains(shown);
        };
        // Proves that the button starts out of view, so the check after F12 shows that the key
        // scrolled to it.
        QVERIFY(!inView());
        QVERIFY(confirm->isEnabled());
        press({Qt::Key_F12, {}});
        QVERIFY(inView());
        QTRY_COMPARE(m_screen->home.createOrder->inputs.size(), 1);
        QTRY_VERIFY(m_screen->loaded().cartItems.isEmpty());
    }

    void orderHistoryKeyPushesTheOrders()
    {
        open();
        productSearch()->setFocus();
        press({Qt::Key_F9, {}});
        // The orders are pushed on top of the sales screen, which stays below them in the stack,
        // ready to return to.
        QCOMPARE(m_screen->navigation->stack(), (QStringList{"/home", "/orders"}));
        QVERIFY(!productSearch()->hasFocus());
    }

    void helpOverlayListsEveryKeyAndCloses_data()
    {
        QTest::addColumn<int>("closeKey");
        QTest::newRow("F1 again") << int(Qt::Key_F1);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        // A key of 0 stands for no key and makes the test click the overlay instead.
        QTest::newRow("a click") << 0;
    }
    void helpOverlayListsEveryKeyAndCloses()
    {
        QFETCH(int, closeKey);
        open();
        productSearch()->setFocus();
        KeyHelpOverlay* help = m_view->keyHelp();
        QVERIFY(!help->isVisible());
        press({Qt::Key_F1, {}});
        QVERIFY(help->isVisible());
        QCOMPARE(help->geometry(), m_view->rect());
        QCOMPARE(QApplication::focusWidget(), productSearch()); // the focus stays where the scans go
        const auto lines = help->lines();
        // One line per entry in salesKeys(). An action with two shortcuts still takes one line,
        // with both joined by a slash, as the check for the quantity key shows.
        QCOMPARE(lines.size(), salesKeys().size());
        QCOMPARE(lines.first(), std::pair(QStringLiteral("F1"), salesKeys().first().description));
        QVERIFY(lines.contains(
            std::pair(QStringLiteral("Ctrl++ / Ctrl+="), salesKey(SalesAction::moreQuantity).description)));
        QVERIFY(lines.contains(std::pair(QStringLiteral("F12"), QStringLiteral("تأكيد الطلب"))));
        if (closeKey)
            press({closeKey, {}});
        else
            QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!help->isVisible());
    }

    void controlsShowTheirKeys()
    {
        open();
        m_screen->bloc().add(ToggleDefaultCustomer{});
        // The row tool tips are read with first(), which needs at least one line in the cart.
        addProducts({1});
        CustomerSection* customer = panel()->customerSection();
        QCOMPARE(m_view->catalogue()->searchBar()->toolTip(), QStringLiteral("البحث عن منتج (F2)"));
        QCOMPARE(customer->searchField()->toolTip(), QStringLiteral("البحث عن عميل (F3)"));
        QCOMPARE(customer->addButton()->toolTip(), QStringLiteral("إضافة عميل (F4)"));
        QVERIFY(customer->walkInSwitch()->toolTip().endsWith(QStringLiteral("(F5)")));
        QVERIFY(panel()->vatRows().first()->toolTip().endsWith(QStringLiteral("(F6)")));
        QVERIFY(panel()->paymentRows().first()->toolTip().endsWith(QStringLiteral("(F7)")));
        QVERIFY(panel()->cartRows().first()->quantityLabel()->toolTip().contains(QStringLiteral("Ctrl++")));
        QCOMPARE(panel()->cartRows().first()->removeButton()->toolTip(), QStringLiteral("حذف (Del)"));
        QCOMPARE(panel()->confirmButton()->toolTip(), QStringLiteral("تأكيد الطلب (F12)"));
        QCOMPARE(m_view->sidebar()->entries().at(1)->toolTip(), QStringLiteral("الطلبات السابقة (F9)"));
    }

    // Every control of the screen and its dialogs has a name, in each state
    // that shows more of them.
    void everyPressableControlHasAName()
    {
        open();
        QCOMPARE(namelessControls(m_screen->window.get()), QStringList());
        // The painted cards' add buttons, one per card in view, press like a tap.
        ProductGridView* grid = m_view->catalogue()->grid();
        // The cards are painted, not widgets, so their buttons exist only as accessible children
        // of the grid's viewport. Each child answers for one card.
        QAccessibleInterface* cards = QAccessible::queryAccessibleInterface(grid->viewport());
        QCOMPARE(cards->childCount(), 5);
        QAccessibleInterface* add = cards->child(2);
        QCOMPARE(add->role(), QAccessible::Button);
        QCOMPARE(add->text(QAccessible::Name), QStringLiteral("إضافة Bread"));
        QCOMPARE(cards->indexOfChild(add), 2);
        // An accessible rectangle is in screen coordinates, so the painted button's place is
        // mapped to the screen before comparing. This ties the spoken button to the spot where the
        // delegate draws it.
        QCOMPARE(
            add->rect().center(),
            grid->viewport()->mapToGlobal(
                ProductCardDelegate::addButtonRect(grid->cardRect(2), grid->layoutDirection()).center()));
        QCOMPARE(cards->childAt(add->rect().center().x(), add->rect().center().y()), add);
        add->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(cartIds(), QList<int>{3});
        // The bread is taken out and added again after product 1, so that first() below is the
        // line with the edited price.
        m_screen->bloc().add(RemoveFromCart{3});
        addProducts({1, 3});
        m_screen->bloc().add(UpdateCartItem{1, 9.0, 1});  // the reset button shows
        m_screen->bloc().add(SelectClient{someClient()}); // the chosen customer's cross
        QTest::mouseClick(m_view->catalogue()->sidebarToggle(), Qt::LeftButton);
        QVERIFY(m_view->sidebar()->isVisible());
        QVERIFY(panel()->cartRows().first()->resetButton()->isVisible());
        QCOMPARE(namelessControls(m_screen->window.get()), QStringList());
        QCOMPARE(panel()->cartRows().first()->removeButton()->accessibleName(),
                 QStringLiteral("حذف ABC Juice"));
        press({Qt::Key_F1, {}});
        QCOMPARE(namelessControls(m_screen->window.get()), QStringList());
        // F1 again closes the help, so the dialogs below come up over the plain screen.
        press({Qt::Key_F1, {}});

        // F4 opens the add-customer dialog; the 0 stands for tapping a cart line, which opens the
        // edit dialog.
        for (const int key : {int(Qt::Key_F4), 0}) {
            if (key) {
                press({key, {}});
            } else {
                CartItemRow* row = panel()->cartRows().first();
                QTest::mouseClick(row, Qt::LeftButton, {}, row->nameLabel()->geometry().center());
            }
            QPointer<QDialog> dialog;
            // QTRY_VERIFY evaluates its expression again on each try, so the assignment repeats
            // the search until a visible dialog is found.
            QTRY_VERIFY((dialog = m_screen->window->findChild<QDialog*>()) && dialog->isVisible());
            QCOMPARE(namelessControls(dialog.data()), QStringList());
            dialog->reject();
            // The first dialog has to be gone before the next round, or the search there could
            // find it again.
            QTRY_VERIFY(!dialog || !dialog->isVisible());
        }
    }

    // Escape closes each dialog of the sales screen and sends nothing.
    void escapeClosesDialogs_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("edit a cart line") << "edit";
        QTest::newRow("add a customer") << "customer";
        QTest::newRow("log out") << "logout";
    }
    void escapeClosesDialogs()
    {
        QFETCH(QString, dialog);
        open();
        addProducts({1});
        if (dialog == "edit") {
            CartItemRow* row = panel()->cartRows().first();
            QTest::mouseClick(row, Qt::LeftButton, {}, row->nameLabel()->geometry().center());
        } else if (dialog == "customer") {
            press({Qt::Key_F4, {}});
        } else {
            // The log-out button is in the sidebar, so that has to be opened first.
            QTest::mouseClick(m_view->catalogue()->sidebarToggle(), Qt::LeftButton);
            QTest::mouseClick(m_view->sidebar()->logoutButton(), Qt::LeftButton);
        }
        QPointer<QDialog> shown;
        QTRY_VERIFY((shown = m_screen->window->findChild<QDialog*>()) && shown->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(shown->windowHandle()));
        // Escape goes to the control that has the focus inside the dialog, as from a keyboard, or
        // to the dialog itself if none has.
        QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown.data(), Qt::Key_Escape);
        QTRY_VERIFY(!shown || !shown->isVisible());
        // Nothing may have happened behind the closed dialog: the line keeps its quantity, the
        // route is unchanged, and neither a log-out nor a client call was made.
        QCOMPARE(m_screen->loaded().cartItems.first().quantity, 1);
        QCOMPARE(m_screen->navigation->stack(), QStringList{"/home"});
        QVERIFY(m_screen->logout->inputs.isEmpty());
        QVERIFY(m_screen->clientCalls.isEmpty());
    }

    // After each key, a scan still reaches the cart, and no field keeps the
    // scanned code.
    void scansStillWorkAfterEveryKey_data()
    {
        QTest::addColumn<QList<Press>>("presses");
        QTest::newRow("F1 help open") << QList<Press>{{Qt::Key_F1, {}}};
        QTest::newRow("F2 product search") << QList<Press>{{Qt::Key_F2, {}}};
        QTest::newRow("F3 customer search") << QList<Press>{{Qt::Key_F3, {}}};
        QTest::newRow("F4 add-customer dialog") << QList<Press>{{Qt::Key_F4, {}}};
        QTest::newRow("F5 walk-in") << QList<Press>{{Qt::Key_F5, {}}};
        QTest::newRow("F6 VAT") << QList<Press>{{Qt::Key_F6, {}}};
        QTest::newRow("F7 payment") << QList<Press>{{Qt::Key_F7, {}}};
        QTest::newRow("Ctrl+Up, Ctrl++")
            << QList<Press>{{Qt::Key_Up, Qt::ControlModifier}, {Qt::Key_Plus, Qt::ControlModifier}};
        QTest::newRow("Delete") << QList<Press>{{Qt::Key_Delete, {}}};
        // F5 comes first because F12 needs a customer as well as a line; the walk-in customer is
        // the quickest one.
        QTest::newRow("F12 confirm") << QList<Press>{{Qt::Key_F5, {}}, {Qt::Key_F12, {}}};
    }
    void scansStillWorkAfterEveryKey()
    {
        QFETCH(QList<Press>, presses);
        open();
        addProducts({1});
        pressAll(presses);
        // After F12 an order is under way and empties the cart when it is done. The scan waits for
        // that, so its line belongs to the next sale.
        QTRY_VERIFY(!m_screen->loaded().isCheckingOut);
        // Remembered before the scan, because the scan may move the focus, and it is the field
        // focused at its start that could have caught the characters.
        QWidget* focused = QApplication::focusWidget();
        scan(QStringLiteral("ABC123"));
        // ABC123 is the code of product 3. The cart held only product 1 at most, so one unit means
        // that the scan was counted exactly once.
        QTRY_COMPARE(quantityOf(3), 1);
        if (auto* field = qobject_cast<QLineEdit*>(focused))
            QVERIFY2(!field->text().contains(QStringLiteral("ABC123")), qPrintable(field->text()));
        QCOMPARE(productSearch()->text(), QString());
        // The F4 row scans with the dialog still open. It is closed here, before cleanup() takes
        // the screen down.
        if (auto* dialog = m_screen->window->findChild<QDialog*>())
            dialog->reject();
    }
};

QTEST_MAIN(TestSalesKeys)
#include "test_sales_keys.moc"
