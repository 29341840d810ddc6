#include "Models/Route.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(Route, CasesRawValuesTitlesAndCapabilitiesInDeclarationOrder)
{
    const QList<Route> routes = allCases<Route>();
    ASSERT_EQ(routes.size(), 5);
    const QStringList raw{"openRouter", "gemini", "anthropic", "claudeCode", "account"};
    const QStringList titles{"OpenRouter", "Google Gemini", "Anthropic", "Claude Code", "Parleyminder"};
    // Claude Code sets its own longest answer.
    const QList<bool> sendsLongest{true, true, true, false, true};
    for (qsizetype i = 0; i < routes.size(); ++i) {
        EXPECT_EQ(rawValue(routes[i]), raw[i]);
        EXPECT_EQ(title(routes[i]), titles[i]);
        EXPECT_EQ(sendsLongestAnswer(routes[i]), sendsLongest[i]) << raw[i].toStdString();
        EXPECT_EQ(fromRaw<Route>(raw[i]), routes[i]);
    }
    EXPECT_FALSE(fromRaw<Route>("claude"));
    EXPECT_FALSE(fromRaw<Route>("Gemini"));

    EXPECT_TRUE(serves(Route::openRouter, Capability::transcription));
    EXPECT_FALSE(serves(Route::anthropic, Capability::transcription));
    EXPECT_FALSE(serves(Route::claudeCode, Capability::transcription));
    EXPECT_TRUE(serves(Route::claudeCode, Capability::prompts));
    EXPECT_EQ(servesDescription(Route::account), "Transcription and prompts");
    EXPECT_EQ(servesDescription(Route::anthropic), "Prompts");
    EXPECT_FALSE(transcribingNote(Route::claudeCode));
    EXPECT_TRUE(transcribingNote(Route::gemini)->startsWith("Each recording goes to Google's Gemini API"));
    EXPECT_EQ(efforts(Route::claudeCode),
              (QList<Effort>{Effort::low, Effort::medium, Effort::high, Effort::xhigh, Effort::max}));
    EXPECT_TRUE(efforts(Route::openRouter).isEmpty());
}

TEST(Route, EffortRawValuesAndTitles)
{
    EXPECT_EQ(rawValue(Effort::off), "none");
    EXPECT_EQ(fromRaw<Effort>("none"), Effort::off);
    EXPECT_FALSE(fromRaw<Effort>("off"));
    EXPECT_EQ(title(Effort::xhigh), "Extra High");
    EXPECT_EQ(title(Effort::off), "None");
    EXPECT_EQ(allCases<Effort>().size(), 7);
    EXPECT_EQ(allCases<Effort>().last(), Effort::max);
}

struct DisplayNameCase {
    Route route;
    const char* id;
    const char* name;
};

TEST(Route, DisplayNameOfModelIDs)
{
    const DisplayNameCase cases[] = {
        {Route::gemini, "gemini-2.5-flash", "Gemini 2.5 Flash"},
        {Route::gemini, "gemini-3.5-transcribe", "Gemini 3.5 Transcribe"},
        {Route::anthropic, "claude-sonnet-4-5-20250929", "Sonnet 4.5"},
        {Route::anthropic, "claude-3-5-haiku-20241022", "3.5 Haiku"},
        {Route::claudeCode, "sonnet", "Sonnet"},
        {Route::claudeCode, "claude-opus-4-1", "Opus 4.1"},
        {Route::openRouter, "openai/gpt-4o-mini-transcribe", "Gpt 4o Mini Transcribe"},
        {Route::openRouter, "google/gemini-2.5-flash", "Gemini 2.5 Flash"},
        {Route::openRouter, "openai/gpt-4o:extended", "gpt-4o:extended"},
        {Route::openRouter, "openai/gpt-4o-2024-08-06", "Gpt 4o 2024.08.06"},
        {Route::gemini, "20250101", "20250101"},
        {Route::gemini, "model-20250101-beta", "Model 20250101 Beta"},
        {Route::gemini, "model-2025010", "Model 2025010"},
        {Route::gemini, "my_model-1", "my_model-1"},
        {Route::gemini, "", ""},
        {Route::gemini, "---", "---"},
        {Route::openRouter, "///", "///"},
        {Route::openRouter, "openai/", "Openai"},
        {Route::account, "mistral/ßeta-2", "SSeta 2"},
    };
    for (const DisplayNameCase& c : cases)
        EXPECT_EQ(displayName(c.route, QString::fromUtf8(c.id)), QString::fromUtf8(c.name)) << c.id;
}
