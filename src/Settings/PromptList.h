#pragma once
// Rules over a list of stored prompts: which one a selection means, a name not yet taken,
// whether two prompts would write the same answer file, and the prompt that "New Prompt"
// makes. Pure functions; any thread.

#include "Analysis/AnalysisPrompt.h"

#include <QList>
#include <QUuid>
#include <optional>

namespace pm::PromptList {

// The first prompt with the selected id; else the first prompt; none for an empty list.
std::optional<qsizetype> selectedIndex(const QList<AnalysisPrompt>& prompts, const std::optional<QUuid>& selection);

// The wanted name when no prompt has exactly it, else the first free "<name> 2", "<name> 3", …
QString uniqueName(const QList<AnalysisPrompt>& prompts, const QString& wanted);

// Whether two prompts' answer files would have the same name on a case-insensitive file system.
bool hasDuplicateNames(const QList<AnalysisPrompt>& prompts);

// A fresh prompt under a free "New Prompt" name, its text naming the recording and speakers.
AnalysisPrompt newPrompt(const QList<AnalysisPrompt>& prompts);

// A copy of the prompt under a free "<name> Copy" name, with a new id.
AnalysisPrompt copyOf(const QList<AnalysisPrompt>& prompts, const AnalysisPrompt& prompt);

} // namespace pm::PromptList
