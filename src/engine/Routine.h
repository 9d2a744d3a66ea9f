// Routines: C++20 coroutines that the frame loop resumes. A routine is started
// on a component (Component::StartCoroutine) and runs at once up to its first
// wait; it stops for good when the component's node is deactivated or
// destroyed. Inside, it waits with
//   co_await WaitForSeconds{s};   co_await NextFrame{};
//   co_await WaitUntil{pred};     co_await WaitForEndOfFrame{};
//   co_await OtherRoutine();      // runs it to its end, then goes on
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace halden::engine {

class RoutineRunner;
struct RoutineTask;

// What the innermost running routine of a task waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Until, EndOfFrame };
    Kind kind = Kind::None;
    double resumeAt = 0;                 // Seconds: clock time
    long long suspendedFrame = 0;        // never resumed in the frame it suspended in
    bool suspendedAtEndOfFrame = false;  // EndOfFrame asked during the end-of-frame phase
    std::function<bool()> predicate;     // Until
};

class Routine {
  public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(
                std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine from another one runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume() const;

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// The waits. Each records itself on the innermost routine of the task and
// suspends; the frame loop resumes the task when the wait is over.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

}  // namespace halden::engine
