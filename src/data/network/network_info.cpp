#include "data/network/network_info.h"

QCoro::Task<bool> NetworkInfoImpl::isConnected()
{
    co_return true;
}
