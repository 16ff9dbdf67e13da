/*
 * Drives a whole home screen from outside, with scripted answers behind its bloc, and checks what
 * a cashier would see and what is left in the preferences. A test first prepares the scripts,
 * stored preferences or its own bloc, then calls open(), because the first load already uses them.
 * From there it clicks, resizes, adds events or publishes states, and compares the visible body,
 * geometry, toasts and navigation stack. Plain comparisons right after a step demand that the
 * effect is already there, while the QTRY ones let the event loop run for timers, closing and
 * navigation.
 */
#include "home_screen.h"

#include "presentation/home/components/catalogue_area.h"
#include "presentation/home/components/order_panel.h"
#include "presentation/home/components/print_error_box.h"
#include "presentation/home/components/printing_badge.h"
#include "presentation/home/components/sidebar.h"

#include "presentation/home/components/barcode_search_bar.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace
{
// Toasts are compared with these texts in full, so a change of wording on the screen has to be
// repeated here.
const QString kOrderCreated = QStringLiteral("تم إنشاء الطلب بنجاح");
const QString kReceiptSent = QStringLiteral("تم إرسال الفاتورة إلى الطابعة");
const QString kPrintFailed = QStringLiteral("فشلت الطباعة - يرجى التحقق من إعدادات الطابعة");

using Toasts = QList<std::pair<Toast, QString>>;

// The bodies exclude each other; bodyOf() enforces that on every call.
enum class Body { progress, error, tooSmall, working };

// Adds up the four visibility flags and accepts only a sum of 1: an error view left showing above
// the working layout would give 2. isVisible() also needs every ancestor to be shown, so the
// window has to be open before the call. qFatal ends the whole run, since the QVERIFY macros
// return without a value and cannot be used in a function that returns a Body.
Body bodyOf(const HomeView* view)
{
    const int shown = int(view->progressView()->isVisible()) + int(view->errorView()->isVisible()) +
                      int(view->tooSmallView()->isVisible()) + int(view->workingLayout()->isVisible());
    if (shown != 1)
        qFatal("the screen shows %d bodies at once", shown);
    if (view->progressView()->isVisible())
        return Body::progress;
    if (view->errorView()->isVisible())
        return Body::error;
    // The sum was 1 and two candidates are ruled out, so if the too-small view is hidden the
    // working layout must be the one on show.
    return view->tooSmallView()->isVisible() ? Body::tooSmall : Body::working;
}
} // namespace

// Lets Body be a column type for addColumn and QFETCH. The macro specialises a Qt template and so
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Body)

class TestHomeView : public QObject
{
    Q_OBJECT
private:
    // Owns the window, the bloc's scripted surroundings and the navigation of the running test;
    // pointers such as view are borrowed from it and end with it.
    std::unique_ptr<HomeScreen> m_screen;

private Q_SLOTS:
    // Qt Test calls this once, before the first init(), so the application-wide setup is in place
    // when the first screen is built.
    void initTestCase() { HomeScreen::setUpApplication(); }
    // Runs before every test function and again before every data row, so scripts and carts do not
    // carry over from one row to the next.
    void init() { m_screen = std::make_unique<HomeScreen>(); }
    // Also runs when a test has failed and returned early, so its window is gone before the next
    // one is built.
    void cleanup() { m_screen.reset(); }

