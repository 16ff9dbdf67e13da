#pragma once

#include "data/network/http_client.h"

#include <QUrl>

#include <chrono>
#include <memory>

class AppPrefs;

// Builds the one configured HTTP client. The token is read when the client is
// built: a later login rebuilds the registry and with it the client.
class DioFactory
{
public:
    DioFactory(std::shared_ptr<AppPrefs> prefs, QUrl baseUrl,
               std::chrono::milliseconds sendTimeout = std::chrono::seconds(120),
               std::chrono::milliseconds receiveTimeout = std::chrono::seconds(120));

    std::shared_ptr<HttpClient> getDio() const;

private:
    std::shared_ptr<AppPrefs> m_prefs;
    QUrl m_baseUrl;
    std::chrono::milliseconds m_sendTimeout;
    std::chrono::milliseconds m_receiveTimeout;
};
