/*
 * Runs a scripted engine through a held step, a plain step and one request too many, with a worker
 * thread blocked in the held step until the test lets it go.
 */
#include "Analysis/ScriptedTextEngine.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace pm;

TEST(ScriptedTextEngine, TakesItsStepsInOrderHoldingUntilLetGoAndRecordsEveryRequest)
{
    TextResult first;
    first.text = "first";
    TextResult second;
    second.text = "second";
    ScriptedTextEngine engine({ScriptedTextEngine::held(ScriptedTextEngine::answer(first)),
                               ScriptedTextEngine::answer(second)});
    // The copy shares its state with engine: it releases the worker and sees the requests.
    ScriptedTextEngine watcher = engine;
    TextRequest request;
    request.prompt = "one";

    TextResult answered;
    std::thread worker([&] { answered = engine.generate(request); });
    watcher.waitUntilHeld();
    watcher.letGo();
    worker.join();
    EXPECT_EQ(answered, first);

    request.prompt = "two";
    EXPECT_EQ(engine.generate(request), second);
    request.prompt = "three";
    // The script is used up, yet this request is still recorded below.
    EXPECT_THROW(engine.generate(request), std::logic_error);
    QStringList prompts;
    for (const TextRequest& sent : watcher.requests())
        prompts.append(sent.prompt);
    EXPECT_EQ(prompts, (QStringList{"one", "two", "three"}));
}
