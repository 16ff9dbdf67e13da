#pragma once

#include <QByteArray>
#include <QChar>
#include <QStringView>

// The single-byte code pages a receipt printer can be switched to, by name
// ("CP437", "CP1252", "CP1256"), both ways: the receipts' text is encoded and
// the emulated printer decodes with the same table. Bytes below 0x80 are
// ASCII in all of them.
class CodePageTable
{
public:
    static bool isKnown(QStringView name);
    // U+FFFD for a byte the code page leaves undefined or an unknown code page.
    static QChar toUnicode(QStringView name, quint8 byte);
    // '?' for a character the code page lacks; empty for an unknown code page.
    static QByteArray fromUnicode(QStringView name, QStringView text);
};
