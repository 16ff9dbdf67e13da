#pragma once

#include "app/app_prefs.h"
#include "data/network/http_client.h"
#include "data/repository/repository_impl.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// The back-office path as the registry wires it (DioFactory's HTTP client,
// AppServiceClient, RemoteDataSourceImpl, NetworkInfoImpl, RepositoryImpl)
// against baseUrl, with a settings file in a temporary folder.
struct RepositoryStack {
    QUrl baseUrl;
    QTemporaryDir dir;
    std::shared_ptr<AppPrefs> prefs;
    HttpLimits limits;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<RemoteDataSource> remote;
    std::shared_ptr<RepositoryImpl> repository;
    int rebuilds = 0;

    explicit RepositoryStack(QUrl baseUrl, const QString& token = {});
    RepositoryStack(const RepositoryStack&) = delete;
    RepositoryStack& operator=(const RepositoryStack&) = delete;

    // As the registry does after a login: a new client with the stored token.
    void build();
    QCoro::Task<void> rebuild();
};
