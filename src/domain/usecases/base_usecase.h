#pragma once

#include "data/network/failture.h"

#include <QCoro/QCoroTask>

// Input of the use cases that take none.
struct NoInput {
    bool operator==(const NoInput&) const = default;
};

// One operation over the repository; completes with a Failture or the value.
template <typename Input, typename Output> class BaseUseCase
{
public:
    virtual ~BaseUseCase() = default;
    virtual QCoro::Task<Result<Output>> execute(Input input) = 0;
};
