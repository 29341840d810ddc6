#pragma once
// What the Prompts tab's list buttons do to the stored prompts: add, duplicate, delete and
// restore the built-in ones, the last two with undo. A change of list, automatic prompt and
// selection is made and undone as one. Stateless; main thread.

#include "Analysis/AnalysisPrompt.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <optional>

namespace pm {

class AppSettings;
class PromptEditor;
class UndoManager;

namespace PromptListActions {

// Appends a new prompt and selects it; no undo.
void addPrompt(AppSettings& settings, PromptEditor& editor);
// Inserts a copy right after the selected prompt and selects it; no undo.
void duplicatePrompt(AppSettings& settings, PromptEditor& editor);
// Removes the selected prompt while at least two are stored, selecting the one that took its
// place, or the new last; "Delete Prompt" undoes it.
void deletePrompt(AppSettings& settings, PromptEditor& editor, UndoManager* undoManager);
// The built-in prompts, the first of them automatic and selected; "Restore Default Prompts" undoes it.
void restoreDefaults(AppSettings& settings, PromptEditor& editor, UndoManager* undoManager);

// Sets the list, then the automatic prompt, then the selection; with an undo manager, registers
// the way back (itself, with what was there), under the settings as target and the action's
// name. The editor and the undo manager may be gone by the time an undo runs.
void replacePrompts(AppSettings& settings, QPointer<PromptEditor> editor, QPointer<UndoManager> undoManager,
                    const QList<AnalysisPrompt>& prompts, const std::optional<QUuid>& automatic,
                    const std::optional<QUuid>& selection, const QString& actionName);

} // namespace PromptListActions

} // namespace pm
