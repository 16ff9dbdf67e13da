/*
 * Drives the add-customer dialog on top of a real ClientsCubit whose two use cases are fakes, so a
 * test scripts the replies and reads back what was sent. Tests build a Fixture, usually load the
 * client list, then open the dialog, fill the fields and press a button. Loading first matters,
 * because the dialog behaves differently while the cubit has no list. To look at the state in the
 * middle of a call, a test holds a fake's gate before the action and releases it afterwards.
 * Closing is seen through the dialog pointer turning null.
 */
#include "fake_usecase.h"
#include "presentation/clients/viewModel/clients_cubit.h"
#include "presentation/home/components/add_customer_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace std::chrono_literals;

namespace
{
using FakeGetClients = FakeUsecase<GetClientsUsecase, GetClientsInput, ClientListResult>;
using FakeCreateClient = FakeUsecase<CreateClientUsecase, CreateClientInput, Client>;

// The order of the members matters: the cubit is built from the two fakes, so they must be
// declared above it. The dialog is built on the cubit and must be gone before the cubit is
// destroyed.
struct Fixture {
    std::shared_ptr<FakeGetClients> getClients = std::make_shared<FakeGetClients>();
    std::shared_ptr<FakeCreateClient> createClient = std::make_shared<FakeCreateClient>();
    ClientsCubit cubit{getClients, createClient, 10ms};
    // A QPointer turns null once the dialog object is destroyed, so a test can tell a dialog that
    // closed from one that is still there without touching a dangling pointer.
    QPointer<AddCustomerDialog> dialog;

    Fixture()
    {
        getClients->answer = [](const GetClientsInput&) {
            return Result<ClientListResult>(ClientListResult{
                {Client{1, "سارة", "0501234567", 2, 80.0, "2026-12-01"}}, Pagination{1, 1, 1}});
        };
        // Echoes the submitted name and phone under id 99. Tests that need a refusal replace this
        // answer before they press the button.
        createClient->answer = [](const CreateClientInput& in) {
            return Result<Client>(Client{99, in.name, in.phone, {}, {}, {}});
        };
    }

    // waitFor runs an event loop until the load has finished, so the list is in place when this
    // returns.
    void loadList() { QCoro::waitFor(cubit.loadClients()); }

    void open()
    {
        dialog = new AddCustomerDialog(cubit);
        // Closing then destroys the dialog through a deferred delete, which needs a turn of the
        // event loop. That is why the tests poll for the null pointer with QTRY_VERIFY.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, unlike exec(), so the test can go on to fill and click.
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
    }

    void fill(const QString& name, const QString& phone)
    {
        dialog->nameField()->setText(name);
        dialog->phoneField()->setText(phone);
    }

    void pressAdd() { QTest::mouseClick(dialog->addButton(), Qt::LeftButton); }

    // Runs before the members are destroyed, so a dialog still open goes before its cubit. If it
    // has already closed, the pointer is null and the delete does nothing.
    ~Fixture() { delete dialog.data(); }
};
} // namespace

class TestAddCustomerDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty expected message means that the label for that field must stay hidden.
    void fieldRulesApplyOnlyWhenAddIsPressed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("nameMessage");
        QTest::addColumn<QString>("phoneMessage");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "يرجى إدخال اسم العميل"
                                    << "يرجى إدخال رقم الهاتف";
        // Fields holding nothing but spaces get the same messages as empty ones, so the check has
        // to look at the trimmed text.
        QTest::newRow("only spaces") << "   "
                                     << "  "
                                     << "يرجى إدخال اسم العميل"
                                     << "يرجى إدخال رقم الهاتف";
        // The name is fine here and its message stays empty, which shows that the two fields are
        // judged separately.
        QTest::newRow("bad phone") << "خالد"
                                   << "05x!"
                                   << ""
                                   << "يرجى إدخال رقم هاتف صحيح (05XXXXXXXXX)";
    }
    void fieldRulesApplyOnlyWhenAddIsPressed()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, nameMessage);
        QFETCH(QString, phoneMessage);
        Fixture f;
        f.loadList();
        f.open();
        f.fill(name, phone);
        // The fields already hold bad values at this point, yet no message may show: typing alone
        // must not trigger the rules.
        QVERIFY(!f.dialog->nameMessage()->isVisible());
        QVERIFY(!f.dialog->phoneMessage()->isVisible());

        f.pressAdd();
        QCOMPARE(f.dialog->nameMessage()->isVisible(), !nameMessage.isEmpty());
        QCOMPARE(f.dialog->nameMessage()->text(), nameMessage);
        QCOMPARE(f.dialog->phoneMessage()->isVisible(), !phoneMessage.isEmpty());
        QCOMPARE(f.dialog->phoneMessage()->text(), phoneMessage);
        // A broken rule has to stop the press before the use case is called, and the dialog stays
        // up for correction.
        QVERIFY(f.createClient->inputs.isEmpty());
        QVERIFY(f.dialog->isVisible());
    }

    // Spaces around are trimmed, spaces inside are kept; the dialog shows
    // progress while the creation runs and closes when the reloaded list
    // arrives.
    void successSendsTrimmedValuesAndClosesOnTheReload()
    {
        Fixture f;
        f.loadList();
        f.open();
        // Must come before the press. With the gate held the creation stays pending, so the
        // progress state below can be checked without a race.
        f.createClient->gate.hold();
        f.fill(QStringLiteral("  عبد الله  "), QStringLiteral(" 050 123 4567 "));
        f.pressAdd();
        QCOMPARE(f.createClient->inputs.size(), 1);
        QCOMPARE(f.createClient->inputs[0].name, QStringLiteral("عبد الله"));
        QCOMPARE(f.createClient->inputs[0].phone, QStringLiteral("050 123 4567"));
        QVERIFY(f.dialog->isAddProgressShown());
        QVERIFY(!f.dialog->addButton()->isEnabled());
        QVERIFY(!f.dialog->cancelButton()->isEnabled());
        // Add and cancel are locked during the creation, but the close icon stays usable as the
        // way out.
        QVERIFY(f.dialog->closeButton()->isEnabled());

        f.createClient->gate.release();
        QTRY_VERIFY(f.dialog.isNull());
    }

    void refusalKeepsTheDialogOpenWithTheMessageUntilTheNextResult()
    {
        Fixture f;
        f.loadList();
        f.open();
        // Takes the place of the echoing answer, so both presses in this test are refused.
        f.createClient->answer = [](const CreateClientInput&) {
            return Result<Client>(std::unexpected(Failture{422, "The phone has already been taken."}));
        };
        f.fill(QStringLiteral("خالد"), QStringLiteral("0501234567"));
        f.pressAdd();
        QTRY_VERIFY(f.dialog->failureMessage()->isVisible());
        QCOMPARE(f.dialog->failureMessage()->text(), QStringLiteral("The phone has already been taken."));
        QVERIFY(f.dialog->addButton()->isEnabled());
        QVERIFY(f.dialog->cancelButton()->isEnabled());
        QVERIFY(!f.dialog->isAddProgressShown());

        // The old message stays while the second try runs.
        f.createClient->gate.hold();
        // The gate is held again so that the second attempt can be caught while it runs.
        f.pressAdd();
        QVERIFY(f.dialog->isAddProgressShown());
        QVERIFY(f.dialog->failureMessage()->isVisible());
        f.createClient->gate.release();
        QTRY_VERIFY(!f.dialog->isAddProgressShown());
        // The extra wait gives a late close time to happen. Without it the check below could pass
        // just because the deferred delete had not run yet.
        QTest::qWait(20);
        QVERIFY(!f.dialog.isNull());
    }

    // The sales screen's cubit is still initial: no progress, and a failure
    // goes to the holder's error state while the dialog stays open.
    void withoutALoadedListAFailureLeavesTheDialogOpenAndSilent()
    {
        Fixture f;
        // loadList() is left out on purpose, so the cubit has no list when the dialog opens.
        f.open();
        f.createClient->answer = [](const CreateClientInput&) {
            return Result<Client>(std::unexpected(Failture{-1, "No internet connection"}));
        };
        f.createClient->gate.hold();
        f.fill(QStringLiteral("خالد"), QStringLiteral("0501234567"));
        f.pressAdd();
        QVERIFY(!f.dialog->isAddProgressShown());
        f.createClient->gate.release();
        // Waits for the failure to reach the cubit first; only then does it mean anything that the
        // dialog stayed open and showed no message.
        QTRY_VERIFY(std::holds_alternative<ClientsError>(f.cubit.state()));
        QTest::qWait(20);
        QVERIFY(!f.dialog.isNull());
        QVERIFY(!f.dialog->failureMessage()->isVisible());
    }

    void aListArrivingWhileOpenClosesItButTheListItOpenedOnDoesNot()
    {
        Fixture f;
        f.loadList();
        f.open();
        // Lets the event loop run, so a dialog that wrongly reacted to the list already present
        // would be gone by the next check.
        QTest::qWait(20);
        QVERIFY(!f.dialog.isNull());

        f.getClients->gate.hold();
        // Started but not awaited: the gate is held, so the dialog can be checked while the reload
        // is pending and again after the list arrives.
        auto reload = f.cubit.loadClients();
        QVERIFY(!f.dialog.isNull());
        f.getClients->gate.release();
        QTRY_VERIFY(f.dialog.isNull());
    }

    void cancelAndCloseIconCloseTheDialog_data()
    {
        QTest::addColumn<bool>("useIcon");
        QTest::newRow("cancel") << false;
        QTest::newRow("close icon") << true;
    }
    void cancelAndCloseIconCloseTheDialog()
    {
        QFETCH(bool, useIcon);
        Fixture f;
        f.loadList();
        f.open();
        if (useIcon)
            QTest::mouseClick(f.dialog->closeButton(), Qt::LeftButton);
        else
            QTest::mouseClick(f.dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(f.dialog.isNull());
        // Neither way out may send a creation.
        QVERIFY(f.createClient->inputs.isEmpty());
    }
};

// Widgets need a QApplication, which QTEST_MAIN sets up. The .moc include below is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAddCustomerDialog)
#include "test_add_customer_dialog.moc"
