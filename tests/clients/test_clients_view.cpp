#include "fake_usecase.h"
#include "paged_list.h"
#include "presentation/base/application_theme.h"
#include "presentation/base/data_table_cell.h"
#include "presentation/base/pagination_bar.h"
#include "presentation/clients/view/client_card.h"
#include "presentation/clients/view/clients_table.h"
#include "presentation/clients/view/clients_view.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/home/components/add_customer_dialog.h"
#include "screen_window.h"
#include "widget_probes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace
{
using FakeGetClients = FakeUsecase<GetClientsUsecase, GetClientsInput, ClientListResult>;
using FakeCreateClient = FakeUsecase<CreateClientUsecase, CreateClientInput, Client>;

constexpr auto kSearchDelay = 20ms;

const Client withStats{1, "محمد العتيبي", "0551234567", 12, 1250.5, "2025-01-09"};
const Client withoutStats{2, "عميل جديد", "0509876543", {}, {}, {}};

QList<Client> someClients()
{
    return {withStats,
            withoutStats,
            {3, "سارة القحطاني", "0561112223", 4, 310.0, "2025-02-14"},
            {4, "نورة الشمري", "0532223334", 1, 87.25, "2025-03-01"},
            {5, "فهد الدوسري", "0544445556", 27, 9820.75, "2025-03-05"}};
}

struct Screen {
    std::shared_ptr<FakeGetClients> getClients = std::make_shared<FakeGetClients>();
    std::shared_ptr<FakeCreateClient> createClient = std::make_shared<FakeCreateClient>();
    std::shared_ptr<ClientsCubit> cubit =
        std::make_shared<ClientsCubit>(getClients, createClient, kSearchDelay);
    ScreenWindow window;
    QPointer<ClientsView> view;

    explicit Screen(QList<Client> clients = someClients(),
                    std::optional<Pagination> pagination = Pagination{1, 5, 1})
    {
        answerRows(*getClients, std::move(clients), pagination);
    }

    ClientsView* open(QSize size = {1280, 720})
    {
        window.host.resize(size);
        window.navigation.addRoute(QStringLiteral("/clients"), [this] {
            return new ClientsView(cubit, window.navigation, kSearchDelay);
        });
        view = window.open<ClientsView>(QStringLiteral("/clients"));
        return view;
    }

    bool isLoaded() const { return std::holds_alternative<ClientsLoaded>(cubit->state()); }
    ClientsTable* table() const { return view->findChild<ClientsTable*>(); }
    QList<ClientCard*> cards() const { return view->findChildren<ClientCard*>(); }
    QList<DataTableCell*> cells(int row) const
    {
        return table()->rows().at(row)->findChildren<DataTableCell*>();
    }
    QStringList rowTexts(int row) const { return cellTexts(table()->rows().at(row)); }
    QString labelText(const QString& objectName) const { return shownLabelText(view, objectName); }
};
} // namespace

