#include "data/print/capability_profile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<int> CapabilityProfile::codePageNumber(const QString& codePageName) const
{
    for (const CodePage& page : codePages) {
        if (page.name == codePageName)
            return page.number;
    }
    return std::nullopt;
}

std::expected<CapabilityProfile, QString> parseCapabilityProfile(const QByteArray& json,
                                                                 const QString& profileName)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (!doc.isObject())
        return std::unexpected(QStringLiteral("Capability profiles are not a JSON object: ") +
                               error.errorString());
    const QJsonValue profile = doc.object().value(profileName);
    if (!profile.isObject())
        return std::unexpected(QStringLiteral("Capability profile '%1' not found").arg(profileName));

    CapabilityProfile result{profileName, {}};
    const QJsonValue pages = profile.toObject().value(QLatin1String("codePages"));
    if (!pages.isArray())
        return std::unexpected(
            QStringLiteral("Capability profile '%1' has no code-page list").arg(profileName));
    for (const QJsonValue& entry : pages.toArray()) {
        const QJsonValue number = entry.toObject().value(QLatin1String("number"));
        const QJsonValue name = entry.toObject().value(QLatin1String("name"));
        // ESC t takes one byte.
        const int n = number.toInt(-1);
        if (!name.isString() || !number.isDouble() || number.toDouble() != n || n < 0 || n > 255)
            return std::unexpected(
                QStringLiteral("Capability profile '%1' has a malformed code page entry").arg(profileName));
        result.codePages.append({n, name.toString()});
    }
    return result;
}

std::expected<CapabilityProfile, QString> loadCapabilityProfile(const QString& path,
                                                                const QString& profileName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(
            QStringLiteral("Cannot read capability profiles %1: %2").arg(path, file.errorString()));
    return parseCapabilityProfile(file.readAll(), profileName);
}
