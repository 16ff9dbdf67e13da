#pragma once

#include "data/network/failture.h"
#include "gate.h"

#include <QList>

#include <functional>

// A scripted use case: records every input, waits at its gate, then answers
// with `answer` (which may throw, like a broken layer below would).
template <typename Usecase, typename Input, typename Output> class FakeUsecase : public Usecase
{
public:
    using InputType = Input;
    using OutputType = Output;

    FakeUsecase() : Usecase(nullptr) {}

    std::function<Result<Output>(const Input&)> answer;
    QList<Input> inputs;
    Gate gate;

    QCoro::Task<Result<Output>> execute(Input input) override
    {
        inputs.append(input);
        co_await gate.pass();
        co_return answer(input);
    }
};
