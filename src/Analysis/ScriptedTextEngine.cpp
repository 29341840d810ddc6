/*
 * Plays back a prepared list of steps, one for each generate() call that gets past the
 * cancellation check, with one mutex guarding the shared script. A held call announces itself to
 * waitUntilHeld() through the condition variable, then sleeps on it until letGo() or cancellation.
 */
#include "Analysis/ScriptedTextEngine.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace pm {

struct ScriptedTextEngine::Script {
    mutable std::mutex mutex;
    // The plain std::condition_variable has no wait that takes a stop token, which held calls need
    // to wake on cancellation.
    mutable std::condition_variable_any changed;
    QList<Step> steps;
    QList<TextRequest> requests;
    int holding = 0;
    bool letGo = false;
};

ScriptedTextEngine::ScriptedTextEngine(QList<Step> steps) : m_script(std::make_shared<Script>())
{
    m_script->steps = std::move(steps);
}

TextResult ScriptedTextEngine::generate(const TextRequest& request)
{
    Cancellation::check();
    Step step;
    {
        std::unique_lock lock(m_script->mutex);
        // Recorded before the script is checked, so a call that finds no step left still shows up
        // in requests().
        m_script->requests.append(request);
        if (m_script->steps.isEmpty())
            throw std::logic_error("the scripted text engine has no answer left");
        step = m_script->steps.takeFirst();
        if (step.held) {
            ++m_script->holding;
            m_script->changed.notify_all();
            // The wait returns the predicate's value, so it is false only if cancellation came
            // while letGo was still unset. The step is already taken by then and is not put back.
            const bool wentOn =
                m_script->changed.wait(lock, Cancellation::current(), [this] { return m_script->letGo; });
            --m_script->holding;
            if (!wentOn)
                throw CancellationError();
        }
    }
    if (const auto* failure = std::get_if<std::exception_ptr>(&step.outcome))
        std::rethrow_exception(*failure);
    return std::get<TextResult>(step.outcome);
}

QList<TextRequest> ScriptedTextEngine::requests() const
{
    std::lock_guard lock(m_script->mutex);
    return m_script->requests;
}

void ScriptedTextEngine::waitUntilHeld() const
{
    std::unique_lock lock(m_script->mutex);
    m_script->changed.wait(lock, [this] { return m_script->holding > 0; });
}

void ScriptedTextEngine::letGo()
{
    std::lock_guard lock(m_script->mutex);
    m_script->letGo = true;
    m_script->changed.notify_all();
}

} // namespace pm
