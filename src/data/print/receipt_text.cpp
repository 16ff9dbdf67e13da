#include "data/print/receipt_text.h"

#include "app/text_extensions.h"
#include "data/print/decoder/code_page_table.h"

#include <QStringView>

#include <algorithm>

namespace
{
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

bool hasNonAscii(const QString& text)
{
    return std::ranges::any_of(text, [](QChar c) { return c.unicode() > 127; });
}

QByteArray encodeToCp1256(const QString& text)
{
    return CodePageTable::fromUnicode(u"CP1256", text);
}

QString formatDateTime(const QDateTime& dateTime)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::number(d.year()) + u'/' + twoDigits(d.month()) + u'/' + twoDigits(d.day()) + u' ' +
           twoDigits(hour12) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second()) +
           (t.hour() < 12 ? u" AM" : u" PM");
}

QString formatCurrency(double amount)
{
    return formatMoney(amount) + u" ر.س";
}
