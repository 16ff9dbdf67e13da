#pragma once

#include <QCoro/QCoroTask>

// Whether the back office can be reached at all.
class NetworkInfo
{
public:
    virtual ~NetworkInfo() = default;
    virtual QCoro::Task<bool> isConnected() = 0;
};

// Always answers yes without asking the platform: a missing network shows up
// as a connection failure of the call itself.
class NetworkInfoImpl : public NetworkInfo
{
public:
    QCoro::Task<bool> isConnected() override;
};
