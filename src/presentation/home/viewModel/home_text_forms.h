#pragma once

// Short text forms of the records the sales state carries, for the diagnostic
// text of states and events.

#include "data/print/print_result.h"
#include "domain/models/brand.h"
#include "domain/models/category.h"
#include "domain/models/client.h"
#include "domain/models/create_order_result.h"
#include "domain/models/payment_method.h"
#include "domain/models/product.h"
#include "domain/models/vat_option.h"
#include "presentation/home/viewModel/cart_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

QString textForm(const Product& product);
QString textForm(const Category& category);
QString textForm(const Brand& brand);
QString textForm(const PaymentMethod& method);
QString textForm(const Client& client);
QString textForm(const VatOption& option);
QString textForm(const CreateOrderResult& order);
QString textForm(const CartItem& item);
QString textForm(PrintStatus status);
QString textForm(const QString& text);
QString textForm(int value);
QString textForm(double value);
QString textForm(bool value);

template <typename T> QString textForm(const std::optional<T>& value)
{
    return value ? textForm(*value) : QStringLiteral("null");
}

template <typename T> QString textForm(const QList<T>& list)
{
    QStringList parts;
    parts.reserve(list.size());
    for (const T& element : list)
        parts.append(textForm(element));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}
