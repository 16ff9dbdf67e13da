#pragma once

#include "app/in_memory_secret_store.h"
#include "data/dataSource/remote_data_source_impl.h"
#include "data/network/app_api.h"
#include "data/network/dio_factory.h"
#include "data/network/network_info.h"
#include "loopback_http_server.h"
#include "repository_stack.h"

// Holds the server so that it is up before the stack is built against it.
struct LoopbackServerHolder {
    LoopbackHttpServer server;
};

// The whole back-office path as the registry wires it, over a loopback
// server and a settings file in a temporary folder.
struct ClientFixture : LoopbackServerHolder, RepositoryStack {
    explicit ClientFixture(const QString& token = {}) : RepositoryStack(server.url(), token) {}
};
