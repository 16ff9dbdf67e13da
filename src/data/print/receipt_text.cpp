#include "data/print/receipt_text.h"

#include "app/text_extensions.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <utility>

namespace
{
// The upper half of Windows-1256, bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> cp1256Upper = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0679, 0x2039, 0x0152,
    0x0686, 0x0698, 0x0688, 0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x06A9, 0x2122,
    0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA, 0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F, 0x06C1,
    0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D,
    0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0639,
    0x063A, 0x0640, 0x0641, 0x0642, 0x0643, 0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF, 0x064B, 0x064C, 0x064D, 0x064E, 0x00F4,
    0x064F, 0x0650, 0x00F7, 0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

// Code point -> byte, sorted by code point for a binary search.
using ReverseTable = std::array<std::pair<char16_t, unsigned char>, 128>;

constexpr ReverseTable makeReverseTable()
{
    ReverseTable table{};
    for (std::size_t i = 0; i < cp1256Upper.size(); ++i)
        table[i] = {cp1256Upper[i], static_cast<unsigned char>(0x80 + i)};
    std::ranges::sort(table);
    return table;
}

constexpr ReverseTable cp1256Reverse = makeReverseTable();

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
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t cp : QStringView(text).toUcs4()) {
        if (cp <= 127) {
            out.append(static_cast<char>(cp));
            continue;
        }
        const auto it =
            std::ranges::lower_bound(cp1256Reverse, cp, {}, [](const auto& e) { return e.first; });
        out.append(it != cp1256Reverse.end() && it->first == cp ? static_cast<char>(it->second) : '?');
    }
    return out;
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
