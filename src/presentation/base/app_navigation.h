#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class CustomTransitionPage;
class QWidget;

// The router: a stack of screens inside one host widget. go replaces the
// whole stack, replace swaps the top screen, push adds one, pop removes it.
class AppNavigation : public QObject
{
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget*()>;

    explicit AppNavigation(QWidget* host, QObject* parent = nullptr);

    void addRoute(const QString& path, PageBuilder builder);

    void go(const QString& path);
    void replace(const QString& path);
    void push(const QString& path);
    bool pop();

    QString location() const;
    QWidget* currentPage() const;
    QStringList stack() const;

Q_SIGNALS:
    void locationChanged(const QString& location);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CustomTransitionPage* build(const QString& path);
    void show(CustomTransitionPage* page);
    void leave(CustomTransitionPage* page);

    QWidget* m_host;
    QHash<QString, PageBuilder> m_routes;
    QList<QPointer<CustomTransitionPage>> m_stack;
};
