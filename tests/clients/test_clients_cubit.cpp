#include "fake_usecase.h"
#include "paged_list.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "state_recorder.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace
{

using FakeGetClients = FakeUsecase<GetClientsUsecase, GetClientsInput, ClientListResult>;
using FakeCreateClient = FakeUsecase<CreateClientUsecase, CreateClientInput, Client>;

constexpr auto searchDelay = 30ms;

// Page n holds clients n*10+1 and n*10+2.
ClientListResult page(int n)
{
    return {{Client{n * 10 + 1, "A", "0501", 3, 120.5, "2025-01-09"},
             Client{n * 10 + 2, "B", "0502", {}, {}, {}}},
            Pagination{n, 6, 3}};
}

ClientsLoaded loadedPage(int n, std::optional<QString> search = std::nullopt)
{
    return loadedFrom(&ClientsLoaded::clients, page(n), std::move(search));
}

struct Fixture {
    std::shared_ptr<FakeGetClients> getClients = std::make_shared<FakeGetClients>();
    std::shared_ptr<FakeCreateClient> createClient = std::make_shared<FakeCreateClient>();
    std::unique_ptr<ClientsCubit> cubit =
        std::make_unique<ClientsCubit>(getClients, createClient, searchDelay);
    StateRecorder<ClientsCubit> rec{*cubit};

    Fixture()
    {
        answerPages(*getClients, page);
        createClient->answer = [](const CreateClientInput& in) {
            return Result<Client>(Client{99, in.name, in.phone, {}, {}, {}});
        };
    }

    void load(int pageNumber = 1, std::optional<QString> search = std::nullopt)
    {
        QCoro::waitFor(cubit->loadClients(pageNumber, std::move(search)));
        getClients->inputs.clear();
        rec.clear();
    }
};

} // namespace

