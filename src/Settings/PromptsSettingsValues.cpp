/*
 * Turns the settings, the catalog and the editor's selection into one plain value, which can be
 * compared as a whole with another. The titles of a menu are appended in the order of the list
 * behind them, so an entry's index is also its index in that list; the view relies on this when
 * the user chooses an entry. Nothing is written back to the settings or the editor.
 */
#include "Settings/PromptsSettingsValues.h"

#include "App/AppSettings.h"
#include "Settings/PromptChoices.h"
#include "Settings/PromptEditor.h"
#include "Settings/PromptList.h"

namespace pm {

namespace {

struct EffortMenu {
    PromptsSettingsValues::Menu menu;
    QList<std::optional<Effort>> efforts;
};

// Titles and efforts grow in step, so entry i of the menu stands for efforts[i]. A stored effort
// that none of the entries has leaves current at -1.
EffortMenu effortMenu(const QList<PromptChoices::EffortEntry>& entries, const std::optional<Effort>& stored)
{
    EffortMenu made;
    for (const PromptChoices::EffortEntry& entry : entries) {
        // Compares optionals: with no stored effort, an entry without one matches. Read before the
        // append below, the size is this entry's own index, so a match on the third entry gives 2.
        if (entry.effort == stored)
            made.menu.current = int(made.efforts.size());
        made.menu.titles.append(entry.title);
        made.efforts.append(entry.effort);
    }
    return made;
}

PromptsSettingsValues::Menu promptMenu(const QList<AnalysisPrompt>& prompts, std::optional<qsizetype> current)
{
    PromptsSettingsValues::Menu menu;
    for (const AnalysisPrompt& prompt : prompts)
        menu.titles.append(prompt.name);
    menu.current = current ? int(*current) : -1;
    return menu;
}

} // namespace

PromptsSettingsValues PromptsSettingsValues::of(const AppSettings& settings, const ModelCatalog& catalog,
                                                const PromptEditor& editor, const QLocale& locale)
{
    const PromptChoices choices(settings, catalog);
    const QList<AnalysisPrompt>& prompts = settings.analysisPrompts();
    PromptsSettingsValues values;

    const ModelChoice& promptModel = settings.promptModel();
    values.showsEffort = !choices.efforts(promptModel).isEmpty();
    const EffortMenu effort = effortMenu(choices.effortMenu(promptModel, settings.promptEffort(), std::nullopt),
                                         settings.promptEffort());
    values.effort = effort.menu;
    values.efforts = effort.efforts;
    values.showsLongestAnswer = choices.takesLongestAnswer();
    values.longestAnswers = choices.longestAnswerChoices();
    for (const qint64 tokens : values.longestAnswers)
        values.longestAnswer.titles.append(PromptChoices::longestAnswerTitle(tokens, locale));
    // indexOf gives -1 for a stored length that isn't among the choices, which is also the menu's
    // value for no chosen entry.
    values.longestAnswer.current = int(values.longestAnswers.indexOf(settings.longestAnswer()));
    values.answerFooter = choices.answerFooter();

    values.autoAnalyzeTitle = choices.autoAnalyzeTitle();
    values.autoAnalyze = settings.autoAnalyze();
    const std::optional<AnalysisPrompt> automatic = settings.autoAnalysisPrompt();
    values.autoPrompt = promptMenu(prompts, automatic ? PromptList::selectedIndex(prompts, automatic->id) : std::nullopt);

    const std::optional<qsizetype> selected = PromptList::selectedIndex(prompts, editor.selection());
    values.prompt = promptMenu(prompts, selected);
    values.hasSelection = selected.has_value();
    // The last prompt has to stay: one prompt gives false, two give true.
    values.canDelete = prompts.size() >= 2;
    values.hasDuplicateNames = PromptList::hasDuplicateNames(prompts);
    // Without a selected prompt the name, text and effort members keep their empty defaults.
    if (selected) {
        const AnalysisPrompt& prompt = prompts[*selected];
        values.name = prompt.name;
        values.text = prompt.text;
        // A prompt without a model of its own follows the default one, so changing the default can
        // also change which efforts this prompt offers.
        const ModelChoice effective = prompt.model.value_or(promptModel);
        values.showsPromptEffort = !choices.efforts(effective).isEmpty();
        const EffortMenu own = effortMenu(choices.effortMenu(effective, prompt.effort, settings.promptEffort()),
                                          prompt.effort);
        values.promptEffort = own.menu;
        values.promptEfforts = own.efforts;
    }
    values.placeholdersFooter = PromptChoices::placeholdersFooter();
    return values;
}

} // namespace pm
