#include "app/app_config.h"

#include <QDir>
#include <QHostAddress>
#include <QUrl>

namespace
{
AppConfig& current()
{
    static AppConfig config;
    return config;
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

QString checkBackofficeUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    const bool acceptable = parsed.isValid() && !parsed.host().isEmpty() &&
                            (scheme == QStringLiteral("https") ||
                             (scheme == QStringLiteral("http") && isLoopbackHost(parsed.host())));
    if (acceptable)
        return {};
    return QStringLiteral(
               "Back-office URL \"%1\" refused: it must start with https://, or with http:// only for "
               "this machine (localhost, 127.0.0.0/8 or ::1)")
        .arg(url);
}

std::expected<AppConfig, QString> parseAppConfig(const QStringList& arguments)
{
    AppConfig config;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        for (const QString& option : {QStringLiteral("--backoffice"), QStringLiteral("--profile")}) {
            QString value;
            if (argument == option) {
                if (i + 1 >= arguments.size())
                    return std::unexpected(option + QStringLiteral(" needs a value"));
                value = arguments[++i];
            } else if (argument.startsWith(option + QLatin1Char('='))) {
                value = argument.mid(option.size() + 1);
            } else {
                continue;
            }
            if (value.isEmpty())
                return std::unexpected(option + QStringLiteral(" needs a value"));
            if (option == QStringLiteral("--backoffice"))
                config.backofficeUrl = value;
            else
                config.profileDir = QDir(value).absolutePath();
        }
    }
    if (const QString error = checkBackofficeUrl(config.backofficeUrl); !error.isEmpty())
        return std::unexpected(error);
    return config;
}

const AppConfig& appConfig()
{
    return current();
}

void setAppConfig(AppConfig config)
{
    current() = std::move(config);
}
