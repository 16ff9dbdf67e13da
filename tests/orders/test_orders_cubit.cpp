#include "data/print/order_receipt_data.h"
#include "message_capture.h"
#include "orders_fakes.h"
#include "paged_list.h"
#include "presentation/orders/viewModel/orders_cubit.h"
#include "state_recorder.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace
{

constexpr auto searchDelay = 30ms;

Order order(const QString& id, const QString& number = {})
{
    Order o;
    o.id = id;
    o.orderNumber = number.isEmpty() ? QStringLiteral("ORD-") + id : number;
    return o;
}

// Page n holds orders "n-1", "n-2".
OrderListResult page(int n, int totalPages = 3)
{
    return {{order(QStringLiteral("%1-1").arg(n)), order(QStringLiteral("%1-2").arg(n))},
            Pagination{n, totalPages * 2, totalPages}};
}

OrdersLoaded loadedPage(int n, std::optional<QString> search = std::nullopt)
{
    return loadedFrom(&OrdersLoaded::orders, page(n), std::move(search));
}

OrderDetails details(const QString& number)
{
    OrderDetails d;
    d.orderNumber = number;
    d.invoiceNumber = QStringLiteral("INV-") + number;
    d.totalWithTax = 115.0;
    return d;
}

struct Fixture {
    std::shared_ptr<FakeGetOrders> getOrders = std::make_shared<FakeGetOrders>();
    std::shared_ptr<FakeGetOrderById> getOrderById = std::make_shared<FakeGetOrderById>();
    std::shared_ptr<FakePrintService> print = std::make_shared<FakePrintService>();
    std::shared_ptr<FakePdfDownload> download = std::make_shared<FakePdfDownload>();
    std::unique_ptr<OrdersCubit> cubit =
        std::make_unique<OrdersCubit>(getOrders, getOrderById, print, download, searchDelay);
    StateRecorder<OrdersCubit> rec{*cubit};

    Fixture()
    {
        answerPages(*getOrders, [](int n) { return page(n); });
        getOrderById->answer = [](const QString& id) { return Result<OrderDetails>(details(id)); };
        download->answer = [](const QString&) { return PdfDownloadResult(DownloadedPdf{"%PDF-1.7"}); };
    }

    // Page 1 loaded, optionally with one order selected; the recorder starts empty.
    void loadFirstPage(const QString& selected = {})
    {
        QCoro::waitFor(cubit->loadOrders());
        if (!selected.isEmpty())
            cubit->toggleOrderSelection(selected);
        getOrders->inputs.clear();
        rec.clear();
    }

    const OrdersLoaded& loaded() const { return std::get<OrdersLoaded>(cubit->state()); }
};

} // namespace

