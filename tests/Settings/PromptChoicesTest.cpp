/*
 * Checks the menus, titles and footers the Prompts tab derives from the settings and the model
 * catalog. Each test stores a model, an effort, a length or prompts in a PromptsRig, then reads
 * the outcome through PromptsSettingsValues or straight from PromptChoices. The cases turn on two
 * questions: whether the catalog knows a model's efforts, and whether a prompt has its own model
 * or effort or inherits the tab's.
 */
#include "PromptsRig.h"

#include "Settings/PromptChoices.h"
#include "Settings/PromptsSettingsValues.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

// Fixed, so that "4,000 tokens" has its comma whatever the machine's own locale.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

} // namespace

TEST(PromptChoices, AClaudeCodeModelTheCatalogDoesntListTakesItsEffortsAndNoLongestAnswer)
{
    PromptsRig rig;
    rig.settings.setPromptModel(kUnlistedClaudeCode);
    const PromptsSettingsValues values = PromptsSettingsValues::of(rig.settings, *rig.catalog, rig.editor, kEnglish);
    EXPECT_TRUE(values.showsEffort);
    EXPECT_EQ(values.effort.titles, QStringList({"Default", "Low", "Medium", "High", "Extra High", "Max"}));
    // No effort is stored, so the first entry is current. It reads plain "Default" because no
    // default is known for a model outside the catalog.
    EXPECT_EQ(values.effort.current, 0);
    EXPECT_FALSE(values.showsLongestAnswer);
    EXPECT_EQ(values.answerFooter, "Claude Code sends each transcript to Claude, using your plan. More effort gives more "
                                   "thorough answers, more slowly. Keys and Claude Code's location are in Settings → "
                                   "Models.");

    // One prompt on another route brings the longest answer back.
    QList<AnalysisPrompt> prompts = rig.settings.analysisPrompts();
    // The tab's model stays Claude Code. One prompt with its own model is enough, since the
    // longest answer concerns whatever any prompt uses.
    prompts[1].model = kThinker;
    rig.settings.setAnalysisPrompts(prompts);
    const PromptChoices choices(rig.settings, *rig.catalog);
    EXPECT_TRUE(choices.takesLongestAnswer());
    EXPECT_TRUE(choices.answerFooter().contains("The longest answer counts the model's thinking too; an answer that "
                                                "reaches it is kept, marked as cut short. Claude Code sets its own."));
}

TEST(PromptChoices, TheStoredLongestAnswerJoinsTheChoicesInOrderWithTheLocalesGrouping)
{
    PromptsRig rig;
    rig.settings.setPromptModel(kThinker);
    // 12,000 isn't among the five standard lengths, so it is put between 8,000 and 16,000 and
    // becomes the current entry at index 2.
    rig.settings.setLongestAnswer(12000);
    const PromptsSettingsValues values = PromptsSettingsValues::of(rig.settings, *rig.catalog, rig.editor, kEnglish);
    EXPECT_TRUE(values.showsLongestAnswer);
    EXPECT_EQ(values.longestAnswer.titles, QStringList({"4,000 tokens", "8,000 tokens", "12,000 tokens", "16,000 tokens",
                                                        "32,000 tokens", "64,000 tokens"}));
    EXPECT_EQ(values.longestAnswer.current, 2);
    // A standard length adds no second entry, and the 12,000 stored before leaves the list again.
    rig.settings.setLongestAnswer(32000);
    EXPECT_EQ(PromptChoices(rig.settings, *rig.catalog).longestAnswerChoices(),
              QList<qint64>({4000, 8000, 16000, 32000, 64000}));
}

