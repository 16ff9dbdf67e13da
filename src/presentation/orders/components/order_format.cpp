#include "presentation/orders/components/order_format.h"

#include <QHash>

QString OrderFormat::date(const QDateTime& date)
{
    const QDate day = date.date();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

QString OrderFormat::paymentMethod(const QString& raw)
{
    static const QHash<QString, QString> shown{
        {QStringLiteral("cash"), QStringLiteral("نقدا")},  {QStringLiteral("Cash"), QStringLiteral("نقدا")},
        {QStringLiteral("card"), QStringLiteral("فيزا")},  {QStringLiteral("Card"), QStringLiteral("فيزا")},
        {QStringLiteral("credit"), QStringLiteral("آجل")}, {QStringLiteral("Credit"), QStringLiteral("آجل")},
    };
    return shown.value(raw, raw);
}

QString OrderFormat::status(const QString& raw)
{
    static const QHash<QString, QString> shown{
        {QStringLiteral("completed"), QStringLiteral("مكتمل")},
        {QStringLiteral("RECEIVED"), QStringLiteral("تم الاستلام")},
        {QStringLiteral("received"), QStringLiteral("تم الاستلام")},
        {QStringLiteral("cancelled"), QStringLiteral("ملغي")},
        {QStringLiteral("pending"), QStringLiteral("قيد الانتظار")},
    };
    return shown.value(raw, raw);
}
