#pragma once

#include "presentation/common/start_detached.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

// Waits for `task` at most `limit`: its value, or none when the limit came
// first. The task is not cancelled by the limit: it runs on and its value is
// dropped. What the task raises is raised here.
template <typename T>
QCoro::Task<std::optional<T>> withTimeLimit(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    // Shared with the part that waits for the task, which may outlive this wait.
    struct Race {
        QTimer timer;
        std::optional<T> value;
        std::exception_ptr error;
        bool settled = false;
    };
    auto race = std::make_shared<Race>();
    race->timer.setSingleShot(true);

    startDetached([](QCoro::Task<T> running, std::shared_ptr<Race> r) -> QCoro::Task<> {
        try {
            r->value = co_await running;
        } catch (...) {
            r->error = std::current_exception();
        }
        if (!r->settled) {
            r->settled = true;
            r->timer.start(0); // wakes the waiter below
        }
    }(std::move(task), race));

    if (!race->settled) {
        race->timer.start(limit);
        co_await race->timer;
    }
    race->settled = true;
    if (race->error)
        std::rethrow_exception(race->error);
    co_return std::move(race->value);
}