// Thinker takes low and medium. The stored high is kept as a fourth entry, index 3, whose title
// says what is used instead; dropping it would make the menu show a choice the user didn't make.
TEST(PromptChoices, AStoredEffortTheModelDoesntTakeStaysAsTheChosenLastEntry)
{
    PromptsRig rig;
    rig.settings.setPromptModel(kThinker);
    rig.settings.setPromptEffort(Effort::high);
    const PromptsSettingsValues values = PromptsSettingsValues::of(rig.settings, *rig.catalog, rig.editor, kEnglish);
    EXPECT_TRUE(values.showsEffort);
    EXPECT_EQ(values.effort.titles, QStringList({"Default (Medium)", "Low", "Medium",
                                                 "High (not taken by Thinker: its default is used)"}));
    EXPECT_EQ(values.effort.current, 3);
    EXPECT_EQ(values.efforts.last(), Effort::high);
}

TEST(PromptChoices, TheDefaultEntryNamesTheInheritedEffortWhenTheModelTakesIt)
{
    PromptsRig rig;
    const PromptChoices choices(rig.settings, *rig.catalog);
    // An inherited effort is named if the model takes it: low for Thinker gives "Default (Low)",
    // while max isn't taken and gives its own default, Medium. The unlisted Claude Code model
    // takes max. For the unlisted OpenRouter model nothing is known, so even an inherited low
    // leaves plain "Default".
    const struct {
        ModelChoice model;
        std::optional<Effort> inherited;
        const char* title;
    } cases[] = {
        {kThinker, std::nullopt, "Default (Medium)"},
        {kThinker, Effort::low, "Default (Low)"},
        {kThinker, Effort::max, "Default (Medium)"},
        {kUnlistedClaudeCode, Effort::max, "Default (Max)"},
        {kUnlistedClaudeCode, std::nullopt, "Default"},
        {ModelChoice{Route::openRouter, "acme/unlisted"}, Effort::low, "Default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(choices.defaultEffortTitle(c.model, c.inherited), c.title) << c.title;
}

TEST(PromptChoices, TheAutomaticAnalysisUsesTheAutomaticPromptsOwnModel)
{
    PromptsRig rig;
    rig.settings.setPromptModel(kUnlistedClaudeCode);
    rig.store({"First", "Second"});
    // Made once and asked again after each change below, so the answers have to come from the
    // current settings and not from a copy taken here.
    const PromptChoices choices(rig.settings, *rig.catalog);
    EXPECT_EQ(choices.autoAnalysisModel(), kUnlistedClaudeCode);

    QList<AnalysisPrompt> prompts = rig.settings.analysisPrompts();
    prompts[1].model = kThinker;
    rig.settings.setAnalysisPrompts(prompts);
    EXPECT_EQ(choices.autoAnalysisModel(), kUnlistedClaudeCode) << "without an automatic id, the first prompt";
    // Now the second prompt is the automatic one, and its own model wins over the tab's.
    rig.settings.setAutoAnalysisPromptID(prompts[1].id);
    EXPECT_EQ(choices.autoAnalysisModel(), kThinker);
    EXPECT_EQ(choices.autoAnalyzeTitle(), "Analyze the transcript with Thinker");
}

TEST(PromptChoices, ThePromptsOwnEffortMenuInheritsTheTabsEffort)
{
    PromptsRig rig;
    rig.settings.setPromptModel(kUnlistedClaudeCode);
    rig.settings.setPromptEffort(Effort::max);
    const PromptsSettingsValues values = PromptsSettingsValues::of(rig.settings, *rig.catalog, rig.editor, kEnglish);
    ASSERT_TRUE(values.hasSelection);
    EXPECT_EQ(values.name, "Summary");
    EXPECT_TRUE(values.showsPromptEffort);
    EXPECT_EQ(values.promptEffort.titles.first(), "Default (Max)");
    // The prompt has no effort of its own, so its menu stands on the first entry, which names the
    // tab's max as what it inherits.
    EXPECT_EQ(values.promptEffort.current, 0);
    EXPECT_EQ(values.placeholdersFooter,
              "The transcript is sent along with the prompt. Placeholders: {{title}}, {{date}}, {{duration}}, "
              "{{speakers}}. Each answer is saved next to the recording as “<recording> - <prompt name>.md”.");
}
