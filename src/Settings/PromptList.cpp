/*
 * Finds, names and creates prompts within a list that the caller passes in and that is never
 * changed here. newPrompt() and copyOf() take their names from uniqueName(), and the caller has to
 * insert the result, since a name is free only with regard to the list given.
 */
#include "Settings/PromptList.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>

namespace pm::PromptList {

namespace {

bool isTaken(const QList<AnalysisPrompt>& prompts, const QString& name)
{
    // The comparison is exact, so "Notes" and "notes" count as different names here, unlike in
    // hasDuplicateNames().
    return std::any_of(prompts.cbegin(), prompts.cend(),
                       [&name](const AnalysisPrompt& prompt) { return prompt.name == name; });
}

} // namespace

std::optional<qsizetype> selectedIndex(const QList<AnalysisPrompt>& prompts, const std::optional<QUuid>& selection)
{
    if (prompts.isEmpty())
        return std::nullopt;
    if (selection) {
        for (qsizetype index = 0; index < prompts.size(); ++index) {
            if (prompts[index].id == *selection)
                return index;
        }
    }
    // A selection whose prompt is no longer in the list ends up here too, just like no selection.
    return 0;
}

QString uniqueName(const QList<AnalysisPrompt>& prompts, const QString& wanted)
{
    if (!isTaken(prompts, wanted))
        return wanted;
    // The loop ends because a finite list can't hold every number. With "Notes" and "Notes 2"
    // taken, the result is "Notes 3".
    for (int number = 2;; ++number) {
        const QString candidate = wanted + QLatin1Char(' ') + QString::number(number);
        if (!isTaken(prompts, candidate))
            return candidate;
    }
}

bool hasDuplicateNames(const QList<AnalysisPrompt>& prompts)
{
    QSet<QString> suffixes;
    for (const AnalysisPrompt& prompt : prompts) {
        // Lowercasing makes suffixes that differ only in case count as the same.
        const QString suffix = prompt.fileSuffix().toLower();
        if (suffixes.contains(suffix))
            return true;
        suffixes.insert(suffix);
    }
    return false;
}

AnalysisPrompt newPrompt(const QList<AnalysisPrompt>& prompts)
{
    AnalysisPrompt prompt;
    prompt.name = uniqueName(prompts, QCoreApplication::translate("PromptsSettingsView", "New Prompt"));
    prompt.text = QStringLiteral("This is the transcript of \"{{title}}\" ({{date}}). Speakers: {{speakers}}.\n\n");
    return prompt;
}

AnalysisPrompt copyOf(const QList<AnalysisPrompt>& prompts, const AnalysisPrompt& prompt)
{
    AnalysisPrompt copy = prompt;
    // Without a new id the copy would share the original's, and selectedIndex() would find
    // whichever of the two comes first.
    copy.id = QUuid::createUuid();
    //: The name of a duplicated prompt; %1 = the prompt's name
    copy.name = uniqueName(prompts, QCoreApplication::translate("PromptsSettingsView", "%1 Copy").arg(prompt.name));
    return copy;
}

} // namespace pm::PromptList
