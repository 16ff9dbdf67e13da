#pragma once

#include <QString>
#include <QStringList>

#include <expected>

// What the program is told at start: the back office to talk to and where the
// local state lives.
struct AppConfig {
    QString backofficeUrl = QStringLiteral(TARVENDO_BACKOFFICE_URL);
    // Folder of the settings file; empty means the platform's own place.
    QString profileDir;

    bool operator==(const AppConfig&) const = default;
};

// Reads "--backoffice URL" and "--profile DIR" (also written "--name=value")
// from the program's arguments, without the program name; other arguments
// are left to others. The error is one line for the console.
std::expected<AppConfig, QString> parseAppConfig(const QStringList& arguments);

// The back office is reached over https, or over plain http only on this
// machine, so that the token and the password never cross a network in clear.
// Returns the error line, or an empty text when the URL is acceptable.
QString checkBackofficeUrl(const QString& url);

// The configuration of this process, set once at start-up.
const AppConfig& appConfig();
void setAppConfig(AppConfig config);
