#include "repository_stack.h"

#include "data/dataSource/remote_data_source_impl.h"
#include "data/network/app_api.h"
#include "data/network/dio_factory.h"
#include "data/network/network_info.h"
#include "test_prefs.h"

RepositoryStack::RepositoryStack(QUrl baseUrl, const QString& token) : baseUrl(std::move(baseUrl))
{
    prefs = openTestPrefs(dir.filePath(QStringLiteral("settings.ini")));
    if (!token.isEmpty())
        QCoro::waitFor(prefs->saveUserToken(token));
    build();
}

void RepositoryStack::build()
{
    http = DioFactory(prefs, baseUrl, limits).getDio();
    remote = std::make_shared<RemoteDataSourceImpl>(std::make_shared<AppServiceClient>(http, QString()));
    repository = std::make_shared<RepositoryImpl>(remote, prefs, std::make_shared<NetworkInfoImpl>(),
                                                  [this]() { return rebuild(); });
}

QCoro::Task<void> RepositoryStack::rebuild()
{
    ++rebuilds;
    build();
    co_return;
}
