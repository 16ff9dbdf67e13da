#pragma once

#include "app/app_prefs.h"
#include "app/in_memory_secret_store.h"
#include "data/dataSource/remote_data_source_impl.h"
#include "data/network/app_api.h"
#include "data/network/dio_factory.h"
#include "data/network/network_info.h"
#include "data/repository/repository_impl.h"
#include "loopback_http_server.h"

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

// The whole back-office path as the registry wires it, over a loopback
// server and a settings file in a temporary folder.
struct ClientFixture {
    LoopbackHttpServer server;
    QTemporaryDir dir;
    std::shared_ptr<AppPrefs> prefs;
    std::chrono::milliseconds receiveTimeout = std::chrono::seconds(120);
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<RemoteDataSource> remote;
    std::shared_ptr<RepositoryImpl> repository;
    int rebuilds = 0;

    explicit ClientFixture(const QString& token = {})
    {
        auto settings =
            std::make_shared<QSettings>(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        prefs = QCoro::waitFor(AppPrefs::open(settings, std::make_shared<InMemorySecretStore>()));
        if (!token.isEmpty())
            QCoro::waitFor(prefs->saveUserToken(token));
        build();
    }

    // As the registry does after a login: a new client with the stored token.
    void build()
    {
        http = DioFactory(prefs, server.url(), std::chrono::seconds(120), receiveTimeout).getDio();
        remote = std::make_shared<RemoteDataSourceImpl>(std::make_shared<AppServiceClient>(http, QString()));
        repository = std::make_shared<RepositoryImpl>(remote, prefs, std::make_shared<NetworkInfoImpl>(),
                                                      [this]() { return rebuild(); });
    }

    QCoro::Task<void> rebuild()
    {
        ++rebuilds;
        build();
        co_return;
    }
};
