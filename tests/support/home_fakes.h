#pragma once

#include "data/print/invoice_print_service.h"
#include "domain/usecases/pos_usecases.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>

#include <coroutine>
#include <deque>
#include <memory>
#include <stdexcept>
#include <utility>

// Holds a scripted answer back until the test opens it; opening resumes the
// waiting coroutine at once, so that the test sees its effect right after.
class AnswerGate
{
public:
    void open()
    {
        m_open = true;
        if (auto waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    // What co_await uses. Trivially destructible on purpose: a temporary
    // awaiter may be destroyed twice (README, "Coroutine rules").
    struct Awaiter {
        AnswerGate* gate;
        bool await_ready() const noexcept { return gate->m_open; }
        void await_suspend(std::coroutine_handle<> waiter) const noexcept { gate->m_waiter = waiter; }
        void await_resume() const noexcept {}
    };

private:
    bool m_open = false;
    std::coroutine_handle<> m_waiter;
};

// Answers in call order; the last answer repeats once the others are used.
// Answers given with `held` wait until release().
template <typename T> class Script
{
public:
    void answer(T value, bool held = false) { m_answers.push_back({std::move(value), held}); }
    void reset() { m_answers.clear(); }

    QCoro::Task<T> next()
    {
        Q_ASSERT(!m_answers.empty());
        Entry entry = m_answers.front();
        if (m_answers.size() > 1)
            m_answers.pop_front();
        if (entry.held) {
            auto gate = std::make_shared<AnswerGate>();
            m_gates.push_back(gate);
            co_await AnswerGate::Awaiter{gate.get()};
        }
        co_return entry.value;
    }

    int waiting() const { return int(m_gates.size()); }
    // Lets the oldest held answer through.
    void release()
    {
        Q_ASSERT(!m_gates.empty());
        auto gate = m_gates.front();
        m_gates.pop_front();
        gate->open();
    }

private:
    struct Entry {
        T value;
        bool held = false;
    };
    std::deque<Entry> m_answers;
    std::deque<std::shared_ptr<AnswerGate>> m_gates;
};

// A use case answered from a script; its calls are noted in a log shared by
// all fakes, so that the order of calls across use cases shows.
template <typename UseCase, typename Input, typename Output> class FakeUseCase : public UseCase
{
public:
    FakeUseCase(QStringList& log, QString name) : UseCase(nullptr), m_log(log), m_name(std::move(name)) {}

    QCoro::Task<Result<Output>> execute(Input input) override
    {
        inputs.append(input);
        m_log.append(m_name);
        return script.next();
    }

    QList<Input> inputs;
    Script<Result<Output>> script;

private:
    QStringList& m_log;
    QString m_name;
};

using FakeGetProducts = FakeUseCase<GetProductsUsecase, GetProductsInput, QList<Product>>;
using FakeGetCategories =
    FakeUseCase<GetCategoriesUsecase, GetCategoriesInput, std::pair<QList<Category>, QList<Brand>>>;
using FakeGetPaymentMethods = FakeUseCase<GetPaymentMethodsUsecase, NoInput, QList<PaymentMethod>>;
using FakeGetDefaultClient = FakeUseCase<GetDefaultClientUsecase, NoInput, Client>;
using FakeCreateOrder = FakeUseCase<CreateOrderUsecase, CreateOrderInput, CreateOrderResult>;

class FakePrintService : public InvoicePrintService
{
public:
    QCoro::Task<PrintResult> printOrderReceipt(OrderReceiptData order) override
    {
        printed.append(order);
        if (std::exchange(raiseNext, false))
            throw std::runtime_error("printer driver crashed");
        auto answer = script.next();
        co_return co_await answer;
    }

    QList<OrderReceiptData> printed;
    Script<PrintResult> script;
    bool raiseNext = false;
};
