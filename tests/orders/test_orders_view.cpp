#include "data/print/order_receipt_data.h"
#include "orders_fakes.h"
#include "paged_list.h"
#include "presentation/base/application_theme.h"
#include "presentation/base/data_table_cell.h"
#include "presentation/base/loading_overlay.h"
#include "presentation/base/pagination_bar.h"
#include "presentation/orders/components/download_control.h"
#include "presentation/orders/components/message_bar.h"
#include "presentation/orders/components/order_card.h"
#include "presentation/orders/components/orders_table.h"
#include "presentation/orders/components/selection_marker.h"
#include "presentation/orders/view/orders_view.h"
#include "presentation/orders/viewModel/orders_cubit.h"
#include "screen_window.h"
#include "widget_probes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace
{
constexpr auto kSearchDelay = 20ms;
constexpr auto kClearDelay = 150ms;

Order order(const QString& id, std::function<void(Order&)> change = {})
{
    Order o;
    o.id = id;
    o.orderNumber = QStringLiteral("ORD-") + id;
    o.date = QDateTime(QDate(2025, 3, 5), QTime(14, 30));
    o.totalAmount = 1250.5;
    o.status = QStringLiteral("completed");
    o.paymentMethod = QStringLiteral("cash");
    o.client = {QStringLiteral("محمد العتيبي"), QStringLiteral("0551234567")};
    if (change)
        change(o);
    return o;
}

QList<Order> someOrders()
{
    const char* names[] = {"محمد العتيبي", "سارة القحطاني", "عميل نقدي", "نورة الشمري", "فهد الدوسري"};
    const char* statuses[] = {"completed", "pending", "received", "cancelled", "completed"};
    const char* payments[] = {"cash", "Card", "credit", "cash", "Card"};
    QList<Order> orders;
    for (int i = 0; i < 5; ++i)
        orders.append(order(QString::number(1041 - i), [&](Order& o) {
            o.client.name = QString::fromUtf8(names[i]);
            o.status = QString::fromUtf8(statuses[i]);
            o.paymentMethod = QString::fromUtf8(payments[i]);
            o.totalAmount = 87.25 + 113.4 * i;
            o.date = QDateTime(QDate(2025, 1, 9 + i), QTime(10, 0));
        }));
    return orders;
}

struct Screen {
    std::shared_ptr<FakeGetOrders> getOrders = std::make_shared<FakeGetOrders>();
    std::shared_ptr<FakeGetOrderById> getOrderById = std::make_shared<FakeGetOrderById>();
    std::shared_ptr<FakePrintService> print = std::make_shared<FakePrintService>();
    std::shared_ptr<FakePdfDownload> download = std::make_shared<FakePdfDownload>();
    std::shared_ptr<OrdersCubit> cubit =
        std::make_shared<OrdersCubit>(getOrders, getOrderById, print, download, kSearchDelay);
    QList<InvoicePdfData> opened;
    std::function<std::expected<OpenResult, QString>(const InvoicePdfData&)> opener =
        [this](const InvoicePdfData& data) -> std::expected<OpenResult, QString> {
        opened.append(data);
        return OpenResult{OpenResultType::done, QStringLiteral("done")};
    };
    ScreenWindow window;
    QPointer<OrdersView> view;

    explicit Screen(QList<Order> orders = someOrders(),
                    std::optional<Pagination> pagination = Pagination{1, 5, 1})
    {
        answerRows(*getOrders, std::move(orders), pagination);
        getOrderById->answer = [](const QString& id) {
            OrderDetails d;
            d.orderNumber = QStringLiteral("ORD-") + id;
            return Result<OrderDetails>(d);
        };
        download->answer = [](const QString&) { return PdfDownloadResult(DownloadedPdf{"%PDF-1.7"}); };
    }

    // Pushed over the sales screen, as the sidebar opens it.
    OrdersView* open(QSize size = {1280, 720})
    {
        window.host.resize(size);
        window.addPlainRoute(QStringLiteral("/home"));
        window.navigation.addRoute(QStringLiteral("/orders"), [this] {
            return new OrdersView(cubit, window.navigation,
                                  {kSearchDelay, kClearDelay, [this](const auto& d) { return opener(d); }});
        });
        view = window.open<OrdersView>(QStringLiteral("/home"), QStringLiteral("/orders"));
        return view;
    }

    OrdersLoaded loaded() const { return std::get<OrdersLoaded>(cubit->state()); }
    bool isLoaded() const { return std::holds_alternative<OrdersLoaded>(cubit->state()); }

    OrdersTable* table() const { return view->findChild<OrdersTable*>(); }
    QList<OrderCard*> cards() const { return view->findChildren<OrderCard*>(); }

    QStringList rowTexts(int row) const { return cellTexts(table()->rows().at(row)); }

    QWidget* rowOrCard(const QString& id) const
    {
        if (auto* t = table())
            for (QWidget* row : t->rows())
                if (row->property("orderId") == id)
                    return row;
        for (auto* card : cards())
            if (card->property("orderId") == id)
                return card;
        return nullptr;
    }

    void clickMarker(const QString& id) const
    {
        QTest::mouseClick(rowOrCard(id)->findChild<SelectionMarker*>(), Qt::LeftButton);
    }

    void clickDownload(const QString& id) const
    {
        QTest::mouseClick(rowOrCard(id)->findChild<DownloadControl*>()->button(), Qt::LeftButton);
    }

    QString labelText(const QString& objectName) const { return shownLabelText(view, objectName); }
};
} // namespace

