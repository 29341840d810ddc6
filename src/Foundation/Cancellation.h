#pragma once
// Cancellation of blocking work: stop tokens, children linked to a parent,
// and a thread-local current token so that deep code sees the task it runs for.
// Any thread.

#include <memory>
#include <stop_token>

namespace pm::Cancellation {

// The token of the task running on this thread; a never-stopping token when none.
std::stop_token current();

// Throws CancellationError when the current task (or the given token) was cancelled.
void check();
void check(const std::stop_token& token);
bool isCancelled();
// check() after every kStepsBetweenChecks steps of a long loop over a huge text, its steps
// counted from 0: often enough to give up within milliseconds, seldom enough to cost nothing,
// and never in a loop shorter than that.
inline constexpr long long kStepsBetweenChecks = 1024;
void checkAtStep(long long step);

// Makes a token current on this thread for the scope's lifetime.
class Scope {
public:
    explicit Scope(std::stop_token token);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    std::stop_token m_previous;
};

// A source whose stop follows its parent's: cancelling the parent cancels the child,
// not the other way round.
class ChildSource {
public:
    explicit ChildSource(const std::stop_token& parent = current());
    ChildSource(const ChildSource&) = delete;
    ChildSource& operator=(const ChildSource&) = delete;
    std::stop_token token() const { return m_source.get_token(); }
    void requestStop() { m_source.request_stop(); }
    std::stop_source& source() { return m_source; }

private:
    struct Forward {
        std::stop_source* source;
        void operator()() const { source->request_stop(); }
    };
    std::stop_source m_source;
    std::unique_ptr<std::stop_callback<Forward>> m_link;
};

} // namespace pm::Cancellation
