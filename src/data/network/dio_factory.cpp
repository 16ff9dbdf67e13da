#include "data/network/dio_factory.h"

#include "app/app_prefs.h"

DioFactory::DioFactory(std::shared_ptr<AppPrefs> prefs, QUrl baseUrl, HttpLimits limits)
    : m_prefs(std::move(prefs)), m_baseUrl(std::move(baseUrl)), m_limits(limits)
{
}

std::shared_ptr<HttpClient> DioFactory::getDio() const
{
    HttpClientOptions options;
    options.baseUrl = m_baseUrl;
    // The back office expects the prefix with its leading blank, also when
    // there is no token at all.
    options.headers = {
        {"Content-Type", "application/json"},
        {"Authorization", " Bearer " + m_prefs->getUserToken().toUtf8()},
        {"Accept", "application/json"},
    };
    options.limits = m_limits;
    return std::make_shared<HttpClient>(std::move(options));
}
