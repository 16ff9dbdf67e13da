#pragma once

#include <QHash>
#include <QString>

#include <optional>

using TranslationTable = QHash<QString, QString>;

// The translation tables built into the program, one per language code.
class CodegenLoader
{
public:
    // The table for the locale's text form ("ar" or "en"); nothing for any
    // other locale. path is not used: the tables are built in.
    static std::optional<TranslationTable> load(const QString& path, const QString& locale);
};
