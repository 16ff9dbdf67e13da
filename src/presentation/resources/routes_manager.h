#pragma once

#include <QString>
#include <QStringList>

// The six screens' paths. The start location is "/"; there are no redirects
// and no route parameters.
struct Routes {
    static inline const QString splashRoute = QStringLiteral("/");
    static inline const QString loginRoute = QStringLiteral("/login");
    static inline const QString homeRoute = QStringLiteral("/home");
    static inline const QString ordersRoute = QStringLiteral("/orders");
    static inline const QString clientsRoute = QStringLiteral("/clients");
    static inline const QString printerSettingsRoute = QStringLiteral("/printer-settings");

    static inline const QString initialLocation = splashRoute;

    static const QStringList& all()
    {
        static const QStringList paths{splashRoute, loginRoute,   homeRoute,
                                       ordersRoute, clientsRoute, printerSettingsRoute};
        return paths;
    }
};