class TestClientsView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        applyApplicationTheme();
    }

    void opensOnPageOneWithStatistics()
    {
        Screen s;
        s.open();
        QTRY_VERIFY(s.table());
        QCOMPARE(s.getClients->inputs, (QList<GetClientsInput>{{1, 10, std::nullopt, true}}));
    }

    // Columns from the leading edge: last visit, purchases, orders, phone, name.
    void tableAndCardShowTheSameValues_data()
    {
        QTest::addColumn<Client>("client");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("badge");
        QTest::newRow("statistics") << withStats
                                    << QStringList{"2025-01-09", "1250.50 ر.س", "12", "0551234567",
                                                   "محمد العتيبي"}
                                    << "12 طلبات";
        QTest::newRow("no statistics")
            << withoutStats << QStringList{"-", "-", "-", "0509876543", "عميل جديد"} << "0 طلبات";
    }
    void tableAndCardShowTheSameValues()
    {
        QFETCH(Client, client);
        QFETCH(QStringList, row);
        QFETCH(QString, badge);
        {
            Screen s({client});
            s.open({800, 720});
            QTRY_VERIFY(s.table());
            QCOMPARE(s.rowTexts(0), row);
            QVERIFY(s.cards().isEmpty());
        }
        Screen s({client});
        s.open({799, 720});
        QTRY_COMPARE(s.cards().size(), 1);
        QVERIFY(!s.table());
        ClientCard* card = s.cards().first();
        QCOMPARE(card->orderBadge()->text(), badge);
        // Card lines: phone, order count, purchases, last visit.
        QCOMPARE(card->values(), (QStringList{row[3], row[2], row[1], row[0]}));
    }

    void rowsAlternate()
    {
        Screen s;
        s.open();
        QTRY_VERIFY(s.table());
        QCOMPARE(s.table()->rows().size(), 5);
        for (int row = 0; row < 5; ++row)
            for (auto* cell : s.cells(row))
                QCOMPARE(
                    cell->background(),
                    std::optional<QColor>(row % 2 == 0 ? QColor(Qt::white) : ClientsTable::oddRowBackground));
    }

    void emptyBlock_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("text");
        QTest::newRow("no search") << ""
                                   << "لا يوجد عملاء";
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
            QTRY_COMPARE(s.getClients->inputs.size(), 2);
            QCOMPARE(s.getClients->inputs.last().search, std::optional<QString>(search));
            QTRY_VERIFY(s.isLoaded());
        }
        QTRY_COMPARE(s.labelText(QStringLiteral("emptyMessage")), text);
        QVERIFY(s.view->findChild<PaginationBar*>());
    }

    void retryLoadsEverythingAndKeepsTheSearchText()
    {
        Screen s;
        answerFailure(*s.getClients, {500, QStringLiteral("Server error")});
        s.open();
        QTRY_COMPARE(s.labelText(QStringLiteral("errorMessage")), QStringLiteral("Server error"));
        QVERIFY(s.view->addButton() && s.view->addButton()->isVisible());
        QTest::keyClicks(s.view->searchBox(), QStringLiteral("05"));
        QTRY_COMPARE(s.getClients->inputs.size(), 2);

        answerRows(*s.getClients, someClients(), Pagination{1, 5, 1});
        QTest::mouseClick(s.view->findChild<QPushButton*>(QStringLiteral("retryButton")), Qt::LeftButton);
        QTRY_VERIFY(s.table());
        QCOMPARE(s.getClients->inputs.last(), (GetClientsInput{1, 10, std::nullopt, true}));
        QCOMPARE(s.view->searchBox()->text(), QStringLiteral("05"));
    }

    void pagingBarAsksTheHolder()
    {
        Screen s(someClients(), Pagination{1, 42, 5});
        s.open({700, 900});
        QTRY_COMPARE(s.cards().size(), 5);
        auto* bar = s.view->findChild<PaginationBar*>();
        QCOMPARE(bar->pageCounter()->text(), QStringLiteral("صفحة 1 من 5"));
        QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(s.getClients->inputs.size(), 2);
        QCOMPARE(s.getClients->inputs.last(), (GetClientsInput{2, 10, std::nullopt, true}));
    }

    // The dialog works on this screen's holder: a creation reloads this list
    // from page 1 without the search, and the dialog closes when it arrives.
    void addClientFromTheScreen()
    {
        Screen s;
        s.createClient->answer = [](const CreateClientInput& in) {
            return Result<Client>(Client{99, in.name, in.phone, {}, {}, {}});
        };
        s.open();
        QTRY_VERIFY(s.table());
        s.view->searchBox()->setText(QStringLiteral("محمد"));
        QTRY_COMPARE(s.getClients->inputs.size(), 2);
        QTRY_VERIFY(s.table());

        QTest::mouseClick(s.view->addButton(), Qt::LeftButton);
        QPointer<AddCustomerDialog> dialog = s.view->findChild<AddCustomerDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        dialog->nameField()->setText(QStringLiteral("  ريم السبيعي "));
        QTest::keyClicks(dialog->phoneField(), QStringLiteral(" 0551112222 "));
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);

        QTRY_VERIFY(!dialog);
        QCOMPARE(s.createClient->inputs,
                 (QList<CreateClientInput>{{QStringLiteral("ريم السبيعي"), QStringLiteral("0551112222")}}));
        QCOMPARE(s.getClients->inputs.last(), (GetClientsInput{1, 10, std::nullopt, true}));
        QTRY_VERIFY(s.table());
    }

    void screenshots()
    {
        const QString out = qEnvironmentVariable("TARVENDO_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("set TARVENDO_SCREENSHOT_DIR to save the clients screen");
        QDir().mkpath(out);
        for (const auto& [size, name] : {std::pair{QSize(1280, 720), QStringLiteral("clients.png")},
                                         std::pair{QSize(600, 900), QStringLiteral("clients-cards.png")}}) {
            Screen s(someClients(), Pagination{1, 42, 5});
            s.open(size);
            QTRY_VERIFY(s.isLoaded());
            QTest::qWait(400);
            QVERIFY(s.window.host.grab().save(QDir(out).filePath(name)));
        }
    }
};

QTEST_MAIN(TestClientsView)
#include "test_clients_view.moc"
