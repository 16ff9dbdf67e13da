#include "presentation/home/viewModel/home_text_forms.h"

QString textForm(const Product& product)
{
    return QStringLiteral("Product(id: %1, name: %2, sku: %3, price: %4, stock: %5)")
        .arg(product.id)
        .arg(product.name, product.sku)
        .arg(product.price)
        .arg(product.stock);
}

QString textForm(const Category& category)
{
    return QStringLiteral("Category(id: %1, name: %2, subCategories: %3)")
        .arg(category.id)
        .arg(category.name)
        .arg(category.subCategories.size());
}

QString textForm(const Brand& brand)
{
    return QStringLiteral("Brand(id: %1, name: %2)").arg(brand.id).arg(brand.name);
}

QString textForm(const PaymentMethod& method)
{
    return QStringLiteral("PaymentMethod(id: %1, code: %2, name: %3)")
        .arg(method.id)
        .arg(method.code, method.name);
}

QString textForm(const Client& client)
{
    return QStringLiteral("Client(id: %1, name: %2, phone: %3)")
        .arg(client.id)
        .arg(client.name, client.phone);
}

QString textForm(const VatOption& option)
{
    return QStringLiteral("VatOption(id: %1, title: %2, percentage: %3, isSelected: %4)")
        .arg(option.id)
        .arg(option.title)
        .arg(option.percentage)
        .arg(textForm(option.isSelected));
}

QString textForm(const CreateOrderResult& order)
{
    return QStringLiteral("CreateOrderResult(orderNumber: %1, invoiceNumber: %2, totalWithTax: %3)")
        .arg(order.orderNumber, order.invoiceNumber)
        .arg(order.totalWithTax);
}

QString textForm(const CartItem& item)
{
    return QStringLiteral("CartItem(product: %1, quantity: %2, unitPrice: %3, basePrice: %4)")
        .arg(textForm(item.product))
        .arg(item.quantity)
        .arg(item.unitPrice)
        .arg(item.basePrice);
}

QString textForm(PrintStatus status)
{
    switch (status) {
    case PrintStatus::printing:
        return QStringLiteral("printing");
    case PrintStatus::success:
        return QStringLiteral("success");
    case PrintStatus::error:
        return QStringLiteral("error");
    case PrintStatus::idle:
        break;
    }
    return QStringLiteral("idle");
}

QString textForm(const QString& text)
{
    return text;
}
QString textForm(int value)
{
    return QString::number(value);
}
QString textForm(double value)
{
    return QString::number(value);
}
QString textForm(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
