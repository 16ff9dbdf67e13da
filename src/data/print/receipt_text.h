#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Text helpers shared by the receipt layout and the ESC/POS generator.

// True when any code point is above 127 (a surrogate pair counts once).
bool hasNonAscii(const QString& text);

// Windows-1256 bytes; code points the code page lacks become '?'.
QByteArray encodeToCp1256(const QString& text);

// "2025/03/07 12:05:09 AM" from the date's own fields, no time-zone conversion.
QString formatDateTime(const QDateTime& dateTime);

// "12.50 ر.س"
QString formatCurrency(double amount);
