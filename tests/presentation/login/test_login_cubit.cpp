#include "app/app_prefs.h"
#include "presentation/login/viewModel/login_cubit.h"
#include "state_recorder.h"
#include "test_prefs.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
class FakeLogin final : public LoginCubit::LoginUsecase
{
public:
    Result<PosUser> answer;
    QList<PosLoginInput> calls;
    QCoro::Task<Result<PosUser>> execute(PosLoginInput input) override
    {
        calls.append(input);
        co_return Result<PosUser>(answer); // a copy: the fake answers every call alike
    }
};
} // namespace

class TestLoginCubit : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::shared_ptr<AppPrefs> m_prefs;
    std::shared_ptr<FakeLogin> m_usecase;

private Q_SLOTS:
    void init()
    {
        m_prefs = openTestPrefs(m_dir.filePath(QStringLiteral("prefs.ini")));
        m_usecase = std::make_shared<FakeLogin>();
    }

    void invalidInputStopsBeforeTheBackOffice_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Email is required"
                                    << "Password is required";
        QTest::newRow("no dot after the at") << "cashier@shop"
                                             << "secret1"
                                             << "Please enter a valid email"
                                             << "";
        QTest::newRow("nothing before the at") << "@shop.sa"
                                               << "secret1"
                                               << "Please enter a valid email"
                                               << "";
        QTest::newRow("five characters") << "a@b.sa"
                                         << "12345"
                                         << ""
                                         << "Password must be at least 6 characters";
    }
    void invalidInputStopsBeforeTheBackOffice()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        LoginCubit cubit(m_usecase, m_prefs);
        StateRecorder rec(cubit);
        QCoro::waitFor(cubit.login(email, password));
        const auto optional = [](const QString& s) { return s.isEmpty() ? std::nullopt : std::optional(s); };
        QCOMPARE(rec.states().size(), 1u);
        QVERIFY(rec.states().front() ==
                LoginState(LoginValidationError{optional(emailError), optional(passwordError)}));
        QVERIFY(m_usecase->calls.isEmpty());
    }

    void anEmailMayCarryAnythingAfterAValidStart()
    {
        QVERIFY(!LoginCubit::checkEmail(QStringLiteral("a@b.c@d")).has_value());
    }

    void successStoresTheSessionThenReportsTheUser()
    {
        m_usecase->answer = PosUser{7, QStringLiteral("Sara"), QStringLiteral("Ali"),
                                    QStringLiteral("cashier"), QStringLiteral("tok-123")};
        LoginCubit cubit(m_usecase, m_prefs);
        StateRecorder rec(cubit);
        QCoro::waitFor(cubit.login(QStringLiteral("sara@shop.sa"), QStringLiteral(" pass word ")));
        QCOMPARE(m_usecase->calls.size(), 1);
        QCOMPARE(m_usecase->calls[0].password, QStringLiteral(" pass word "));
        QCOMPARE(rec.states().size(), 2u);
        QVERIFY(std::holds_alternative<LoginLoading>(rec.states()[0]));
        QVERIFY(rec.states()[1] == LoginState(LoginSuccess{*m_usecase->answer}));
        QCOMPARE(m_prefs->getUserToken(), QStringLiteral("tok-123"));
        QCOMPARE(m_prefs->getUserId(), 7);
        QCOMPARE(m_prefs->getUserName(), QStringLiteral("Sara Ali"));
        QVERIFY(!toString(rec.states()[1]).contains(QStringLiteral("tok-123")));
    }

    void failureShowsTheBackOfficeMessage()
    {
        m_usecase->answer = std::unexpected(Failture{401, QStringLiteral("Invalid credentials")});
        LoginCubit cubit(m_usecase, m_prefs);
        StateRecorder rec(cubit);
        QCoro::waitFor(cubit.login(QStringLiteral("sara@shop.sa"), QStringLiteral("secret1")));
        QVERIFY(rec.states().back() == LoginState(LoginError{QStringLiteral("Invalid credentials")}));
        QCOMPARE(m_prefs->getUserToken(), QString());
    }

    void textForms()
    {
        QCOMPARE(toString(LoginInitial{}), QStringLiteral("LoginState.initial()"));
        QCOMPARE(toString(LoginValidationError{std::nullopt, QStringLiteral("Password is required")}),
                 QStringLiteral(
                     "LoginState.validationError(emailError: null, passwordError: Password is required)"));
    }
};

QTEST_GUILESS_MAIN(TestLoginCubit)
#include "test_login_cubit.moc"
