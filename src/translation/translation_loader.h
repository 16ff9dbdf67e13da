#pragma once

#include "translation/codegen_loader.h"

#include <QString>
#include <QStringList>

// The screens' language: a current and a fallback locale over the built-in
// tables. Arabic is both the start and the fallback locale.
class TranslationLoader
{
public:
    static const QStringList& supportedLocales(); // "en", "ar"

    // Loads the tables and sets the start locale; called first at start-up.
    static void init(const QString& startLocale = QStringLiteral("ar"),
                     const QString& fallbackLocale = QStringLiteral("ar"));
    static QString locale();
    // An unsupported locale keeps the current one.
    static bool setLocale(const QString& locale);

    // The current language's text for key, else the fallback language's,
    // else the key itself (a missing text shows up instead of a blank).
    static QString translate(const QString& key);
};

inline QString trKey(const QString& key)
{
    return TranslationLoader::translate(key);
}
