/*
 * Turns a client's optional figures into display text, with one shared placeholder for absent
 * ones; an order count of 0 is present and so prints as "0".
 */
#include "presentation/clients/view/client_format.h"

#include "data/print/receipt_text.h"

namespace
{
const QString none = QStringLiteral("-");
} // namespace

QString ClientFormat::orderCount(const Client& client)
{
    return client.orderCount ? QString::number(*client.orderCount) : none;
}

QString ClientFormat::totalPurchases(const Client& client)
{
    return client.totalPurchases ? formatCurrency(*client.totalPurchases) : none;
}

QString ClientFormat::lastVisit(const Client& client)
{
    return client.lastVisit.value_or(none);
}
