#include "presentation/base/app_navigation.h"

#include "presentation/base/custom_transition_page.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

AppNavigation::AppNavigation(QWidget* host, QObject* parent) : QObject(parent), m_host(host)
{
    host->installEventFilter(this);
}

void AppNavigation::addRoute(const QString& path, PageBuilder builder)
{
    m_routes.insert(path, std::move(builder));
}

CustomTransitionPage* AppNavigation::build(const QString& path)
{
    const auto it = m_routes.constFind(path);
    Q_ASSERT_X(it != m_routes.constEnd(), "AppNavigation", "unknown route");
    if (it == m_routes.constEnd())
        return nullptr;
    return new CustomTransitionPage(path, (*it)(), m_host);
}

void AppNavigation::show(CustomTransitionPage* page)
{
    page->setGeometry(m_host->rect());
    page->show();
    page->raise();
    page->playEnter();
    // The screen underneath is hidden once the new one covers it, so that it
    // is neither reported as showing nor reached by keys; it keeps its state.
    if (!m_stack.isEmpty() && m_stack.last()) {
        QTimer::singleShot(CustomTransitionPage::kDurationMs, m_stack.last(),
                           [this, covered = m_stack.last()] {
                               if (covered && m_stack.last() != covered)
                                   covered->hide();
                           });
    }
    m_stack.append(page);
    Q_EMIT locationChanged(page->location());
}

void AppNavigation::leave(CustomTransitionPage* page)
{
    if (page)
        page->playExitAndDelete();
}

void AppNavigation::go(const QString& path)
{
    CustomTransitionPage* page = build(path);
    if (!page)
        return;
    const auto old = std::exchange(m_stack, {});
    for (const auto& p : old)
        leave(p);
    show(page);
}

void AppNavigation::replace(const QString& path)
{
    CustomTransitionPage* page = build(path);
    if (!page)
        return;
    if (!m_stack.isEmpty())
        leave(m_stack.takeLast());
    show(page);
}

void AppNavigation::push(const QString& path)
{
    if (CustomTransitionPage* page = build(path))
        show(page);
}

bool AppNavigation::pop()
{
    if (m_stack.size() < 2)
        return false;
    leave(m_stack.takeLast());
    if (CustomTransitionPage* top = m_stack.last()) {
        top->show();
        Q_EMIT locationChanged(top->location());
    }
    return true;
}

QString AppNavigation::location() const
{
    return m_stack.isEmpty() || !m_stack.last() ? QString() : m_stack.last()->location();
}

QWidget* AppNavigation::currentPage() const
{
    return m_stack.isEmpty() || !m_stack.last() ? nullptr : m_stack.last()->content();
}

QStringList AppNavigation::stack() const
{
    QStringList paths;
    for (const auto& page : m_stack)
        if (page)
            paths.append(page->location());
    return paths;
}

bool AppNavigation::eventFilter(QObject* watched, QEvent* event)
{
    // Pages fill the host, whatever its size.
    if (watched == m_host && event->type() == QEvent::Resize)
        for (const auto& page : m_host->findChildren<CustomTransitionPage*>(Qt::FindDirectChildrenOnly))
            page->setGeometry(m_host->rect());
    return QObject::eventFilter(watched, event);
}
