#pragma once
// A text engine for the checks: each call takes the next step of a script, which answers,
// throws, or first holds until the check lets it go or the call's task is cancelled; every
// request is recorded. Copies share one script, so a check keeps a copy to watch the one it
// handed over. Any thread; the test thread lets held calls go.

#include "Analysis/TextEngine.h"

#include <QList>
#include <exception>
#include <memory>
#include <variant>

namespace pm {

class ScriptedTextEngine : public TextEngine {
public:
    struct Step {
        std::variant<TextResult, std::exception_ptr> outcome;
        bool held = false;
    };

    static Step answer(TextResult result) { return {std::move(result), false}; }
    template <typename Error>
    static Step failure(const Error& error)
    {
        return {std::make_exception_ptr(error), false};
    }
    // The same step, taken only once the check lets it go.
    static Step held(Step step)
    {
        step.held = true;
        return step;
    }

    explicit ScriptedTextEngine(QList<Step> steps);

    // Throws CancellationError when the task is cancelled before or while the step holds,
    // std::logic_error when the script has no step left.
    TextResult generate(const TextRequest& request) override;

    QList<TextRequest> requests() const;
    // Blocks the calling thread until a call holds.
    void waitUntilHeld() const;
    // Lets every held call, and every later one, go on.
    void letGo();

private:
    struct Script;
    std::shared_ptr<Script> m_script;
};

} // namespace pm