class TestOrdersView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        applyApplicationTheme();
    }

    // Cards below 800 pixels, the table from 800 on; both write riyals.
    void layoutFollowsTheBodyWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cards");
        QTest::newRow("799") << 799 << true;
        QTest::newRow("800") << 800 << false;
    }
    void layoutFollowsTheBodyWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, cards);
        Screen s({order("7")});
        s.open({width, 720});
        QTRY_VERIFY(s.isLoaded());
        QTRY_COMPARE(s.cards().size(), cards ? 1 : 0);
        QCOMPARE(s.table() != nullptr, !cards);
        if (cards)
            QCOMPARE(s.cards().first()->values(),
                     (QStringList{"محمد العتيبي", "5/3/2025", "1250.50 ر.س", "نقدا"}));
        else
            QCOMPARE(s.rowTexts(0).at(2), QStringLiteral("1250.50 ر.س"));
    }

    void resizingAcrossTheLineSwitchesLayout()
    {
        Screen s({order("7")});
        s.open({1024, 720});
        QTRY_VERIFY(s.table());
        s.window.host.resize(700, 720);
        QTRY_COMPARE(s.cards().size(), 1);
        QVERIFY(!s.table());
    }

    // Table columns from the leading edge: status, payment, amount, date, client, number.
    void tableCellsFormatTheirValues_data()
    {
        QTest::addColumn<Order>("input");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("known words") << order("42") << QStringList{"مكتمل",    "نقدا",         "1250.50 ر.س",
                                                                   "5/3/2025", "محمد العتيبي", "42"};
        QTest::newRow("no leading zeros, received") << order("43", [](Order& o) {
            o.date = QDateTime(QDate(2025, 1, 9), QTime(8, 5));
            o.status = "received";
            o.paymentMethod = "Credit";
            o.totalAmount = 0;
        }) << QStringList{"تم الاستلام", "آجل", "0.00 ر.س", "9/1/2025", "محمد العتيبي", "43"};
        QTest::newRow("unknown values unchanged") << order("44", [](Order& o) {
            o.status = "Completed";
            o.paymentMethod = "CASH";
            o.totalAmount = 99.999;
        }) << QStringList{"Completed", "CASH", "100.00 ر.س", "5/3/2025", "محمد العتيبي", "44"};
    }
    void tableCellsFormatTheirValues()
    {
        QFETCH(Order, input);
        QFETCH(QStringList, cells);
        Screen s({input});
        s.open();
        QTRY_VERIFY(s.table());
        QCOMPARE(s.rowTexts(0), cells);
    }

    // Only the exact "completed" gets the green badge.
    void cardBadgeColour_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("green");
        QTest::newRow("completed") << "completed"
                                   << "مكتمل" << true;
        QTest::newRow("received") << "received"
                                  << "تم الاستلام" << false;
        QTest::newRow("RECEIVED") << "RECEIVED"
                                  << "تم الاستلام" << false;
        QTest::newRow("pending") << "pending"
                                 << "قيد الانتظار" << false;
    }
    void cardBadgeColour()
    {
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QFETCH(bool, green);
        Screen s({order("9", [&](Order& o) { o.status = status; })});
        s.open({600, 800});
        QTRY_COMPARE(s.cards().size(), 1);
        QLabel* badge = s.cards().first()->statusBadge();
        QCOMPARE(badge->text(), shown);
        QCOMPARE(badge->property("completed").toBool(), green);
        QVERIFY(
            badge->styleSheet().contains((green ? OrderCard::completedText : OrderCard::otherText).name()));
    }

    void emptyBlock_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("text");
        QTest::newRow("no search") << ""
                                   << "لا يوجد طلبات";
        QTest::newRow("search") << "zzz"
                                << "لا توجد نتائج للبحث";
    }
    void emptyBlock()
    {
        QFETCH(QString, search);
        QFETCH(QString, text);
        Screen s({}, Pagination{1, 0, 0});
        s.open();
        QTRY_VERIFY(s.isLoaded());
        if (!search.isEmpty()) {
            QTest::keyClicks(s.view->searchBox(), search);
            QTRY_COMPARE(s.getOrders->inputs.size(), 2);
            QTRY_VERIFY(s.isLoaded());
        }
        QTRY_COMPARE(s.labelText(QStringLiteral("emptyMessage")), text);
        auto* bar = s.view->findChild<PaginationBar*>();
        QVERIFY(bar);
        QCOMPARE(bar->rangeLabel()->text(), QStringLiteral("عرض 1-0 من 0"));
    }

    void noPagingDataNoBar()
    {
        Screen s({order("1")}, std::nullopt);
        s.open();
        QTRY_VERIFY(s.table());
        QVERIFY(!s.view->findChild<PaginationBar*>());
    }

    // About a second after the last key at the real delays: here both halves are short.
    void searchWaitsForBothDelays()
    {
        Screen s;
        s.open();
        QTRY_VERIFY(s.isLoaded());
        QTest::keyClicks(s.view->searchBox(), QStringLiteral("104"));
        QTRY_COMPARE(s.getOrders->inputs.size(), 2);
        QTest::qWait(4 * kSearchDelay.count());
        QCOMPARE(s.getOrders->inputs,
                 (QList<GetOrdersInput>{{1, 10, std::nullopt}, {1, 10, QStringLiteral("104")}}));
    }

    void retryLoadsEverythingAndKeepsTheSearchText()
    {
        Screen s;
        answerFailure(*s.getOrders, {-6, QStringLiteral("لا يوجد اتصال بالانترنت")});
        s.open();
        QTRY_COMPARE(s.labelText(QStringLiteral("errorMessage")), QStringLiteral("لا يوجد اتصال بالانترنت"));
        QVERIFY(s.view->printButton() && s.view->printButton()->isVisible());
        QTest::keyClicks(s.view->searchBox(), QStringLiteral("abc"));
        QTRY_COMPARE(s.getOrders->inputs.size(), 2);

        answerRows(*s.getOrders, someOrders(), Pagination{1, 5, 1});
        QTest::mouseClick(s.view->findChild<QPushButton*>(QStringLiteral("retryButton")), Qt::LeftButton);
        QTRY_VERIFY(s.table());
        QCOMPARE(s.getOrders->inputs.last(), (GetOrdersInput{1, 10, std::nullopt}));
        QCOMPARE(s.view->searchBox()->text(), QStringLiteral("abc"));
        QCOMPARE(s.table()->rows().size(), 5);
    }

    void selectingARowRedrawsIt()
    {
        Screen s;
        s.open();
        QTRY_VERIFY(s.table());
        s.clickMarker("1040");
        QTRY_COMPARE(s.loaded().selectedOrderIds, QStringList{"1040"});
        s.clickMarker("1038");
        QTRY_COMPARE(s.loaded().selectedOrderIds, QStringList{"1038"});
        QTRY_VERIFY(s.rowOrCard("1038")->property("selected").toBool());
        QVERIFY(!s.rowOrCard("1040")->property("selected").toBool());
        auto cells = s.rowOrCard("1038")->findChildren<DataTableCell*>();
        QCOMPARE(cells.first()->textColor(), QColor(Qt::black));
        QVERIFY(s.rowOrCard("1038")->findChild<SelectionMarker*>()->isSelected());
        QCOMPARE(s.rowOrCard("1040")->findChildren<DataTableCell*>().first()->textColor(),
                 OrdersTable::rowText);
    }

    void pagingBarAsksTheHolder()
    {
        Screen s(someOrders(), Pagination{1, 115, 12});
        s.open();
        QTRY_VERIFY(s.table());
        auto* bar = s.view->findChild<PaginationBar*>();
        QCOMPARE(bar->rangeLabel()->text(), QStringLiteral("عرض 1-10 من 115"));
        QTest::mouseClick(bar->pageButtons().last(), Qt::LeftButton);
        QTRY_COMPARE(s.getOrders->inputs.size(), 2);
        QCOMPARE(s.getOrders->inputs.last(), (GetOrdersInput{12, 10, std::nullopt}));
    }

    // Green only for a reprint that printed everything; every other message is red.
    void messageBarColour_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<std::optional<PrintResult>>("printed");
        QTest::addColumn<bool>("fetchFails");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("green");
        QTest::newRow("nothing selected")
            << "" << std::optional<PrintResult>() << false << "لا توجد طلبات محددة للطباعة" << false;
        QTest::newRow("printed") << "1040" << std::optional<PrintResult>(PrintResult{true, "ok"}) << false
                                 << "تمت طباعة 1 طلب/طلبات بنجاح" << true;
        QTest::newRow("no printer set up")
            << "1040" << std::optional(PrintResult::error("لم يتم إعداد الطابعة")) << false
            << "لم يتم إعداد الطابعة" << false;
        QTest::newRow("order not fetched")
            << "1040" << std::optional<PrintResult>() << true << "Order not found" << false;
    }
    void messageBarColour()
    {
        QFETCH(QString, select);
        QFETCH(std::optional<PrintResult>, printed);
        QFETCH(bool, fetchFails);
        QFETCH(QString, message);
        QFETCH(bool, green);
        Screen s;
        if (printed)
            s.print->answer = [printed](const auto&) { return *printed; };
        if (fetchFails)
            s.getOrderById->answer = [](const QString&) {
                return Result<OrderDetails>(
                    std::unexpected(Failture{404, QStringLiteral("Order not found")}));
            };
        s.open();
        QTRY_VERIFY(s.table());
        if (!select.isEmpty())
            s.clickMarker(select);
        QTest::mouseClick(s.view->printButton(), Qt::LeftButton);

        MessageBar* bar = s.view->messageBar();
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->message(), message);
        QCOMPARE(bar->isSuccess(), green);
        // The message stays until the screen clears it from the state.
        QCOMPARE(s.loaded().errorMessage, std::optional<QString>(message));
        QTRY_COMPARE(s.loaded().errorMessage, std::optional<QString>());
        QVERIFY(!bar->isVisible());
    }

    // A later state that still carries the message shows it again, in the same colour.
    void repeatedMessageKeepsItsColour()
    {
        Screen s;
        s.open();
        QTRY_VERIFY(s.table());
        s.clickMarker("1040");
        QTest::mouseClick(s.view->printButton(), Qt::LeftButton);
        QTRY_VERIFY(s.view->messageBar()->isVisible());
        QVERIFY(s.view->messageBar()->isSuccess());
        QTest::mouseClick(s.view->messageBar()->dismissButton(), Qt::LeftButton);
        QVERIFY(!s.view->messageBar()->isVisible());

        s.clickMarker("1039");
        QVERIFY(s.loaded().errorMessage);
        QVERIFY(s.view->messageBar()->isVisible());
        QVERIFY(s.view->messageBar()->isSuccess());

        // The empty-selection text never turns green, even right after a good run.
        s.clickMarker("1039");
        QTest::mouseClick(s.view->printButton(), Qt::LeftButton);
        QCOMPARE(s.view->messageBar()->message(), QStringLiteral("لا توجد طلبات محددة للطباعة"));
        QVERIFY(!s.view->messageBar()->isSuccess());
    }

    void overlayBlocksWhilePrinting()
    {
        Screen s;
        s.open();
        QTRY_VERIFY(s.table());
        s.clickMarker("1041");
        s.print->gate.hold();
        QTest::mouseClick(s.view->printButton(), Qt::LeftButton);
        QTRY_VERIFY(s.view->overlay()->isVisible());
        QCOMPARE(s.view->overlay()->geometry(), s.view->rect());
        // A second press lands on the overlay.
        QTest::mouseClick(s.view->overlay(), Qt::LeftButton, {},
                          s.view->printButton()->mapTo(s.view, QPoint(5, 5)));
        s.print->gate.release();
        QTRY_VERIFY(!s.view->overlay()->isVisible());
        QCOMPARE(s.print->printed.size(), 1);
    }

    // While one invoice downloads its row shows progress and the screen is
    // blocked; the finished download is opened once and then cleared.
    void downloadOpensTheInvoice()
    {
        Screen s;
        s.open();
        QTRY_VERIFY(s.table());
        s.download->gate.hold();
        s.clickDownload("1039");
        QTRY_VERIFY(s.view->overlay()->isVisible());
        QCOMPARE(s.rowOrCard("1039")->findChild<DownloadControl*>()->button(), nullptr);
        QVERIFY(s.rowOrCard("1040")->findChild<DownloadControl*>()->button());
        s.download->gate.release();

        QTRY_COMPARE(s.opened.size(), 1);
        QCOMPARE(s.opened.first(), (InvoicePdfData{QStringLiteral("invoice_ORD-1039.pdf"), "%PDF-1.7"}));
        QTRY_COMPARE(s.loaded().downloadedInvoice, std::nullopt);
        QVERIFY(!s.view->overlay()->isVisible());
        QVERIFY(!s.view->messageBar()->isVisible());
        QCOMPARE(s.opened.size(), 1);
    }

    void downloadFailureIsRed()
    {
        Screen s;
        s.download->answer = [](const QString&) {
            return PdfDownloadResult(std::unexpected(
                PdfDownloadError{QStringLiteral("Exception: Failed to download PDF: empty response")}));
        };
        s.open();
        QTRY_VERIFY(s.table());
        s.clickDownload("1041");
        QTRY_VERIFY(s.view->messageBar()->isVisible());
        QCOMPARE(s.view->messageBar()->message(),
                 QStringLiteral("فشل تحميل الفاتورة: Exception: Failed to download PDF: empty response"));
        QVERIFY(!s.view->messageBar()->isSuccess());
        QVERIFY(s.opened.isEmpty());
    }

    // A file that cannot be opened or written gives the red bar, and the
    // invoice is cleared so the next download opens normally.
    void invoiceThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<bool>("launcherAccepts");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("no viewer") << "ORD-7" << false
                                   << "تعذر فتح الفاتورة: there are some errors when open ";
        QTest::newRow("path separator") << "A/7" << true << "تعذر فتح الفاتورة: ";
    }
    void invoiceThatCannotBeOpened()
    {
        QFETCH(QString, orderNumber);
        QFETCH(bool, launcherAccepts);
        QFETCH(QString, messageStart);
        QTemporaryDir temp;
        QList<QUrl> launched;
        Screen s({order("7", [&](Order& o) { o.orderNumber = orderNumber; }), order("8")});
        s.opener = [&](const InvoicePdfData& data) {
            s.opened.append(data);
            return openInvoicePdf(data, temp.path(), [&](const QUrl& url) {
                launched.append(url);
                return launcherAccepts;
            });
        };
        s.open();
        QTRY_VERIFY(s.table());
        s.clickDownload("7");
        QTRY_VERIFY(s.view->messageBar()->isVisible());
        QVERIFY2(s.view->messageBar()->message().startsWith(messageStart),
                 qPrintable(s.view->messageBar()->message()));
        QVERIFY(s.view->messageBar()->message().size() > messageStart.size());
        QVERIFY(!s.view->messageBar()->isSuccess());
        QTRY_COMPARE(s.loaded().downloadedInvoice, std::nullopt);

        launcherAccepts = true;
        s.clickDownload("8");
        QTRY_COMPARE(s.opened.size(), 2);
        QTRY_COMPARE(launched.size(), orderNumber.contains('/') ? 1 : 2);
        QCOMPARE(launched.last().toLocalFile(),
                 QDir(temp.path()).filePath(QStringLiteral("invoice_ORD-8.pdf")));
    }

    void backReturnsToTheOpener()
    {
        Screen s;
        s.open();
        QTRY_VERIFY(s.isLoaded());
        QTest::mouseClick(s.view->backButton(), Qt::LeftButton);
        QCOMPARE(s.window.navigation.location(), QStringLiteral("/home"));
        QTRY_VERIFY(!s.view);
    }

    void screenshots()
    {
        const QString out = qEnvironmentVariable("TARVENDO_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("set TARVENDO_SCREENSHOT_DIR to save the order history");
        QDir().mkpath(out);
        for (const auto& [size, name] : {std::pair{QSize(1280, 720), QStringLiteral("orders.png")},
                                         std::pair{QSize(600, 900), QStringLiteral("orders-cards.png")}}) {
            Screen s(someOrders(), Pagination{1, 47, 5});
            s.open(size);
            QTRY_VERIFY(s.isLoaded());
            s.clickMarker("1040");
            QTest::qWait(400);
            QVERIFY(s.window.host.grab().save(QDir(out).filePath(name)));
        }
    }
};

QTEST_MAIN(TestOrdersView)
#include "test_orders_view.moc"
