#include "app/app_prefs.h"
#include "domain/usecases/pos_usecases.h"
#include "loopback_http_server.h"
#include "presentation/login/view/logout_flow.h"
#include "presentation/splash/viewModel/splash_cubit.h"
#include "repository_stack.h"
#include "screen_window.h"
#include "test_prefs.h"
#include "translation/translation_loader.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
class FakeLogout final : public LogoutUsecase
{
public:
    Result<void> answer;
    QList<int> ids;
    QCoro::Task<Result<void>> execute(PosLogoutInput input) override
    {
        ids.append(input.id);
        co_return Result<void>(answer);
    }
};

QDialog* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}
} // namespace

class TestLogoutFlow : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::shared_ptr<AppPrefs> m_prefs;
    std::shared_ptr<FakeLogout> m_logout;
    std::unique_ptr<ScreenWindow> m_window;

private Q_SLOTS:
    void initTestCase() { TranslationLoader::init(); }

    void init()
    {
        m_prefs = openTestPrefs(m_dir.filePath(QStringLiteral("p.ini")));
        QCoro::waitFor(m_prefs->saveUserToken(QStringLiteral("tok")));
        QCoro::waitFor(m_prefs->saveUserId(42));
        m_logout = std::make_shared<FakeLogout>();
        m_window = std::make_unique<ScreenWindow>(QSize(1024, 700));
        for (const QString path : {"/home", "/login"})
            m_window->addPlainRoute(path);
        m_window->open(QStringLiteral("/home"));
    }
    void cleanup() { m_window.reset(); }

    void answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("backOfficeFails");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("location");
        QTest::newRow("cancel stays") << "cancelButton" << false << 0 << "/home";
        QTest::newRow("confirm logs out") << "confirmButton" << false << 1 << "/login";
        QTest::newRow("refused still leaves") << "confirmButton" << true << 1 << "/login";
    }
    void answers()
    {
        QFETCH(QString, button);
        QFETCH(bool, backOfficeFails);
        QFETCH(int, calls);
        QFETCH(QString, location);
        if (backOfficeFails)
            m_logout->answer = std::unexpected(Failture{500, QStringLiteral("down")});
        runLogoutFlow(m_window->navigation.currentPage(), m_logout, m_prefs, m_window->navigation);
        QTRY_VERIFY(openDialog());
        QTest::mouseClick(openDialog()->findChild<QPushButton*>(button), Qt::LeftButton);
        QTRY_COMPARE(m_window->navigation.location(), location);
        QTest::qWait(50);
        QCOMPARE(m_logout->ids.size(), calls);
        if (calls)
            QCOMPARE(m_logout->ids.first(), 42);
        QTRY_VERIFY(!openDialog());
    }

    void closingTheDialogOtherwiseCountsAsNo()
    {
        runLogoutFlow(m_window->navigation.currentPage(), m_logout, m_prefs, m_window->navigation);
        QTRY_VERIFY(openDialog());
        openDialog()->reject();
        QTest::qWait(50);
        QVERIFY(m_logout->ids.isEmpty());
        QCOMPARE(m_window->navigation.location(), QStringLiteral("/home"));
    }

    // Through the real use case and repository: only a logout the back office
    // accepts ends the session; after a refusal the cashier is on the login
    // screen, but the next start opens the sales screen again.
    void sessionAfterTheBackOfficeAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("nextStart");
        QTest::newRow("refused") << 401 << QByteArray(R"({"message":"Token expired"})") << "Token expired"
                                 << "tok-7"
                                 << "/home";
        QTest::newRow("unreachable") << 0 << QByteArray() << "connectionTimeout"
                                     << "tok-7"
                                     << "/home";
        QTest::newRow("accepted") << 200 << QByteArray(R"({"message":"bye"})") << "تسجيل الخروج"
                                  << ""
                                  << "/login";
    }
    void sessionAfterTheBackOfficeAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        QFETCH(QString, token);
        QFETCH(QString, nextStart);
        LoopbackHttpServer server;
        server.answer(status, body);
        const QUrl backOffice =
            status ? server.url()
                   : QUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::closedPort()));
        RepositoryStack stack(backOffice, QStringLiteral("tok-7"));
        QCoro::waitFor(stack.prefs->saveUserId(42));

        runLogoutFlow(m_window->navigation.currentPage(),
                      std::make_shared<PosLogoutUsecase>(stack.repository), stack.prefs,
                      m_window->navigation);
        QTRY_VERIFY(openDialog());
        QTest::mouseClick(openDialog()->findChild<QPushButton*>(QStringLiteral("confirmButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(m_window->navigation.location(), QStringLiteral("/login"));
        QTRY_VERIFY(m_window->toasts().contains(toast));
        QCOMPARE(stack.prefs->getUserToken(), token);
        QCOMPARE(stack.prefs->getUserId(), token.isEmpty() ? 0 : 42);

        SplashCubit nextRun(stack.prefs, std::chrono::milliseconds(0));
        QCoro::waitFor(nextRun.start());
        QCOMPARE(splashStateText(nextRun.state()), "SplashState.success(route: " + nextStart + ")");
    }
};

QTEST_MAIN(TestLogoutFlow)
#include "test_logout_flow.moc"
