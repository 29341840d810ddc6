/*
 * Applies the list buttons to the stored prompts and keeps the editor's selection in step. Each
 * action works on the list from the settings and writes a whole list back. Adding and duplicating
 * store it directly, while deleting and restoring go through replacePrompts(), which also records
 * how to return to the former state.
 */
#include "Settings/PromptListActions.h"

#include "App/AppSettings.h"
#include "Platform/UndoManager.h"
#include "Settings/PromptEditor.h"
#include "Settings/PromptList.h"

#include <QCoreApplication>
#include <algorithm>

namespace pm::PromptListActions {

void addPrompt(AppSettings& settings, PromptEditor& editor)
{
    const AnalysisPrompt prompt = PromptList::newPrompt(settings.analysisPrompts());
    settings.setAnalysisPrompts(settings.analysisPrompts() + QList{prompt});
    // The selection follows the stored list, so whoever reacts to selectionChanged already finds
    // the new prompt in the settings.
    editor.setSelection(prompt.id);
}

void duplicatePrompt(AppSettings& settings, PromptEditor& editor)
{
    QList<AnalysisPrompt> prompts = settings.analysisPrompts();
    // The index is looked up instead of the selected id because an empty or outdated selection
    // means the first prompt, which is then the one duplicated.
    const std::optional<qsizetype> index = PromptList::selectedIndex(prompts, editor.selection());
    if (!index)
        return;
    const AnalysisPrompt copy = PromptList::copyOf(prompts, prompts[*index]);
    prompts.insert(*index + 1, copy);
    settings.setAnalysisPrompts(prompts);
    editor.setSelection(copy.id);
}

void deletePrompt(AppSettings& settings, PromptEditor& editor, UndoManager* undoManager)
{
    QList<AnalysisPrompt> prompts = settings.analysisPrompts();
    const std::optional<qsizetype> index = PromptList::selectedIndex(prompts, editor.selection());
    // The last remaining prompt can't be deleted, so the list is not empty when the next selection
    // is picked below.
    if (!index || prompts.size() < 2)
        return;
    prompts.removeAt(*index);
    // After removal the same index points to the prompt that followed. Deleting index 0 of three
    // selects the new index 0; deleting index 2 leaves two prompts, and min(2, 1) selects index 1.
    const QUuid next = prompts[std::min(*index, prompts.size() - 1)].id;
    replacePrompts(settings, &editor, undoManager, prompts, settings.autoAnalysisPromptID(), next,
                   QCoreApplication::translate("PromptsSettingsView", "Delete Prompt"));
}

void restoreDefaults(AppSettings& settings, PromptEditor& editor, UndoManager* undoManager)
{
    const QList<AnalysisPrompt>& defaults = AnalysisPrompt::defaults();
    // constFirst() requires a non-empty list, so there must be at least one built-in prompt.
    const QUuid first = defaults.constFirst().id;
    replacePrompts(settings, &editor, undoManager, defaults, first, first,
                   QCoreApplication::translate("PromptsSettingsView", "Restore Default Prompts"));
}

void replacePrompts(AppSettings& settings, QPointer<PromptEditor> editor, QPointer<UndoManager> undoManager,
                    const QList<AnalysisPrompt>& prompts, const std::optional<QUuid>& automatic,
                    const std::optional<QUuid>& selection, const QString& actionName)
{
    // The three former values are copied before anything is set; read later, they would already be
    // the new ones and undoing would change nothing.
    const QList<AnalysisPrompt> formerPrompts = settings.analysisPrompts();
    const std::optional<QUuid> formerAutomatic = settings.autoAnalysisPromptID();
    const std::optional<QUuid> formerSelection = editor ? editor->selection() : std::nullopt;

    settings.setAnalysisPrompts(prompts);
    settings.setAutoAnalysisPromptID(automatic);
    if (editor)
        editor->setSelection(selection);

    if (!undoManager)
        return;
    // Undoing goes through here again, so it registers the redo, and that the next undo.
    undoManager->registerUndo(&settings, [settings = QPointer<AppSettings>(&settings), editor, undoManager,
                                          formerPrompts, formerAutomatic, formerSelection, actionName] {
        // The pointers captured here turn null when their objects are destroyed. If the settings
        // are gone, undoing does nothing; if only the editor is gone, the list and the automatic
        // prompt are still restored and the selection is skipped.
        if (settings)
            replacePrompts(*settings, editor, undoManager, formerPrompts, formerAutomatic, formerSelection, actionName);
    });
    // The same name is handed on to the nested call, so undo and redo are both labelled with the
    // original action.
    undoManager->setActionName(actionName);
}

} // namespace pm::PromptListActions
