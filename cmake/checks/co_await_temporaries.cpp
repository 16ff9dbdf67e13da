// Exits 1 when the compiler destroys a temporary made inside a co_await
// expression more than once (g++ 12 does, for braced aggregates and for
// lambdas with captures); exits 0 when every object is destroyed exactly once.
#include <coroutine>
#include <utility>

namespace
{

int alive = 0;

struct Counted {
    Counted() { ++alive; }
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

struct Input {
    Counted counted;
    int n;
};

struct Task {
    struct promise_type {
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    explicit Task(std::coroutine_handle<promise_type> h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    ~Task()
    {
        if (handle)
            handle.destroy();
    }
    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
    std::coroutine_handle<promise_type> handle;
};

Task takeInput(Input)
{
    co_return;
}

template <typename F> Task takeCallable(F f)
{
    f();
    co_return;
}

Task awaitTemporaries()
{
    co_await takeInput(Input{Counted{}, 1});
    Counted captured;
    co_await takeCallable([captured] {});
}

} // namespace

int main()
{
    {
        Task task = awaitTemporaries();
    }
    return alive == 0 ? 0 : 1;
}
