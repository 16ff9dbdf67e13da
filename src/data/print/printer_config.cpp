/*
 * Judges printer addresses and ports by their text or value alone, without any network lookup.
 */
#include "data/print/printer_config.h"

#include <QRegularExpression>
#include <QStringList>

bool isDottedIpv4(const QString& text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    // split keeps empty parts, so "10..0.1" has four and fails at the empty one.
    for (const QString& part : parts) {
        bool isNumber = false;
        const int value = part.toInt(&isNumber, 10);
        if (!isNumber || value < 0 || value > 255)
            return false;
    }
    return true;
}

bool isPrinterAddress(const QString& text)
{
    constexpr qsizetype longestHostName = 253;
    if (text.isEmpty() || text.size() > longestHostName)
        return false;
    // Tested first, because the host name rule below refuses a numeric last label.
    if (isDottedIpv4(text))
        return true;
    // One to 63 characters, with no hyphen at either end.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QStringList labels = text.split(u'.');
    for (const QString& part : labels) {
        if (!label.match(part).hasMatch())
            return false;
    }
    // A name whose last label is a number is a mistyped address.
    return !digits.match(labels.last()).hasMatch();
}

bool isPortNumber(qint64 port)
{
    return port >= 1 && port <= 65535;
}
