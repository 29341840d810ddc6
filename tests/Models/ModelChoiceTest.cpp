/*
 * Pins how a ModelChoice is stored as JSON text and compared: encoding and decoding must
 * round-trip to an equal value, and equality and hashing must both go by the route and the exact
 * model text.
 */
#include "Models/ModelChoice.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace pm;

TEST(ModelChoice, EncodesAsRouteAndModelAndDecodesStrictly)
{
    const ModelChoice choice{Route::gemini, "gemini-3.5-transcribe"};
    EXPECT_EQ(choice.encoded(), R"({"model":"gemini-3.5-transcribe","route":"gemini"})");
    EXPECT_EQ(ModelChoice::decode(choice.encoded()), choice);
    // The expected text is a raw literal, so the backslash is really in the output: a slash in a
    // model ID comes out escaped.
    EXPECT_EQ((ModelChoice{Route::openRouter, "openai/gpt-4o"}.encoded()), R"({"model":"openai\/gpt-4o","route":"openRouter"})");

    // Key order, spacing and unknown keys don't matter to decoding; a missing key, a wrong type or
    // an unknown route does.
    EXPECT_EQ(ModelChoice::decode(R"({"route": "claudeCode", "model": "sonnet", "extra": 1})"),
              (ModelChoice{Route::claudeCode, "sonnet"}));
    const char* refused[] = {
        R"({"route": "claude", "model": "sonnet"})",
        R"({"model": "sonnet"})",
        R"({"route": "claudeCode"})",
        R"({"route": "claudeCode", "model": 3})",
        R"(["claudeCode", "sonnet"])",
        "not json",
    };
    for (const char* data : refused)
        EXPECT_FALSE(ModelChoice::decode(data)) << data;
}

TEST(ModelChoice, EqualAndHashedByRouteAndExactModelID)
{
    const ModelChoice a{Route::openRouter, "openai/gpt-4o"};
    EXPECT_EQ(a, (ModelChoice{Route::openRouter, "openai/gpt-4o"}));
    EXPECT_NE(a, (ModelChoice{Route::account, "openai/gpt-4o"}));
    EXPECT_NE(a, (ModelChoice{Route::openRouter, "OpenAI/gpt-4o"}));
    const QSet<ModelChoice> set{a, ModelChoice{Route::openRouter, "openai/gpt-4o"}, ModelChoice{Route::account, "openai/gpt-4o"}};
    EXPECT_EQ(set.size(), 2);
}