class TestClientsCubit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstPage_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<ClientsState>("expected");
        QTest::newRow("rows") << "rows" << ClientsState(loadedPage(1));
        QTest::newRow("failure") << "failure" << ClientsState(ClientsError{"Failed to get clients"});
        QTest::newRow("throws") << "throws" << ClientsState(ClientsError{"Failed to load clients: boom"});
    }
    void firstPage()
    {
        QFETCH(QString, outcome);
        QFETCH(ClientsState, expected);
        Fixture f;
        if (outcome == QLatin1String("failure"))
            answerFailure(*f.getClients, {-5, "Failed to get clients"});
        else if (outcome == QLatin1String("throws"))
            answerThrowing(*f.getClients, "boom");

        QCoro::waitFor(f.cubit->loadClients());

        QCOMPARE(f.getClients->inputs, (QList<GetClientsInput>{{1, 10, std::nullopt, true}}));
        QCOMPARE(f.rec.states(), (std::vector<ClientsState>{ClientsLoading{}, expected}));
    }

    void laterPageThenBack()
    {
        Fixture f;
        f.load(1, "A");
        f.getClients->gate.hold();
        auto task = f.cubit->changePage(2);
        QCOMPARE(f.rec.states(), std::vector<ClientsState>{
                                     with(loadedPage(1, "A"), [](auto& s) { s.isLoadingMore = true; })});
        f.getClients->gate.release();
        QCoro::waitFor(task);
        QCOMPARE(f.getClients->inputs, (QList<GetClientsInput>{{2, 10, QStringLiteral("A"), true}}));
        QCOMPARE(f.cubit->state(), ClientsState(loadedPage(2, "A")));

        f.rec.clear();
        QCoro::waitFor(f.cubit->changePage(1));
        QCOMPARE(f.rec.states(), (std::vector<ClientsState>{ClientsLoading{}, loadedPage(1, "A")}));

        answerFailure(*f.getClients, {-4, "connectionTimeout"});
        QCoro::waitFor(f.cubit->changePage(2));
        QCOMPARE(f.cubit->state(), ClientsState(ClientsError{"connectionTimeout"}));
    }

    void changePageBeforeLoadDoesNothing()
    {
        Fixture f;
        QCoro::waitFor(f.cubit->changePage(2));
        QVERIFY(f.getClients->inputs.isEmpty());
        QVERIFY(f.rec.states().empty());
    }

    void searchDebounce_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<std::optional<QString>>("search");
        QTest::newRow("last text wins") << QStringList{"Ah", "Ahmed"} << std::optional<QString>("Ahmed");
        QTest::newRow("empty text searches nothing") << QStringList{"A", ""} << std::optional<QString>();
    }
    void searchDebounce()
    {
        QFETCH(QStringList, typed);
        QFETCH(std::optional<QString>, search);
        Fixture f; // still initial, like the sales screen's holder before its first search
        for (const auto& text : typed)
            f.cubit->searchClients(text);
        QTRY_COMPARE(f.getClients->inputs.size(), 1);
        QTest::qWait(3 * searchDelay.count());

        QCOMPARE(f.getClients->inputs, (QList<GetClientsInput>{{1, 10, search, true}}));
        QCOMPARE(f.rec.states(), (std::vector<ClientsState>{ClientsLoading{}, loadedPage(1, search)}));
    }

    void closeCancelsPendingSearch()
    {
        Fixture f;
        f.cubit->searchClients("A");
        f.cubit->close();
        QTest::qWait(3 * searchDelay.count());
        QVERIFY(f.getClients->inputs.isEmpty());
    }

    void addClient_data()
    {
        QTest::addColumn<bool>("startLoaded");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<std::vector<ClientsState>>("expected");
        const auto searched = loadedPage(1, "old");
        const auto adding = with(searched, [](auto& s) { s.isAdding = true; });
        const auto failed = [&](const QString& m) {
            return with(searched, [&](auto& s) { s.errorMessage = m; });
        };
        // A success reloads page 1 without the search.
        QTest::newRow("created while loaded")
            << true << "created" << std::vector<ClientsState>{adding, ClientsLoading{}, loadedPage(1)};
        QTest::newRow("created before any load")
            << false << "created" << std::vector<ClientsState>{ClientsLoading{}, loadedPage(1)};
        QTest::newRow("refused while loaded")
            << true << "refused" << std::vector<ClientsState>{adding, failed("Failed to create client")};
        QTest::newRow("refused before any load")
            << false << "refused" << std::vector<ClientsState>{ClientsError{"Failed to create client"}};
        QTest::newRow("throws while loaded")
            << true << "throws" << std::vector<ClientsState>{adding, failed("Failed to add client: boom")};
        QTest::newRow("throws before any load")
            << false << "throws" << std::vector<ClientsState>{ClientsError{"Failed to add client: boom"}};
    }
    void addClient()
    {
        QFETCH(bool, startLoaded);
        QFETCH(QString, outcome);
        QFETCH(std::vector<ClientsState>, expected);
        Fixture f;
        if (startLoaded)
            f.load(1, "old");
        if (outcome == QLatin1String("refused"))
            answerFailure(*f.createClient, {-5, "Failed to create client"});
        else if (outcome == QLatin1String("throws"))
            answerThrowing(*f.createClient, "boom");

        QCoro::waitFor(f.cubit->addClient("Sara", "0551234567"));

        QCOMPARE(f.createClient->inputs, (QList<CreateClientInput>{{"Sara", "0551234567"}}));
        QCOMPARE(f.rec.states(), expected);
        const QList<GetClientsInput> reloads = outcome == QLatin1String("created")
                                                   ? QList<GetClientsInput>{{1, 10, std::nullopt, true}}
                                                   : QList<GetClientsInput>{};
        QCOMPARE(f.getClients->inputs, reloads);
    }

    void secondFailureReplacesFirst()
    {
        Fixture f;
        f.load();
        int attempt = 0;
        f.createClient->answer = [&](const auto&) {
            return Result<Client>(std::unexpected(Failture{-5, QStringLiteral("fail %1").arg(++attempt)}));
        };
        QCoro::waitFor(f.cubit->addClient("Sara", "0551234567"));
        f.rec.clear();

        f.createClient->gate.hold();
        auto second = f.cubit->addClient("Sara", "0551234567");
        const auto firstFailure = with(loadedPage(1), [](auto& s) { s.errorMessage = "fail 1"; });
        QCOMPARE(f.rec.states(),
                 std::vector<ClientsState>{with(firstFailure, [](auto& s) { s.isAdding = true; })});
        f.createClient->gate.release();
        QCoro::waitFor(second);
        QCOMPARE(f.cubit->state(),
                 ClientsState(with(loadedPage(1), [](auto& s) { s.errorMessage = "fail 2"; })));
    }

    // The dialog may move on before the list is back: addClient ends once the
    // creation is done.
    void addClientDoesNotWaitForReload()
    {
        Fixture f;
        f.load();
        f.getClients->gate.hold();
        auto task = f.cubit->addClient("Sara", "0551234567");
        QVERIFY(task.isReady());
        QCOMPARE(f.cubit->state(), ClientsState(ClientsLoading{}));
        f.getClients->gate.release();
        QTRY_COMPARE(f.cubit->state(), ClientsState(loadedPage(1)));
    }

    void closedWhileWaiting_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("destroyed");
        for (const char* op : {"load", "add"}) {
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
        f.load();
        const bool load = operation == QLatin1String("load");
        Gate& gate = load ? f.getClients->gate : f.createClient->gate;
        gate.hold();
        auto task = load ? f.cubit->loadClients(2) : f.cubit->addClient("Sara", "0551234567");
        const auto published = f.rec.states().size();

        f.cubit->close();
        if (destroyed)
            f.cubit.reset();
        gate.release();
        QCoro::waitFor(task);

        QCOMPARE(f.rec.states().size(), published);
        QVERIFY(f.getClients->inputs.size() == (load ? 1 : 0)); // no reload after close
    }
};

QTEST_GUILESS_MAIN(TestClientsCubit)
#include "test_clients_cubit.moc"
