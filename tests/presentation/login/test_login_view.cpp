#include "app/app_prefs.h"
#include "presentation/base/application_theme.h"
#include "presentation/base/loading_overlay.h"
#include "presentation/base/primary_elevated_button.h"
#include "presentation/base/primary_text_ff.h"
#include "presentation/login/view/login_view.h"
#include "presentation/login/viewModel/login_cubit.h"
#include "screen_window.h"
#include "test_prefs.h"
#include "translation/translation_loader.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace
{
class FakeLogin final : public LoginCubit::LoginUsecase
{
public:
    Result<PosUser> answer = PosUser{1, QStringLiteral("Sara"), QStringLiteral("Ali"),
                                     QStringLiteral("cashier"), QStringLiteral("tok")};
    QList<PosLoginInput> calls;
    QCoro::Task<Result<PosUser>> execute(PosLoginInput input) override
    {
        calls.append(input);
        co_return Result<PosUser>(answer);
    }
};
} // namespace

class TestLoginView : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::shared_ptr<AppPrefs> m_prefs;
    std::shared_ptr<FakeLogin> m_usecase;
    std::unique_ptr<ScreenWindow> m_window;

    LoginView* open(QSize size = {1280, 720})
    {
        m_window = std::make_unique<ScreenWindow>(size);
        m_window->navigation.addRoute(QStringLiteral("/login"), [this] {
            return new LoginView(std::make_unique<LoginCubit>(m_usecase, m_prefs), m_window->navigation);
        });
        m_window->addPlainRoute(QStringLiteral("/home"));
        auto* view = m_window->open<LoginView>(QStringLiteral("/login"));
        QTest::qWait(350);
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        applyApplicationTheme();
        TranslationLoader::init();
    }

    void init()
    {
        m_prefs = openTestPrefs(m_dir.filePath(QStringLiteral("p.ini")));
        m_usecase = std::make_shared<FakeLogin>();
    }
    void cleanup() { m_window.reset(); }

    void passwordToggleShowsTheEyeFirst()
    {
        LoginView* view = open();
        PrimaryTextFF* password = view->passwordField();
        QVERIFY(password->isTextHidden());
        QCOMPARE(password->visibilityIconPath(), QStringLiteral("assets/icons/eye.svg"));
        QTest::mouseClick(password->visibilityToggle(), Qt::LeftButton);
        QVERIFY(!password->isTextHidden());
        QCOMPARE(password->visibilityIconPath(), QStringLiteral("assets/icons/eye_slash.svg"));
    }

    void fieldsCheckThemselvesAsTheCashierTypes_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailMessage");
        QTest::addColumn<QString>("passwordMessage");
        QTest::newRow("no at") << "sara.shop.sa"
                               << "secret1"
                               << "الرجاء إخال بريد إلكتروني صحيح"
                               << "";
        QTest::newRow("five characters") << "sara@shop.sa"
                                         << "12345"
                                         << ""
                                         << "يجب أن تحتوي كلمة المرور على 6 أحرف على الأقل";
    }
    void fieldsCheckThemselvesAsTheCashierTypes()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailMessage);
        QFETCH(QString, passwordMessage);
        LoginView* view = open();
        QTest::keyClicks(view->emailField()->lineEdit(), email);
        QTest::keyClicks(view->passwordField()->lineEdit(), password);
        QCOMPARE(view->emailField()->errorText().value_or(QString()), emailMessage);
        QCOMPARE(view->passwordField()->errorText().value_or(QString()), passwordMessage);
        QTest::mouseClick(view->loginButton(), Qt::LeftButton);
        QVERIFY(m_usecase->calls.isEmpty());
    }

    void emailWithoutDotIsRefusedByTheHolderWithAToast()
    {
        LoginView* view = open();
        QTest::keyClicks(view->emailField()->lineEdit(), QStringLiteral("sara@shop"));
        QTest::keyClicks(view->passwordField()->lineEdit(), QStringLiteral("secret1"));
        QTest::mouseClick(view->loginButton(), Qt::LeftButton);
        QTRY_COMPARE(m_window->toasts(), QStringList{QStringLiteral("Please check your inputs")});
        QVERIFY(m_usecase->calls.isEmpty());
    }

    void sendsTrimmedEmailAndPasswordAsTypedThenOpensHome()
    {
        LoginView* view = open();
        QTest::keyClicks(view->emailField()->lineEdit(), QStringLiteral("  sara@shop.sa "));
        QTest::keyClicks(view->passwordField()->lineEdit(), QStringLiteral(" secret "));
        QTest::mouseClick(view->loginButton(), Qt::LeftButton);
        QCOMPARE(m_usecase->calls.size(), 1);
        QCOMPARE(m_usecase->calls[0].email, QStringLiteral("sara@shop.sa"));
        QCOMPARE(m_usecase->calls[0].password, QStringLiteral(" secret "));
        QTRY_COMPARE(m_window->navigation.location(), QStringLiteral("/home"));
        QVERIFY(m_window->toasts().contains(QStringLiteral("Login successful")));
    }

    void backOfficeRefusalKeepsTheFormAndShowsItsMessage()
    {
        m_usecase->answer = std::unexpected(Failture{401, QStringLiteral("Invalid credentials")});
        LoginView* view = open();
        QTest::keyClicks(view->emailField()->lineEdit(), QStringLiteral("sara@shop.sa"));
        QTest::keyClicks(view->passwordField()->lineEdit(), QStringLiteral("secret1"));
        QTest::mouseClick(view->loginButton(), Qt::LeftButton);
        QTRY_VERIFY(m_window->toasts().contains(QStringLiteral("Invalid credentials")));
        QCOMPARE(m_window->navigation.location(), QStringLiteral("/login"));
        QVERIFY(!view->overlay()->isVisible());
        QCOMPARE(view->emailField()->text(), QStringLiteral("sara@shop.sa"));
    }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<double>("panelShare");
        QTest::newRow("narrow") << 767 << true << 0.0;
        QTest::newRow("tablet") << 1000 << false << 0.36;
        QTest::newRow("desktop") << 1280 << false << 0.31;
    }
    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, mobile);
        QFETCH(double, panelShare);
        LoginView* view = open({width, 720});
        QCOMPARE(view->mobileHeader()->isVisible(), mobile);
        QCOMPARE(view->brandPanel()->isVisible(), !mobile);
        if (!mobile) {
            QCOMPARE(view->brandPanel()->width(), int(width * panelShare));
            // Right to left: the brand panel is at the right edge.
            QCOMPARE(view->brandPanel()->geometry().right(), width - 1);
        }
    }

    void screenshot()
    {
        const QString out = qEnvironmentVariable("TARVENDO_SCREENSHOT_DIR");
        if (out.isEmpty())
            QSKIP("set TARVENDO_SCREENSHOT_DIR to save the login screen");
        LoginView* view = open();
        QTest::keyClicks(view->emailField()->lineEdit(), QStringLiteral("cashier@"));
        QDir().mkpath(out);
        QVERIFY(m_window->host.grab().save(QDir(out).filePath(QStringLiteral("login.png"))));
    }
};

QTEST_MAIN(TestLoginView)
#include "test_login_view.moc"
