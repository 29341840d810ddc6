/*
 * Derives the Prompts tab's menus and footers from two sources: the settings say which models and
 * values are stored, and the catalog says what a model takes. Most answers build on efforts() and
 * modelsInUse(), so a menu and the footer beside it follow the same rules. A stored value outside
 * the regular choices is added to its menu, so that the menu can still show what is set.
 */
#include "Settings/PromptChoices.h"

#include "App/AppSettings.h"
#include "Models/ModelCatalog.h"
#include "Models/Route.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace pm {

// Both arguments are kept as references, so the settings and the catalog must outlive this object.
PromptChoices::PromptChoices(const AppSettings& settings, const ModelCatalog& catalog)
    : m_settings(settings)
    , m_catalog(catalog)
{
}

QString PromptChoices::displayName(const ModelChoice& model) const
{
    return m_catalog.displayName(model, Capability::prompts);
}

QList<Effort> PromptChoices::efforts(const ModelChoice& model) const
{
    // A listed model's answer counts even when it is empty: that means the model takes no effort,
    // and the fallback by route isn't consulted.
    if (const std::optional<ModelInfo> listed = m_catalog.info(model, Capability::prompts))
        return listed->efforts();
    // The qualification is needed: a plain efforts would find this member function and hide the
    // free one that takes a route.
    return pm::efforts(model.route);
}

QList<PromptChoices::EffortEntry> PromptChoices::effortChoices(const QList<Effort>& efforts,
                                                               const std::optional<Effort>& including,
                                                               const ModelChoice& model) const
{
    QList<EffortEntry> entries;
    for (const Effort effort : efforts)
        entries.append({effort, title(effort)});
    // With efforts Low and Medium and a stored High, the menu gets a third entry for High whose
    // title says that the model doesn't take it. With a stored Low nothing is added. The
    // two-argument arg() fills both places in one pass, so a "%2" within the first text would not
    // be replaced.
    if (including && !efforts.contains(*including)) {
        //: An effort the chosen model doesn't take; %1 = the effort: “High”, %2 = the model's name
        entries.append({including, QCoreApplication::translate("PromptsSettingsView",
                                                               "%1 (not taken by %2: its default is used)")
                                       .arg(title(*including), displayName(model))});
    }
    return entries;
}

QString PromptChoices::defaultEffortTitle(const ModelChoice& model, const std::optional<Effort>& inherited) const
{
    std::optional<Effort> shown;
    // The inherited effort is named only if this model takes it. Otherwise the catalog's own
    // default for the model is named, and without one the title is a plain "Default". So an
    // inherited High reads "Default (High)" for a model that takes High, but "Default (Medium)"
    // for one that doesn't and whose listed default is Medium.
    if (inherited && efforts(model).contains(*inherited)) {
        shown = inherited;
    } else if (const std::optional<ModelInfo> listed = m_catalog.info(model, Capability::prompts);
               listed && listed->reasoning) {
        shown = listed->reasoning->defaultEffort;
    }
    if (!shown)
        return QCoreApplication::translate("PromptsSettingsView", "Default");
    //: %1 = the effort level: “High”
    return QCoreApplication::translate("PromptsSettingsView", "Default (%1)").arg(title(*shown));
}

QList<PromptChoices::EffortEntry> PromptChoices::effortMenu(const ModelChoice& model,
                                                            const std::optional<Effort>& stored,
                                                            const std::optional<Effort>& inherited) const
{
    // The entry without an effort comes first and is there even for a model that takes no efforts,
    // so the menu is never empty.
    return QList{EffortEntry{std::nullopt, defaultEffortTitle(model, inherited)}}
        + effortChoices(efforts(model), stored, model);
}

QList<ModelChoice> PromptChoices::modelsInUse() const
{
    // The list holds at least the default model, which also stands for the prompts without a model
    // of their own. A model chosen by several prompts appears several times, which doesn't matter
    // to the any_of checks below.
    QList<ModelChoice> models{m_settings.promptModel()};
    for (const AnalysisPrompt& prompt : m_settings.analysisPrompts()) {
        if (prompt.model)
            models.append(*prompt.model);
    }
    return models;
}

bool PromptChoices::takesEffort() const
{
    const QList<ModelChoice> models = modelsInUse();
    return std::any_of(models.cbegin(), models.cend(), [this](const ModelChoice& model) { return !efforts(model).isEmpty(); });
}

bool PromptChoices::takesLongestAnswer() const
{
    const QList<ModelChoice> models = modelsInUse();
    // One model on another route is enough; the answer is false only when every model in use runs
    // through Claude Code, which sets its own limit.
    return std::any_of(models.cbegin(), models.cend(),
                       [](const ModelChoice& model) { return model.route != Route::claudeCode; });
}

QList<qint64> PromptChoices::longestAnswerChoices() const
{
    QList<qint64> choices(std::begin(kLongestAnswers), std::end(kLongestAnswers));
    // A stored 12000 is appended and sorted in between 8000 and 16000, giving six entries; a
    // stored 16000 is already there and leaves the five fixed ones.
    if (!choices.contains(m_settings.longestAnswer())) {
        choices.append(m_settings.longestAnswer());
        std::sort(choices.begin(), choices.end());
    }
    return choices;
}

QString PromptChoices::longestAnswerTitle(qint64 tokens, const QLocale& locale)
{
    //: A longest answer; %1 = the number of tokens with the locale's grouping: “16,000”
    return QCoreApplication::translate("PromptsSettingsView", "%1 tokens").arg(locale.toString(tokens));
}

QString PromptChoices::answerFooter() const
{
    // The sending note and the OpenRouter note describe the default prompt model only, whereas the
    // effort and longest-answer sentences below appear as soon as one model in use calls for them.
    const ModelChoice model = m_settings.promptModel();
    QStringList sentences{sendingNote(model.route)};
    if (const std::optional<QString> note = m_catalog.openRouterNote(model, Capability::prompts))
        sentences.append(*note);
    if (takesEffort())
        sentences.append(QCoreApplication::translate("PromptsSettingsView",
                                                     "More effort gives more thorough answers, more slowly."));
    if (takesLongestAnswer()) {
        sentences.append(QCoreApplication::translate(
            "PromptsSettingsView", "The longest answer counts the model's thinking too; an answer that reaches it is "
                                   "kept, marked as cut short. Claude Code sets its own."));
    }
    sentences.append(QCoreApplication::translate("PromptsSettingsView",
                                                 "Keys and Claude Code's location are in Settings → Models."));
    return sentences.join(QLatin1Char(' '));
}

QString PromptChoices::placeholdersFooter()
{
    //: %1 = the placeholders a prompt accepts: “{{title}}, {{date}}”
    return QCoreApplication::translate("PromptsSettingsView",
                                       "The transcript is sent along with the prompt. Placeholders: %1. Each answer is "
                                       "saved next to the recording as “<recording> - <prompt name>.md”.")
        .arg(AnalysisPrompt::placeholders().join(QStringLiteral(", ")));
}

ModelChoice PromptChoices::autoAnalysisModel() const
{
    // The default model is used in two cases: when there is no automatic prompt, and when that
    // prompt has no model of its own.
    const std::optional<AnalysisPrompt> automatic = m_settings.autoAnalysisPrompt();
    return automatic && automatic->model ? *automatic->model : m_settings.promptModel();
}

QString PromptChoices::autoAnalyzeTitle() const
{
    //: %1 = the name of the model that analyses each transcript
    return QCoreApplication::translate("PromptsSettingsView", "Analyze the transcript with %1")
        .arg(displayName(autoAnalysisModel()));
}

} // namespace pm