class TestOrdersCubit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstPage_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<OrdersState>("expected");
        QTest::newRow("rows") << "rows" << OrdersState(loadedPage(1));
        QTest::newRow("failure") << "failure" << OrdersState(OrdersError{"connectionTimeout"});
        QTest::newRow("throws") << "throws" << OrdersState(OrdersError{"Failed to load orders: boom"});
    }
    void firstPage()
    {
        QFETCH(QString, outcome);
        QFETCH(OrdersState, expected);
        Fixture f;
        if (outcome == QLatin1String("failure"))
            answerFailure(*f.getOrders, {-4, "connectionTimeout"});
        else if (outcome == QLatin1String("throws"))
            answerThrowing(*f.getOrders, "boom");

        QCoro::waitFor(f.cubit->loadOrders());

        QCOMPARE(f.getOrders->inputs, (QList<GetOrdersInput>{{1, 10, std::nullopt}}));
        QCOMPARE(f.rec.states(), (std::vector<OrdersState>{OrdersLoading{}, expected}));
    }

    // A later page keeps page 1's rows and the selection on screen while it
    // loads, then replaces the rows; page 1 again starts afresh.
    void laterPageKeepsSelection()
    {
        Fixture f;
        QCoro::waitFor(f.cubit->loadOrders(1, QStringLiteral("abc")));
        f.cubit->toggleOrderSelection("1-2");
        f.rec.clear();
        f.getOrders->inputs.clear();

        f.getOrders->gate.hold();
        auto task = f.cubit->changePage(2);
        const auto selectedOnPage1 =
            with(loadedPage(1, "abc"), [](auto& s) { s.selectedOrderIds = {"1-2"}; });
        QCOMPARE(f.rec.states(),
                 std::vector<OrdersState>{with(selectedOnPage1, [](auto& s) { s.isLoadingMore = true; })});
        f.getOrders->gate.release();
        QCoro::waitFor(task);

        QCOMPARE(f.getOrders->inputs, (QList<GetOrdersInput>{{2, 10, QStringLiteral("abc")}}));
        QCOMPARE(f.loaded(), with(loadedPage(2, "abc"), [](auto& s) { s.selectedOrderIds = {"1-2"}; }));

        f.rec.clear();
        QCoro::waitFor(f.cubit->loadOrders());
        QCOMPARE(f.rec.states(), (std::vector<OrdersState>{OrdersLoading{}, loadedPage(1)}));
    }

    void laterPageFailureBecomesError()
    {
        Fixture f;
        f.loadFirstPage("1-1");
        answerFailure(*f.getOrders, {404, "Not found"});
        QCoro::waitFor(f.cubit->changePage(2));
        QCOMPARE(f.cubit->state(), OrdersState(OrdersError{"Not found"}));
    }

    void searchDebounce_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<std::optional<QString>>("search");
        QTest::newRow("last text wins") << QStringList{"ORD", "ORD-7"} << std::optional<QString>("ORD-7");
        QTest::newRow("empty text searches nothing") << QStringList{"x", ""} << std::optional<QString>();
    }
    void searchDebounce()
    {
        QFETCH(QStringList, typed);
        QFETCH(std::optional<QString>, search);
        Fixture f;
        f.loadFirstPage("1-1");
        f.cubit->changePage(2); // the search still starts from page 1
        f.getOrders->inputs.clear();

        for (const auto& text : typed)
            f.cubit->searchOrders(text);
        QTRY_COMPARE(f.getOrders->inputs.size(), 1);
        QTest::qWait(3 * searchDelay.count());

        QCOMPARE(f.getOrders->inputs, (QList<GetOrdersInput>{{1, 10, search}}));
        QCOMPARE(f.cubit->state(), OrdersState(loadedPage(1, search)));
    }

    void closeCancelsPendingSearch()
    {
        Fixture f;
        f.cubit->searchOrders("abc");
        f.cubit->close();
        QTest::qWait(3 * searchDelay.count());
        QVERIFY(f.getOrders->inputs.isEmpty());
        QVERIFY(f.rec.states().empty());
    }

    void selection_data()
    {
        QTest::addColumn<QStringList>("toggled");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("one") << QStringList{"1-1"} << QStringList{"1-1"};
        QTest::newRow("another replaces it") << QStringList{"1-1", "1-2"} << QStringList{"1-2"};
        QTest::newRow("again clears it") << QStringList{"1-1", "1-2", "1-2"} << QStringList{};
    }
    void selection()
    {
        QFETCH(QStringList, toggled);
        QFETCH(QStringList, selected);
        Fixture f;
        f.loadFirstPage();
        for (const auto& id : toggled)
            f.cubit->toggleOrderSelection(id);
        QCOMPARE(f.loaded(), with(loadedPage(1), [&](auto& s) { s.selectedOrderIds = selected; }));
    }

    // Operations that need a loaded list change nothing before it exists.
    void operationsOutsideLoaded_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char* op : {"changePage", "toggle", "print", "download", "clearError", "clearInvoice"})
            QTest::newRow(op) << QString::fromLatin1(op);
    }
    void operationsOutsideLoaded()
    {
        QFETCH(QString, operation);
        for (const bool afterError : {false, true}) {
            Fixture f;
            if (afterError) {
                answerFailure(*f.getOrders, {500, "down"});
                QCoro::waitFor(f.cubit->loadOrders());
                f.getOrders->inputs.clear();
                f.rec.clear();
            }
            if (operation == QLatin1String("changePage"))
                QCoro::waitFor(f.cubit->changePage(2));
            else if (operation == QLatin1String("toggle"))
                f.cubit->toggleOrderSelection("1-1");
            else if (operation == QLatin1String("print"))
                QCoro::waitFor(f.cubit->printSelectedOrders());
            else if (operation == QLatin1String("download"))
                QCoro::waitFor(f.cubit->downloadInvoice(order("1-1")));
            else if (operation == QLatin1String("clearError"))
                f.cubit->clearError();
            else
                f.cubit->clearDownloadedInvoice();
            QVERIFY(f.rec.states().empty());
            QVERIFY(f.getOrders->inputs.isEmpty());
            QVERIFY(f.download->orderIds.isEmpty());
        }
    }

    void printWithNothingSelected()
    {
        Fixture f;
        f.loadFirstPage();
        QCoro::waitFor(f.cubit->printSelectedOrders());
        QCOMPARE(f.loaded().errorMessage, std::optional<QString>("لا توجد طلبات محددة للطباعة"));
        QVERIFY(f.getOrderById->inputs.isEmpty());

        f.rec.clear();
        f.cubit->clearError();
        f.cubit->clearError();
        QCOMPARE(f.rec.states(), std::vector<OrdersState>{loadedPage(1)});
    }

    void reprint_data()
    {
        QTest::addColumn<std::optional<Failture>>("fetchFailure");
        QTest::addColumn<PrintResult>("printed");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("printed") << std::optional<Failture>() << PrintResult{true, "تم"}
                                 << "تمت طباعة 1 طلب/طلبات بنجاح"
                                 << "[OrdersCubit] Successfully printed order 1-2";
        QTest::newRow("no printer configured")
            << std::optional<Failture>() << PrintResult::error("لم يتم إعداد الطابعة")
            << "لم يتم إعداد الطابعة"
            << "[OrdersCubit] Failed to print order 1-2: لم يتم إعداد الطابعة";
        QTest::newRow("order cannot be fetched")
            << std::optional<Failture>(Failture{404, "Order not found"}) << PrintResult{} << "Order not found"
            << "[OrdersCubit] Failed to fetch order 1-2: Order not found";
    }
    void reprint()
    {
        QFETCH(std::optional<Failture>, fetchFailure);
        QFETCH(PrintResult, printed);
        QFETCH(QString, summary);
        QFETCH(QString, logLine);
        Fixture f;
        if (fetchFailure)
            f.getOrderById->answer = [&](const auto&) {
                return Result<OrderDetails>(std::unexpected(*fetchFailure));
            };
        f.print->answer = [&](const auto&) { return printed; };
        f.loadFirstPage();
        QCoro::waitFor(f.cubit->printSelectedOrders()); // leaves a message the run must drop
        f.cubit->toggleOrderSelection("1-2");
        f.rec.clear();

        MessageCapture logs;
        QCoro::waitFor(f.cubit->printSelectedOrders());

        const auto selected = with(loadedPage(1), [](auto& s) { s.selectedOrderIds = {"1-2"}; });
        QCOMPARE(f.rec.states(),
                 (std::vector<OrdersState>{with(selected, [](auto& s) { s.isPrinting = true; }),
                                           with(selected, [&](auto& s) { s.errorMessage = summary; })}));
        QCOMPARE(f.getOrderById->inputs, QList<QString>{"1-2"});
        QCOMPARE(f.print->printed, fetchFailure ? QList<OrderReceiptData>{}
                                                : QList<OrderReceiptData>{toReceiptData(details("1-2"))});
        QVERIFY2(logs.lines().contains(logLine), qPrintable(logs.lines().join('\n')));
    }

    void reprintSummaries_data()
    {
        QTest::addColumn<int>("successes");
        QTest::addColumn<int>("failures");
        QTest::addColumn<std::optional<QString>>("lastError");
        QTest::addColumn<QString>("summary");
        QTest::newRow("all printed") << 2 << 0 << std::optional<QString>() << "تمت طباعة 2 طلب/طلبات بنجاح";
        QTest::newRow("some failed") << 1 << 1 << std::optional<QString>("x")
                                     << "تمت طباعة 1 طلب/طلبات بنجاح، فشل 1 طلب/طلبات";
        QTest::newRow("all failed") << 0 << 2 << std::optional<QString>("الطابعة غير متصلة")
                                    << "الطابعة غير متصلة";
        QTest::newRow("nothing to report") << 0 << 0 << std::optional<QString>() << "فشلت طباعة جميع الطلبات";
    }
    void reprintSummaries()
    {
        QFETCH(int, successes);
        QFETCH(int, failures);
        QFETCH(std::optional<QString>, lastError);
        QFETCH(QString, summary);
        QCOMPARE(reprintSummary(successes, failures, lastError), summary);
    }

    void download_data()
    {
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<std::optional<InvoicePdfData>>("invoice");
        QTest::addColumn<std::optional<QString>>("message");
        QTest::newRow("named by order number")
            << "ORD-7"
            << "pdf" << std::optional(InvoicePdfData{"invoice_ORD-7.pdf", "%PDF-1.7"})
            << std::optional<QString>();
        QTest::newRow("empty order number")
            << ""
            << "pdf" << std::optional(InvoicePdfData{"invoice_.pdf", "%PDF-1.7"}) << std::optional<QString>();
        QTest::newRow("empty response")
            << "ORD-7"
            << "empty" << std::optional<InvoicePdfData>()
            << std::optional<QString>(
                   "فشل تحميل الفاتورة: Exception: Failed to download PDF: empty response");
        QTest::newRow("throws") << "ORD-7"
                                << "throws" << std::optional<InvoicePdfData>()
                                << std::optional<QString>("فشل تحميل الفاتورة: socket gone");
    }
    void download()
    {
        QFETCH(QString, orderNumber);
        QFETCH(QString, outcome);
        QFETCH(std::optional<InvoicePdfData>, invoice);
        QFETCH(std::optional<QString>, message);
        Fixture f;
        if (outcome == QLatin1String("empty"))
            f.download->answer = [](const auto&) {
                return PdfDownloadResult(
                    std::unexpected(PdfDownloadError{"Exception: Failed to download PDF: empty response"}));
            };
        else if (outcome == QLatin1String("throws"))
            f.download->answer = [](const auto&) -> PdfDownloadResult {
                throw std::runtime_error("socket gone");
            };
        f.loadFirstPage("1-1");
        QCoro::waitFor(f.cubit->printSelectedOrders()); // leaves a message the download must drop
        f.rec.clear();

        Order target = order("1-2");
        target.orderNumber = orderNumber;
        MessageCapture logs;
        QCoro::waitFor(f.cubit->downloadInvoice(target));

        const auto before = with(loadedPage(1), [](auto& s) { s.selectedOrderIds = {"1-1"}; });
        QCOMPARE(f.rec.states(),
                 (std::vector<OrdersState>{with(before, [](auto& s) { s.downloadingOrderId = "1-2"; }),
                                           with(before, [&](auto& s) {
                                               s.downloadedInvoice = invoice;
                                               s.errorMessage = message;
                                           })}));
        QCOMPARE(f.download->orderIds, QStringList{"1-2"});
        QCOMPARE(logs.contains("[OrdersCubit] Failed to download invoice: "), message.has_value());
    }

    void oneDownloadAtATime()
    {
        Fixture f;
        f.loadFirstPage();
        f.download->gate.hold();
        auto first = f.cubit->downloadInvoice(order("1-1"));
        const auto statesWhileRunning = f.rec.states();
        QCoro::waitFor(f.cubit->downloadInvoice(order("1-2")));
        QCOMPARE(f.rec.states(), statesWhileRunning);

        f.download->gate.release();
        QCoro::waitFor(first);
        QCOMPARE(f.download->orderIds, QStringList{"1-1"});
        QCOMPARE(f.loaded().downloadedInvoice,
                 std::optional(InvoicePdfData{"invoice_ORD-1-1.pdf", "%PDF-1.7"}));

        f.rec.clear();
        f.cubit->clearDownloadedInvoice();
        f.cubit->clearDownloadedInvoice();
        QCOMPARE(f.rec.states(), std::vector<OrdersState>{loadedPage(1)});
    }

    void downloadFinishingAfterListFailedIsDropped()
    {
        Fixture f;
        f.loadFirstPage();
        f.download->gate.hold();
        auto task = f.cubit->downloadInvoice(order("1-1"));
        answerFailure(*f.getOrders, {-4, "connectionTimeout"});
        QCoro::waitFor(f.cubit->loadOrders());
        f.rec.clear();

        f.download->gate.release();
        QCoro::waitFor(task);
        QVERIFY(f.rec.states().empty());
    }

    // The screen may close (and drop) its holder while work is still waiting.
    void closedWhileWaiting_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("destroyed");
        for (const char* op : {"load", "later page", "fetch for reprint", "print", "download"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, closed").arg(op)))
                << QString::fromLatin1(op) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, destroyed").arg(op)))
                << QString::fromLatin1(op) << true;
        }
    }
    void closedWhileWaiting()
    {
        QFETCH(QString, operation);
        QFETCH(bool, destroyed);
        Fixture f;
        f.loadFirstPage("1-1");

        Gate* gate = nullptr;
        QCoro::Task<> task;
        if (operation == QLatin1String("load") || operation == QLatin1String("later page")) {
            gate = &f.getOrders->gate;
            gate->hold();
            task = operation == QLatin1String("load") ? f.cubit->loadOrders() : f.cubit->changePage(2);
        } else if (operation == QLatin1String("download")) {
            gate = &f.download->gate;
            gate->hold();
            task = f.cubit->downloadInvoice(order("1-1"));
        } else {
            gate = operation == QLatin1String("print") ? &f.print->gate : &f.getOrderById->gate;
            gate->hold();
            task = f.cubit->printSelectedOrders();
        }
        QVERIFY(!task.isReady());
        const auto published = f.rec.states().size();

        f.cubit->close();
        if (destroyed)
            f.cubit.reset();
        MessageCapture logs;
        gate->release();
        QCoro::waitFor(task);

        QCOMPARE(f.rec.states().size(), published);
        QVERIFY(!logs.contains("[OrdersCubit]"));
        if (operation == QLatin1String("fetch for reprint"))
            QVERIFY(f.print->printed.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOrdersCubit)
#include "test_orders_cubit.moc"
