#pragma once

#include <QChar>
#include <QStringView>

// The single-byte code pages a receipt printer can be switched to, by name
// ("CP437", "CP1252", "CP1256"). Bytes below 0x80 are ASCII in all of them.
class CodePageTable
{
public:
    static bool isKnown(QStringView name);
    // U+FFFD for a byte the code page leaves undefined or an unknown code page.
    static QChar toUnicode(QStringView name, quint8 byte);
};
