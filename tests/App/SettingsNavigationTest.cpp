/*
 * Checks how the current settings tab is stored and which tab is offered as the remedy for a
 * problem. The first two tests give SettingsNavigation a UserDefaults suite and read the
 * "settingsTab" key directly, so storage is observed from outside the object. The last two are
 * tables over the static functions settingsTab and fixing, which map a readiness or an error to a
 * tab, or to nullopt when no tab would help. Each row carries a text that is printed when it
 * fails.
 */
#include "App/SettingsNavigation.h"
#include "AppSettingsTestSupport.h"

#include "Foundation/AppError.h"
#include "Models/AnthropicError.h"
#include "Models/OpenRouterError.h"
#include "Models/ZeroRetentionRefusal.h"
#include "Platform/UserDefaults.h"
#include "Transcription/TranscriptionError.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace pm {
namespace {

using Tab = SettingsNavigation::Tab;
using Readiness = EngineFactory::Readiness;

TEST(SettingsNavigation, TheStoredTabIsReadAtCreationAndUnknownNamesGiveGeneral)
{
    // The stored name of Tab::prompts is "claude", so "prompts" counts as unknown and gives
    // general. "Models" does too, because names are matched with their case.
    const struct {
        std::optional<QString> stored;
        Tab expected;
    } cases[] = {
        {std::nullopt, Tab::general},
        {QStringLiteral("claude"), Tab::prompts},
        {QStringLiteral("prompts"), Tab::general},
        {QStringLiteral("Models"), Tab::general},
        {QStringLiteral("models"), Tab::models},
        {QStringLiteral("permissions"), Tab::permissions},
    };
    for (const auto& test : cases) {
        // The suite is taken anew for each row, so the result rests on that row's stored value
        // alone.
        const std::shared_ptr<UserDefaults> defaults = test::freshSuite();
        if (test.stored)
            defaults->setString(QStringLiteral("settingsTab"), *test.stored);
        // The object is built after the value is stored, since the tab is read at construction.
        EXPECT_EQ(SettingsNavigation(*defaults).tab(), test.expected) << test.stored.value_or("(none)").toStdString();
    }
}

TEST(SettingsNavigation, EveryAssignmentIsStoredAtOnceAndOnlyAChangeIsSignalled)
{
    const std::shared_ptr<UserDefaults> defaults = test::freshSuite();
    SettingsNavigation navigation(*defaults);
    QSignalSpy changes(&navigation, &SettingsNavigation::tabChanged);

    navigation.setTab(Tab::prompts);
    EXPECT_EQ(defaults->string(QStringLiteral("settingsTab")), QStringLiteral("claude"));
    EXPECT_EQ(changes.count(), 1);

    // With the key gone and the tab already at prompts, a setter that returned early on an equal
    // value would leave the key missing. The next assignment must therefore write it again, while
    // the signal count stays at 1.
    defaults->remove(QStringLiteral("settingsTab"));
    navigation.setTab(Tab::prompts);
    EXPECT_EQ(defaults->string(QStringLiteral("settingsTab")), QStringLiteral("claude"));
    EXPECT_EQ(changes.count(), 1);

    // A second object on the same suite turns "claude" back into prompts, which covers the round
    // trip.
    EXPECT_EQ(SettingsNavigation(*defaults).tab(), Tab::prompts);
}

TEST(SettingsNavigation, TheTabThatFixesAModelThatIsNotReady)
{
    // A missing key or program is dealt with on the models tab. An unsupported route or a wrong
    // region calls for another model, so there the capability picks the tab: prompts or
    // transcription.
    const struct {
        Readiness readiness;
        std::optional<Tab> tab;
    } cases[] = {
        {Readiness::missingKey(Credential::anthropic), Tab::models},
        {Readiness::claudeCodeNotFound(), Tab::models},
        {Readiness::unsupported(Route::gemini, Capability::prompts), Tab::prompts},
        {Readiness::unsupported(Route::gemini, Capability::transcription), Tab::transcription},
        {Readiness::notInRegion(OpenRouterAPI::Region::europe, Capability::prompts), Tab::prompts},
        {Readiness::notInRegion(OpenRouterAPI::Region::europe, Capability::transcription), Tab::transcription},
        {Readiness::ready(), std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(SettingsNavigation::settingsTab(test.readiness), test.tab) << test.readiness.reason().toStdString();
}

TEST(SettingsNavigation, TheTabThatFixesAnError)
{
    const QString provider = QStringLiteral("OpenRouter");
    const struct {
        const char* name;
        // Each row holds a call and not an error object, because the errors have several types
        // that one field couldn't hold by value.
        std::function<std::optional<Tab>()> fixing;
        std::optional<Tab> tab;
    } cases[] = {
        {"not ready, missing key",
         [] { return SettingsNavigation::fixing(EngineFactory::NotReady(Readiness::missingKey(Credential::openRouter))); },
         Tab::models},
        {"not ready, region of a prompt model",
         [] {
             // NotReady carries its readiness, so the tab is the one settingsTab gives for it.
             return SettingsNavigation::fixing(EngineFactory::NotReady(
                 Readiness::notInRegion(OpenRouterAPI::Region::europe, Capability::prompts)));
         },
         Tab::prompts},
        {"not ready but ready", [] { return SettingsNavigation::fixing(EngineFactory::NotReady(Readiness::ready())); },
         std::nullopt},
        {"zero retention, transcription",
         [] {
             // The capability decides the tab here; the last argument, a model to suggest instead,
             // is left empty.
             return SettingsNavigation::fixing(
                 ZeroRetentionRefusal(QStringLiteral("Whisper 1"), Capability::transcription, std::nullopt));
         },
         Tab::transcription},
        {"zero retention, prompts",
         [] {
             return SettingsNavigation::fixing(
                 ZeroRetentionRefusal(QStringLiteral("Claude"), Capability::prompts, std::nullopt));
         },
         Tab::prompts},
        {"OpenRouter key rejected", [&] { return SettingsNavigation::fixing(OpenRouterError::keyRejected(provider)); },
         Tab::models},
        {"OpenRouter wrong region",
         [&] {
             // A region error from the service is given no capability, so it leads to models,
             // unlike the region readiness above.
             return SettingsNavigation::fixing(
                 OpenRouterError::wrongRegion(provider, {OpenRouterAPI::Region::europe}, QStringLiteral("no")));
         },
         Tab::models},
        {"OpenRouter out of credits (402)",
         [&] {
             // No tab can add credits, so the answer is nullopt.
             return SettingsNavigation::fixing(
                 OpenRouterError::outOfCredits(provider, QStringLiteral("more"), CreditLimit::balance()));
         },
         std::nullopt},
        {"bare zero retention",
         [&] { return SettingsNavigation::fixing(OpenRouterError::zeroRetention(provider, QStringLiteral("no"))); },
         std::nullopt},
        {"Anthropic key rejected", [] { return SettingsNavigation::fixing(AnthropicError::keyRejected()); },
         Tab::models},
        {"Anthropic out of credits",
         [] { return SettingsNavigation::fixing(AnthropicError::outOfCredits(QStringLiteral("pay"))); }, std::nullopt},
        {"transcription key rejected",
         [&] { return SettingsNavigation::fixing(TranscriptionError::invalidAPIKey(provider)); }, Tab::models},
        {"transcription api failure",
         [&] { return SettingsNavigation::fixing(TranscriptionError::api(provider, 500, QStringLiteral("x"))); },
         std::nullopt},
        {"cancellation", [] { return SettingsNavigation::fixing(CancellationError()); }, std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.fixing(), test.tab) << test.name;
}

} // namespace
} // namespace pm
