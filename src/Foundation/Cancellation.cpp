/*
 * Keeps one stop token per thread and turns a requested stop into a thrown CancellationError. A
 * Scope swaps its token in and puts the previous one back, so scopes can nest but must end in
 * reverse order, on the thread that made them.
 */
#include "Foundation/Cancellation.h"

#include "Foundation/AppError.h"

namespace pm::Cancellation {

namespace {
thread_local std::stop_token t_current;
}

std::stop_token current()
{
    return t_current;
}

void check()
{
    check(t_current);
}

void check(const std::stop_token& token)
{
    if (token.stop_requested())
        throw CancellationError();
}

bool isCancelled()
{
    return t_current.stop_requested();
}

// Step 0 is passed over: the first check comes at step 1024, the next at 2048.
void checkAtStep(long long step)
{
    if (step > 0 && step % kStepsBetweenChecks == 0)
        check();
}

Scope::Scope(std::stop_token token)
    : m_previous(std::exchange(t_current, std::move(token)))
{
}

Scope::~Scope()
{
    t_current = std::move(m_previous);
}

// A parent already stopped runs the callback right here, so the child starts out stopped. m_link
// is declared after m_source and so destroyed first, which unhooks the callback before its target
// goes.
ChildSource::ChildSource(const std::stop_token& parent)
{
    // The source lives inside this object, so it must not move while linked.
    m_link = std::make_unique<std::stop_callback<Forward>>(parent, Forward{&m_source});
}

} // namespace pm::Cancellation
