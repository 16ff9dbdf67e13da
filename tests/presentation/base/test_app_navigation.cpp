#include "presentation/base/app_navigation.h"
#include "presentation/base/custom_transition_page.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QtTest>

class TestAppNavigation : public QObject
{
    Q_OBJECT
private:
    QWidget m_host;
    AppNavigation* m_nav = nullptr;
    QHash<QString, QPointer<QWidget>> m_built;

private Q_SLOTS:
    void init()
    {
        m_host.resize(800, 600);
        m_nav = new AppNavigation(&m_host, &m_host);
        for (const QString path : {"/", "/login", "/home", "/orders"})
            m_nav->addRoute(path, [this, path] {
                auto* page = new QLabel(path);
                m_built[path] = page;
                return page;
            });
    }
    void cleanup()
    {
        delete m_nav;
        qDeleteAll(m_host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    }

    void stackOperations()
    {
        m_nav->go(QStringLiteral("/"));
        m_nav->replace(QStringLiteral("/login"));
        QCOMPARE(m_nav->stack(), QStringList{"/login"});
        m_nav->replace(QStringLiteral("/home"));
        m_nav->push(QStringLiteral("/orders"));
        QCOMPARE(m_nav->stack(), (QStringList{"/home", "/orders"}));
        QVERIFY(m_nav->pop());
        QCOMPARE(m_nav->location(), QStringLiteral("/home"));
        QVERIFY(!m_nav->pop()); // the last screen stays
        m_nav->push(QStringLiteral("/orders"));
        m_nav->go(QStringLiteral("/login"));
        QCOMPARE(m_nav->stack(), QStringList{"/login"});
    }

    void replacedScreensAreReleasedAfterTheirTransition()
    {
        m_nav->go(QStringLiteral("/"));
        QPointer<QWidget> splash = m_built["/"];
        m_nav->go(QStringLiteral("/login"));
        QVERIFY(splash); // still fading out
        QTRY_VERIFY(!splash);
        QCOMPARE(m_nav->currentPage(), m_built["/login"].data());
    }

    void enteringScreenFadesInAndSlidesUpFromAFifth()
    {
        m_host.show();
        m_nav->go(QStringLiteral("/home"));
        auto* page = qobject_cast<CustomTransitionPage*>(m_nav->currentPage()->parentWidget());
        QVERIFY(page);
        QCOMPARE(page->progress(), 0.0);
        QCOMPARE(m_nav->currentPage()->y(), 120); // 20 % of 600
        QTRY_COMPARE(page->progress(), 1.0);
        QCOMPARE(m_nav->currentPage()->geometry(), QRect(0, 0, 800, 600));
    }

    // A covered screen is hidden (not reported as showing, not reached by
    // keys) once the one on top is in place, and comes back on pop.
    void coveredScreenIsHiddenUntilUncovered()
    {
        m_host.show();
        m_nav->go(QStringLiteral("/home"));
        QWidget* home = m_nav->currentPage();
        m_nav->push(QStringLiteral("/orders"));
        QVERIFY(home->isVisible()); // still seen through the entering screen
        QTRY_VERIFY(!home->isVisible());
        QVERIFY(QAccessible::queryAccessibleInterface(home)->state().invisible);
        m_nav->pop();
        QVERIFY(home->isVisible());
        QVERIFY(!QAccessible::queryAccessibleInterface(home)->state().invisible);
        // Popped before its entrance ended: the screen underneath stays shown.
        m_nav->push(QStringLiteral("/orders"));
        m_nav->pop();
        QTest::qWait(CustomTransitionPage::kDurationMs + 100);
        QVERIFY(home->isVisible());
    }
};

QTEST_MAIN(TestAppNavigation)
#include "test_app_navigation.moc"
