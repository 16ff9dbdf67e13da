#pragma once

#include "data/network/http_client.h"

#include <QUrl>

#include <memory>

class AppPrefs;

// Builds the one configured HTTP client. The token is read when the client is
// built: a later login rebuilds the registry and with it the client.
class DioFactory
{
public:
    DioFactory(std::shared_ptr<AppPrefs> prefs, QUrl baseUrl, HttpLimits limits = {});

    std::shared_ptr<HttpClient> getDio() const;

private:
    std::shared_ptr<AppPrefs> m_prefs;
    QUrl m_baseUrl;
    HttpLimits m_limits;
};