    // The rows pin the border, where 800 is still too small and 801 is enough, and the precedence:
    // while loading, the progress view wins even in a narrow window. Qt Test fills this table
    // first and then runs the function of the same name once per row.
    void bodyFollowsStateAndWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("catalogueHeld");
        QTest::addColumn<Body>("body");
        QTest::newRow("loaded, 800 wide") << 800 << false << Body::tooSmall;
        QTest::newRow("loaded, 801 wide") << 801 << false << Body::working;
        QTest::newRow("loading, narrow") << 600 << true << Body::progress;
        QTest::newRow("loading, wide") << 1280 << true << Body::progress;
    }
    void bodyFollowsStateAndWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, catalogueHeld);
        QFETCH(Body, body);
        if (catalogueHeld) {
            // The default answer has to go first, or the load would take it and finish at once.
            // The true marks the new answer as held until release().
            m_screen->home.getProducts->script.reset();
            m_screen->home.getProducts->script.answer(catalogue(), true);
        }
        HomeView* view = m_screen->open({width, 720});
        QCOMPARE(bodyOf(view), body);
        if (catalogueHeld) {
            m_screen->home.getProducts->script.release();
            // Nothing is awaited here, so the state must have changed by the time release()
            // returns. The 600 row then falls to the too-small view and the 1280 row to the
            // working layout.
            QCOMPARE(bodyOf(view), width > 800 ? Body::working : Body::tooSmall);
        }
    }

    void narrowWindowKeepsTheCartAndTheLayoutReturns()
    {
        HomeView* view = m_screen->open({1280, 720});
        m_screen->bloc().add(AddToCart{product(1), 1});
        m_screen->window->resize(800, 720);
        QCOMPARE(bodyOf(view), Body::tooSmall);
        QStringList lines;
        for (const QLabel* label : view->tooSmallView()->findChildren<QLabel*>())
            lines.append(label->text());
        // Comparing whole lists checks the number and order of the labels too, so an additional
        // label in this view fails the test. The extra parentheses keep the commas inside the
        // braces from being read as macro arguments.
        QCOMPARE(lines, (QStringList{"الرجاء توسيع النافذة", "هذا التطبيق يتطلب شاشة أكبر",
                                     "Please expand the window"}));
        // The cart lives in the bloc's state, not in the hidden layout, which is why it can be
        // read while the layout is not shown.
        QCOMPARE(m_screen->loaded().cartItems.size(), 1);
        m_screen->window->resize(801, 720);
        QCOMPARE(bodyOf(view), Body::working);
        QCOMPARE(m_screen->loaded().cartItems.size(), 1);
    }

    void loadAsksWithTheWindowWidth()
    {
        m_screen->open({1500, 720});
        // 6 columns only above 1400.
        QCOMPARE(m_screen->loaded().gridColumnCount, 6);
    }

    void workingLayoutWidthsFollowTheLiveWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sidebarShown");
        QTest::newRow("1280, sidebar hidden") << 1280 << false;
        QTest::newRow("1280, sidebar shown") << 1280 << true;
        QTest::newRow("1000, sidebar shown") << 1000 << true;
    }
    void workingLayoutWidthsFollowTheLiveWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, sidebarShown);
        // Opens at a width that no row uses, so that the resize below is a real change and the
        // sizes cannot simply be those of the first layout.
        HomeView* view = m_screen->open({1300, 720});
        if (sidebarShown)
            QTest::mouseClick(view->catalogue()->sidebarToggle(), Qt::LeftButton);
        // Read after the click, because toggling changes the count: at 1300 it goes from 4 to 3.
        // The resize must then leave it alone.
        const int columns = m_screen->loaded().gridColumnCount;
        m_screen->window->resize(width, 720);
        QCOMPARE(view->sidebar()->isVisible(), sidebarShown);
        // At 1280 the panel is 427 wide with the sidebar hidden (1280 / 3.0) and 366 with it shown
        // (1280 / 3.5); at 1000 with the sidebar it is 286.
        QCOMPARE(view->orderPanel()->width(), qRound(width / (sidebarShown ? 3.5 : 3.0)));
        const int sidebarWidth = sidebarShown ? qRound(width * 0.25) : 0;
        if (sidebarShown)
            QCOMPARE(view->sidebar()->width(), sidebarWidth);
        // The catalogue takes what is left, so the rounding of the other two never leaves a gap:
        // 1280 - 320 - 366 = 594 with the sidebar, 1280 - 427 = 853 without.
        QCOMPARE(view->catalogue()->width(), width - sidebarWidth - view->orderPanel()->width());
        // Right to left: sidebar at the right edge, order panel at the left.
        QCOMPARE(view->orderPanel()->geometry().left(), 0);
        // QRect::right() is the last column inside the rectangle, so a sidebar flush with a 1280
        // wide window ends at 1279.
        if (sidebarShown)
            QCOMPARE(view->sidebar()->geometry().right(), width - 1);
        // The grid's columns stay as the load computed them.
        QCOMPARE(m_screen->loaded().gridColumnCount, columns);
    }

    // The tooltip names what the next click will do, not the present state, so it reads "show"
    // while the sidebar is hidden. The grid gives up one column for the sidebar.
    void sidebarToggleShowsAndHides()
    {
        HomeView* view = m_screen->open({1300, 720});
        QToolButton* toggle = view->catalogue()->sidebarToggle();
        QCOMPARE(toggle->toolTip(), QStringLiteral("إظهار الشريط الجانبي"));
        QVERIFY(!view->sidebar()->isVisible());
        QCOMPARE(m_screen->loaded().gridColumnCount, 4);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggle->toolTip(), QStringLiteral("إخفاء الشريط الجانبي"));
        QVERIFY(view->sidebar()->isVisible());
        QCOMPARE(m_screen->loaded().gridColumnCount, 3);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!view->sidebar()->isVisible());
    }

    // All rows fail with the same code 401, so the message alone picks the button. The match is
    // case-sensitive: "token expired" gets Retry.
    void errorViewOffersRetryOrLogin_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");
        QTest::newRow("expired session") << "Token expired"
                                         << "Go to Login";
        QTest::newRow("other failure") << "No internet connection"
                                       << "Retry";
        QTest::newRow("expired, other case") << "token expired"
                                             << "Retry";
    }
    void errorViewOffersRetryOrLogin()
    {
        QFETCH(QString, message);
        QFETCH(QString, button);
        m_screen->home.getCategories->script.reset();
        m_screen->home.getCategories->script.answer(std::unexpected(Failture{401, message}));
        HomeView* view = m_screen->open();
        QCOMPARE(bodyOf(view), Body::error);
        QCOMPARE(view->errorText()->text(), QStringLiteral("Error: ") + message);
        QCOMPARE(view->errorButton()->text(), button);
        // The snack bar carries the bare message; the "Error: " prefix belongs to the error view.
        QCOMPARE(m_screen->snackBar(), message);
        QVERIFY(m_screen->toasts().isEmpty());
    }

    void goToLoginClearsTheSessionAndReplacesTheStack()
    {
        auto& prefs = *m_screen->home.prefs;
        // Fills everything a login leaves behind, so that the empty values checked after the click
        // prove a removal and not just a fresh store.
        QCoro::waitFor(prefs.saveUserInfo(PosUser{5, "Sara", "Ali", "cashier", "tok-1"}));
        QCoro::waitFor(prefs.saveUserToken("tok-1"));
        QCoro::waitFor(prefs.saveFullTenantInfo(
            Tenant{9, "Rayhan", std::nullopt, "0110000000", "", "", "", "", "active", true}));
        QCoro::waitFor(prefs.saveVatOptions({{1, "VAT 15", 15.0, true}}));
        m_screen->home.getCategories->script.reset();
        m_screen->home.getCategories->script.answer(std::unexpected(Failture{401, "Token expired"}));
        HomeView* view = m_screen->open();
        // Has to be attached before the click, while the bloc is still there to be watched.
        QSignalSpy blocClosed(&m_screen->bloc(), &StateHolderBase::closed);
        // Puts the focus into the screen that is about to be replaced, so the navigation also has
        // to cope with a focused widget going away.
        view->errorView()->setFocus();
        QTest::mouseClick(view->errorButton(), Qt::LeftButton);
        // A stack of exactly one entry means that /home was replaced and not covered, so there is
        // no way back to it without a login.
        QTRY_COMPARE(m_screen->navigation->stack(), QStringList{QStringLiteral("/login")});
        QVERIFY(prefs.getUserToken().isEmpty());
        QVERIFY(prefs.getUserName().isEmpty());
        QVERIFY(!prefs.getFullTenant());
        QCOMPARE(prefs.getVatOptions().size(), 1); // only the session and the shop go
        // Still the one request from open(): this button must not start another load as Retry
        // does.
        QCOMPARE(m_screen->home.getCategories->inputs.size(), 1);
        QTRY_COMPARE(blocClosed.size(), 1);
    }

    // Unreadable stored VAT options would book every sale at 0 %: the screen
    // does not sell with them and sends the cashier to log in again.
    void unreadableVatOptionsSendTheCashierToLogin()
    {
        auto& home = m_screen->home;
        // Written directly to the settings, past the saving methods of prefs. The text is
        // well-formed JSON, so it is the content of the entry that makes it unreadable, not its
        // syntax.
        home.settings->setValue(QStringLiteral("VAT_OPTIONS"),
                                QStringLiteral(R"([{"id":1.0,"title":"VAT"}])"));
        HomeView* view = m_screen->open();
        QCOMPARE(bodyOf(view), Body::error);
        QCOMPARE(view->errorText()->text(), QStringLiteral("Error: ") + HomeBloc::unreadableVatOptions);
        QCOMPARE(view->errorButton()->text(), QStringLiteral("Go to Login"));
        // The stored options are checked before anything is requested, so not even the categories
        // have been asked for.
        QVERIFY(home.getCategories->inputs.isEmpty());
        QTest::mouseClick(view->errorButton(), Qt::LeftButton);
        QTRY_COMPARE(m_screen->navigation->stack(), QStringList{QStringLiteral("/login")});
        // Readable again, so a login without VAT rates does not lead back here.
        QVERIFY(!home.prefs->hasUnreadableVatOptions());
        QVERIFY(home.prefs->getVatOptions().isEmpty());
    }

    void retryLoadsAgainWithTheWidthOfThatMoment()
    {
        m_screen->home.getCategories->script.reset();
        // Answers are used up in the order they were added: the first load fails, the retry gets
        // the categories.
        m_screen->home.getCategories->script.answer(std::unexpected(Failture{-6, "No internet connection"}));
        m_screen->home.getCategories->script.answer(std::pair{categories(), brands()});
        HomeView* view = m_screen->open({1000, 720});
        QCOMPARE(bodyOf(view), Body::error);
        m_screen->window->resize(1500, 720);
        QTest::mouseClick(view->errorButton(), Qt::LeftButton);
        QCOMPARE(bodyOf(view), Body::working);
        QCOMPARE(m_screen->home.getCategories->inputs.size(), 2);
        // The failed load ran at 1000, which is too narrow for 6 columns, so this count can only
        // come from the width at the time of the click.
        QCOMPARE(m_screen->loaded().gridColumnCount, 6);
        QCOMPARE(m_screen->navigation->location(), QStringLiteral("/home"));
    }

    // One state can raise several messages; each is shown in this order and
    // cleared by its own reset 100 ms later.
    void messagesOfOneStateInOrder_data()
    {
        QTest::addColumn<std::optional<QString>>("warning");
        QTest::addColumn<bool>("checkoutSuccess");
        QTest::addColumn<PrintStatus>("printStatus");
        QTest::addColumn<std::optional<QString>>("printError");
        QTest::addColumn<Toasts>("expected");
        // A named, typed empty value, since the type streamed into a row must match its column and
        // std::nullopt has a type of its own.
        const std::optional<QString> none;
        QTest::newRow("stock warning")
            << std::optional<QString>("Insufficient stock for Milk. Available: 5") << false
            << PrintStatus::idle << none
            << Toasts{{Toast::warning, "Insufficient stock for Milk. Available: 5"}};
        // The printing status raises no toast of its own; only the created order does.
        QTest::newRow("order created while printing")
            << none << true << PrintStatus::printing << none << Toasts{{Toast::success, kOrderCreated}};
        QTest::newRow("receipt sent")
            << none << false << PrintStatus::success << none << Toasts{{Toast::success, kReceiptSent}};
        // Without a text from the printer the screen falls back to its general message.
        QTest::newRow("print failed without a message")
            << none << false << PrintStatus::error << none << Toasts{{Toast::warning, kPrintFailed}};
        // Fixes the order: stock warning, created order, then the print result, here with the
        // printer's own text instead of the general one.
        QTest::newRow("everything at once")
            << std::optional<QString>("W") << true << PrintStatus::error
            << std::optional<QString>("لا توجد طابعة")
            << Toasts{
                   {Toast::warning, "W"}, {Toast::success, kOrderCreated}, {Toast::warning, "لا توجد طابعة"}};
    }
    void messagesOfOneStateInOrder()
    {
        QFETCH(std::optional<QString>, warning);
        QFETCH(bool, checkoutSuccess);
        QFETCH(PrintStatus, printStatus);
        QFETCH(std::optional<QString>, printError);
        QFETCH(Toasts, expected);
        auto bloc = std::make_unique<ScriptedHomeBloc>(m_screen->home);
        // open() takes over the bloc, so this plain pointer is the handle left for publishing. It
        // is valid only as long as the screen keeps the bloc.
        ScriptedHomeBloc* scripted = bloc.get();
        m_screen->open({1280, 720}, std::move(bloc));
        // Starts from the state that was really loaded, so only the four message fields differ and
        // no other change can raise a toast.
        HomeLoaded state = m_screen->loaded();
        state.warningMessage = warning;
        state.checkoutSuccess = checkoutSuccess;
        state.printStatus = printStatus;
        state.lastPrintError = printError;
        QElapsedTimer clock;
        // Started before publish(), so the measured time can be longer than the reset delay but
        // never shorter.
        clock.start();
        scripted->publish(state);
        QCOMPARE(m_screen->toasts(), expected);
        QTRY_VERIFY(!m_screen->loaded().warningMessage && !m_screen->loaded().checkoutSuccess &&
                    m_screen->loaded().printStatus == PrintStatus::idle);
        // A coarse Qt timer may fire up to 5 % early, which is 95 ms for a delay of 100, so the
        // limit sits a little below that.
        QVERIFY2(clock.elapsed() >= 90, "reset before its time");
        // The resets clear the message flags but leave the last print error in the state.
        QCOMPARE(m_screen->loaded().lastPrintError, printError);
        QCOMPARE(m_screen->toasts(), expected); // the reset raises nothing
    }

    void errorStateShowsASnackBarNotAToast()
    {
        auto bloc = std::make_unique<ScriptedHomeBloc>(m_screen->home);
        ScriptedHomeBloc* scripted = bloc.get();
        HomeView* view = m_screen->open({1280, 720}, std::move(bloc));
        // Publishes the state directly, so the screen's reaction is tested without going through a
        // real checkout.
        scripted->publish(HomeError{"Cart is empty"});
        QCOMPARE(m_screen->snackBar(), QStringLiteral("Cart is empty"));
        QCOMPARE(bodyOf(view), Body::error);
        QVERIFY(m_screen->toasts().isEmpty());
    }

    void checkoutToastOnceAndBadgeUntilTheReset()
    {
        m_screen->home.printer->script.reset();
        // The print job is held, so it outlasts the reset of the printing status. An immediate
        // answer would merge the two phases this test tells apart.
        m_screen->home.printer->script.answer(PrintResult{true, "تم"}, true);
        HomeView* view = m_screen->open();
        m_screen->bloc().add(AddToCart{product(1), 2});
        m_screen->bloc().add(ToggleDefaultCustomer{});
        m_screen->bloc().add(Checkout{});
        QCOMPARE(m_screen->loaded().printStatus, PrintStatus::printing);
        QVERIFY(view->printingBadge()->isVisible());
        QCOMPARE(m_screen->toasts(), (Toasts{{Toast::success, kOrderCreated}}));
        // The badge goes with the reset, 100 ms later, although the printer still works.
        QTRY_VERIFY(!view->printingBadge()->isVisible());
        // One answer is still held back, which proves that the badge follows the status in the
        // state and not the running job.
        QCOMPARE(m_screen->home.printer->script.waiting(), 1);
        QCOMPARE(m_screen->toasts(), (Toasts{{Toast::success, kOrderCreated}}));
        m_screen->home.printer->script.release();
        // toasts() keeps growing over the life of the screen, so the order message from before is
        // still first in the list.
        QTRY_COMPARE(m_screen->toasts(),
                     (Toasts{{Toast::success, kOrderCreated}, {Toast::success, kReceiptSent}}));
        QTRY_COMPARE(m_screen->loaded().printStatus, PrintStatus::idle);
        // The second reset adds nothing, and the order message was not repeated when the print
        // result came in.
        QCOMPARE(m_screen->toasts().size(), 2);
    }

    void badgeSitsAtTheBottomRight()
    {
        auto bloc = std::make_unique<ScriptedHomeBloc>(m_screen->home);
        ScriptedHomeBloc* scripted = bloc.get();
        HomeView* view = m_screen->open({1280, 720}, std::move(bloc));
        HomeLoaded state = m_screen->loaded();
        state.printStatus = PrintStatus::printing;
        scripted->publish(state);
        const QRect badge = view->printingBadge()->geometry();
        // The badge keeps 20 px from both edges. The last column of the window is 1279, so the
        // badge ends at 1259, and its last row is 699.
        QCOMPARE(badge.right(), 1280 - 1 - 20);
        QCOMPARE(badge.bottom(), 720 - 1 - 20);
        // Not over a window too narrow for the layout.
        m_screen->window->resize(700, 720);
        QVERIFY(!view->printingBadge()->isVisible());
    }

    void printErrorBoxKeepsToTwoLines_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("lines");
        QTest::newRow("short") << "Printer offline" << 1;
        // Eight repeats make 456 characters, far more than two lines can hold, so the text has to
        // be cut.
        QTest::newRow("long")
            << QString("[PrinterManager] connection refused by 192.168.1.50:9100 ").repeated(8) << 2;
    }
    void printErrorBoxKeepsToTwoLines()
    {
        QFETCH(QString, message);
        QFETCH(int, lines);
        auto bloc = std::make_unique<ScriptedHomeBloc>(m_screen->home);
        ScriptedHomeBloc* scripted = bloc.get();
        HomeView* view = m_screen->open({1280, 720}, std::move(bloc));
        QVERIFY(!view->printErrorBox()->isVisible());
        HomeLoaded state = m_screen->loaded();
        state.lastPrintError = message;
        scripted->publish(state);
        PrintErrorBox* box = view->printErrorBox();
        QVERIFY(box->isVisible());
        QCOMPARE(box->geometry().bottom(), 720 - 1 - 60);
        // A centred box has left + right = 1279, and QRect::center() halves that as an integer,
        // giving 639 and not 640.
        QCOMPARE(box->geometry().center().x(), 1280 / 2 - 1);
        const QStringList shown = box->shownLines();
        QCOMPARE(shown.size(), lines);
        // 0x2026 is the ellipsis character, which marks that text was cut from the second line. A
        // message that fits must appear unchanged.
        if (lines == 2)
            QVERIFY(shown.last().endsWith(QChar(0x2026)));
        else
            QCOMPARE(shown.first(), message);
    }

    void sidebarShopCard_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("full session")
            << true << "0112345678" << QStringList{"متجر الريحان", "سارة العتيبي", "cashier"};
        QTest::newRow("shop without a phone")
            << true << "" << QStringList{"متجر الريحان", "سارة العتيبي", "cashier"};
        // With nothing stored the three texts become "---" and do not stay blank, while the phone
        // line is hidden altogether.
        QTest::newRow("nothing stored") << false << "" << QStringList{"---", "---", "---"};
    }
    void sidebarShopCard()
    {
        QFETCH(bool, stored);
        QFETCH(QString, phone);
        QFETCH(QStringList, shown);
        auto& prefs = *m_screen->home.prefs;
        if (stored) {
            QCoro::waitFor(prefs.saveUserName("سارة العتيبي"));
            QCoro::waitFor(prefs.saveUserType("cashier"));
            QCoro::waitFor(prefs.saveTenantName("متجر الريحان"));
            QCoro::waitFor(prefs.saveFullTenantInfo(
                Tenant{9, "متجر الريحان", std::nullopt, phone, "", "", "", "", "active", true}));
        }
        HomeView* view = m_screen->open();
        // The sidebar starts hidden, and a child of a hidden widget is never visible. Without this
        // click the check of the phone line would say nothing about the phone.
        QTest::mouseClick(view->catalogue()->sidebarToggle(), Qt::LeftButton);
        Sidebar* sidebar = view->sidebar();
        QCOMPARE((QStringList{sidebar->shopName()->text(), sidebar->userName()->text(),
                              sidebar->userType()->text()}),
                 shown);
        QCOMPARE(sidebar->phoneLine()->isVisible(), !phone.isEmpty());
        if (!phone.isEmpty())
            QCOMPARE(sidebar->phone()->text(), phone);
    }

    // A receipt that printed with a printer needing attention raises a warning as well.
    void printWarningAfterTheReceipt()
    {
        const QString nearEnd = QStringLiteral("الطابعة اللاسلكية: الورق قارب على النفاد");
        m_screen->home.printer->script.reset();
        // The third value is the printer's warning. The answer is not held, so the job can finish
        // without a release().
        m_screen->home.printer->script.answer(PrintResult{true, "تم", nearEnd});
        m_screen->open();
        m_screen->bloc().add(AddToCart{product(1), 1});
        m_screen->bloc().add(ToggleDefaultCustomer{});
        m_screen->bloc().add(Checkout{});
        // Looks for single entries instead of comparing the list, so neither the order of the two
        // messages nor the toast for the created order matters here.
        QTRY_VERIFY(m_screen->toasts().contains({Toast::warning, nearEnd}));
        QVERIFY(m_screen->toasts().contains({Toast::success, kReceiptSent}));
    }

    // While printing keeps the configured network printer switched off, a notice
    // says so; it goes once the switch is set again in the printer settings.
    void switchedOffPrinterNotice()
    {
        const auto& prefs = m_screen->home.prefs;
        // The printer has to be configured before it is switched off: the notice concerns a
        // printer that is set up but not in use.
        QCoro::waitFor(prefs->savePrinterConfig(PrinterConfig::wireless("192.168.1.50", 9100)));
        QCoro::waitFor(prefs->switchOffUnreachableWireless());
        HomeView* view = m_screen->open();
        QTRY_VERIFY(view->printerSwitchedOffNotice()->isVisible());
        QVERIFY(view->printerSwitchedOffNotice()->text().contains(QStringLiteral("إعدادات الطابعة")));

        m_screen->navigation->push(QStringLiteral("/printer-settings"));
        QCoro::waitFor(prefs->saveWirelessPrintingEnabled(true));
        // The home page stays in the stack below the pushed route, so view still points to the
        // same widget after the pop.
        QVERIFY(m_screen->navigation->pop());
        QTRY_VERIFY(!view->printerSwitchedOffNotice()->isVisible());
    }

    void sidebarEntriesPushTheirScreens_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        // The number is the position in entries(). Position 0 is the home entry, which pushes
        // nothing and has its own test.
        QTest::newRow("orders") << 1 << "الطلبات السابقة"
                                << "/orders";
        QTest::newRow("clients") << 2 << "العملاء"
                                 << "/clients";
        QTest::newRow("printer settings") << 3 << "إعدادات الطابعة"
                                          << "/printer-settings";
    }
    void sidebarEntriesPushTheirScreens()
    {
        QFETCH(int, entry);
        QFETCH(QString, label);
        QFETCH(QString, route);
        HomeView* view = m_screen->open();
        QTest::mouseClick(view->catalogue()->sidebarToggle(), Qt::LeftButton);
        m_screen->bloc().add(AddToCart{product(2), 3});
        // Focus is only given in an active window. Without this wait focusWidget() could be null
        // from the start, and the check after the click would pass without proving anything.
        QVERIFY(QTest::qWaitForWindowActive(m_screen->window.get()));
        view->catalogue()->searchBar()->lineEdit()->setFocus();
        QPushButton* button = view->sidebar()->entries().at(entry);
        QCOMPARE(button->accessibleName(), label);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(m_screen->navigation->stack(), (QStringList{"/home", route}));
        // The search field had the focus. If it kept it, keystrokes meant for the pushed screen
        // would go into the covered one.
        QCOMPARE(QApplication::focusWidget(), nullptr);
        // Back on the sales screen, nothing was lost.
        QVERIFY(m_screen->navigation->pop());
        // The same pointer shows that the page was kept and not rebuilt, which is also why the
        // cart is still there.
        QCOMPARE(m_screen->view(), view);
        QCOMPARE(m_screen->loaded().cartItems.first().quantity, 3);
    }

    void homeEntryIsCurrentAndGoesNowhere()
    {
        HomeView* view = m_screen->open();
        QTest::mouseClick(view->catalogue()->sidebarToggle(), Qt::LeftButton);
        QPushButton* home = view->sidebar()->entries().at(0);
        QCOMPARE(home->accessibleName(), QStringLiteral("الرئيسية"));
        QTest::mouseClick(home, Qt::LeftButton);
        QCOMPARE(m_screen->navigation->stack(), QStringList{"/home"});
        // Drawn as the current entry: filled with the brand colour.
        QCOMPARE(home->grab().toImage().pixelColor(home->width() / 2, 4), QColor(0x00, 0x30, 0x6E));
    }

    void logoutButtonAsksThenReturnsToLogin()
    {
        QCoro::waitFor(m_screen->home.prefs->saveUserId(5));
        HomeView* view = m_screen->open();
        QTest::mouseClick(view->catalogue()->sidebarToggle(), Qt::LeftButton);
        QTest::mouseClick(view->sidebar()->logoutButton(), Qt::LeftButton);
        QDialog* dialog = nullptr;
        // The assignment inside the condition is intended: the search is repeated until the dialog
        // exists, and if it never appears the macro returns before the null pointer is used.
        QTRY_VERIFY((dialog = m_screen->window->findChild<QDialog*>(QStringLiteral("logoutDialog"))));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_COMPARE(m_screen->navigation->stack(), QStringList{"/login"});
        QCOMPARE(m_screen->logout->inputs.size(), 1);
        // The id stored before open() must reach the logout request, which is sent only once.
        QCOMPARE(m_screen->logout->inputs.first().id, 5);
    }

    void leavingClosesBothHolders()
    {
        m_screen->open();
        // Both spies are attached before go(), since afterwards the holders are on their way out.
        QSignalSpy blocClosed(&m_screen->bloc(), &StateHolderBase::closed);
        QSignalSpy clientsClosed(m_screen->clientsCubit, &StateHolderBase::closed);
        m_screen->navigation->go(QStringLiteral("/login"));
        QTRY_COMPARE(blocClosed.size(), 1);
        // Only the line above waits. By the time the bloc reports that it is closed, the clients
        // holder must have closed as well, and exactly once.
        QCOMPARE(clientsClosed.size(), 1);
    }
};

// Supplies main() with the application object, so widgets can be created from initTestCase() on.
// The moc file is included below because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TestHomeView)
#include "test_home_view.moc"
