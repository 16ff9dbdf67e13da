#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <expected>
#include <optional>

// One code page a printer offers, by its ESC t number.
struct CodePage {
    int number = 0;
    QString name;

    bool operator==(const CodePage&) const = default;
};

// What a printer model supports; the receipts only need the code-page table.
struct CapabilityProfile {
    QString name;
    QList<CodePage> codePages;

    std::optional<int> codePageNumber(const QString& codePageName) const;

    bool operator==(const CapabilityProfile&) const = default;
};

inline constexpr auto capabilityProfilesResource = ":/assets/printer/capability_profiles.json";

// Reads the profile `profileName` from a JSON document of the form
// {"<profile>": {"codePages": [{"number": 50, "name": "CP1256"}, ...]}}.
std::expected<CapabilityProfile, QString> parseCapabilityProfile(const QByteArray& json,
                                                                 const QString& profileName);

// The profile "default" from the bundled resource; read once at start-up.
std::expected<CapabilityProfile, QString>
loadCapabilityProfile(const QString& path = QString::fromLatin1(capabilityProfilesResource),
                      const QString& profileName = QStringLiteral("default"));
