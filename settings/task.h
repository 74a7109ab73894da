#pragma once
// A device's read as a coroutine: the reader's code keeps the order of its exchanges while many
// devices are read side by side on one thread. `co_await` of a get step suspends the read until
// the answer arrives from the event loop; `co_await` of another Task runs it to its end first.
// A failure raised inside a task reaches the one that awaits it.
#include "snmplib/request.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace settings {

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation = std::noop_coroutine();
        std::exception_ptr failure;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<>
            await_suspend(std::coroutine_handle<promise_type> done) noexcept {
                return done.promise().continuation;
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };

    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_)
            handle_.destroy();
    }

    // Awaited: runs to its end, then the awaiting coroutine goes on (or gets its failure).
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    void await_resume() const {
        if (handle_.promise().failure)
            std::rethrow_exception(handle_.promise().failure);
    }

    // A task nobody awaits: runs until its first exchange; done() once it has ended.
    void start() { handle_.resume(); }
    bool done() const { return handle_.done(); }

    // Awaited: a started task's end (at once when it has ended), then its failure if any.
    class Join {
    public:
        explicit Join(Task& task) : task_(task) {}
        bool await_ready() const noexcept { return task_.done(); }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept {
            task_.handle_.promise().continuation = awaiting;
        }
        void await_resume() const { task_.await_resume(); }

    private:
        Task& task_;
    };
    Join join() { return Join(*this); }

private:
    explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

// Awaits every started task to its end, then raises the first failure among them: a task is never
// destroyed while its exchange is outstanding.
inline Task joinAll(std::vector<Task>& tasks) {
    std::exception_ptr first;
    for (Task& task : tasks) {
        try {
            co_await task.join();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

// One get step of a request (QvSNMPRequest::GetStepAsync), awaited: the answer's record, with
// `row` true when a table row was read. A step that could not be sent ends at once with its
// refusal.
class GetStep {
public:
    struct Outcome {
        QvSNMPError result;
        bool row = false;
    };

    GetStep(QvSNMPRequest& request, bool first) : request_(request), first_(first) {}

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> reader) {
        auto state = state_;
        state->reader = reader;
        request_.onComplete = [state](const QvSNMPError& refusal) {
            if (state->ended)
                return;
            state->ended = true;
            state->outcome = {refusal, false};
            if (state->suspended)
                state->reader.resume();
        };
        request_.GetStepAsync(
            [state](const QvSNMPError& answer, QvSNMPVarList& vars) {
                if (state->ended)
                    return;
                state->ended = true;
                state->outcome = {answer, answer.code == 0 && !answer.last && vars.isTable()};
                state->reader.resume();
            },
            first_);
        // A refusal is reported before GetStepAsync returns: the reader goes on at once.
        state->suspended = !state->ended;
        return state->suspended;
    }
    Outcome await_resume() const { return state_->outcome; }

private:
    struct State {
        std::coroutine_handle<> reader;
        bool suspended = false;
        bool ended = false;
        Outcome outcome;
    };
    QvSNMPRequest& request_;
    bool first_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace settings
