#include "app/my_app.h"

#include "presentation/base/app_navigation.h"

#include <QLabel>
#include <QMainWindow>

void startApplication(QMainWindow& window, const QStringList& arguments, std::function<void()> contentReady)
{
    Q_UNUSED(arguments);
    auto* root = new QWidget(&window);
    auto* navigation = new AppNavigation(root, root);
    navigation->addRoute(QStringLiteral("/"), [] { return new QLabel(QStringLiteral("Tarvendo Cashier")); });
    window.setCentralWidget(root);
    navigation->go(QStringLiteral("/"));
    contentReady();
}
