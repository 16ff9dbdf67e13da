#include "translation/translation_loader.h"

namespace
{
struct Tables {
    QString locale;
    TranslationTable current;
    TranslationTable fallback;
};

Tables& tables()
{
    static Tables instance;
    return instance;
}

TranslationTable tableFor(const QString& locale)
{
    return CodegenLoader::load(QStringLiteral("assets/translation"), locale).value_or(TranslationTable());
}
} // namespace

const QStringList& TranslationLoader::supportedLocales()
{
    static const QStringList locales{QStringLiteral("en"), QStringLiteral("ar")};
    return locales;
}

void TranslationLoader::init(const QString& startLocale, const QString& fallbackLocale)
{
    tables().fallback = tableFor(fallbackLocale);
    if (!setLocale(startLocale))
        setLocale(fallbackLocale);
}

QString TranslationLoader::locale()
{
    return tables().locale;
}

bool TranslationLoader::setLocale(const QString& locale)
{
    if (!supportedLocales().contains(locale))
        return false;
    tables().locale = locale;
    tables().current = tableFor(locale);
    return true;
}

QString TranslationLoader::translate(const QString& key)
{
    const Tables& t = tables();
    if (const auto it = t.current.constFind(key); it != t.current.constEnd())
        return *it;
    return t.fallback.value(key, key);
}
