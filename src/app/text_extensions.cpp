#include "app/text_extensions.h"

#include <QRegularExpression>

#include <cmath>

bool isValidPhone(const QString& text)
{
    // Unicode white space counts as a blank, as typed on any keyboard; digits
    // are ASCII only.
    static const QRegularExpression phone(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([+]*[(]{0,1}[0-9]{1,4}[)]{0,1}[-\s\./0-9]*)")),
        QRegularExpression::UseUnicodePropertiesOption);
    return phone.match(text).hasMatch();
}

QString formatMoney(double amount)
{
    const double magnitude = std::fabs(amount);
    // Beyond 10^15 there are no cents left to round (and NaN/inf have none).
    if (!(magnitude < 1e15))
        return QString::number(amount, 'f', 2);
    // Written with 15 significant digits, the decimal a price or a total was
    // made from comes back, and the binary error of sums and products below it
    // is gone; the cents are then rounded on that text.
    const int integerDigits = magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    const QString text = QString::number(magnitude, 'f', std::max(3, 15 - integerDigits));
    const qsizetype point = text.indexOf(u'.');
    qint64 cents = text.left(point).toLongLong() * 100 + text.mid(point + 1, 2).toLongLong();
    if (text.at(point + 3) >= u'5')
        ++cents;
    const QString sign = amount < 0 && cents != 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(cents / 100) + u'.' +
           QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}
