#pragma once

#include <QDateTime>
#include <QString>

// How the order history writes an order's values.
struct OrderFormat {
    // "{day}/{month}/{year}" without leading zeros: 5/3/2025.
    static QString date(const QDateTime& date);
    // cash/card/credit (lower case or capitalised) in Arabic; anything else unchanged.
    static QString paymentMethod(const QString& raw);
    // The known statuses in Arabic; anything else unchanged.
    static QString status(const QString& raw);
    // Only the exact "completed" counts as done; the badge is red otherwise.
    static bool isCompleted(const QString& raw) { return raw == QLatin1String("completed"); }
};
