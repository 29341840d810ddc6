/*
 * Stores the tab's two values; each setter writes before it signals, so a slot reads the new
 * value, and it signals even when the value is unchanged.
 */
#include "Settings/PromptEditor.h"

namespace pm {

PromptEditor::PromptEditor(QObject* parent) : QObject(parent) {}

void PromptEditor::setSelection(const std::optional<QUuid>& selection)
{
    m_selection = selection;
    Q_EMIT selectionChanged();
}

void PromptEditor::setConfirmsRestore(bool confirmsRestore)
{
    m_confirmsRestore = confirmsRestore;
    Q_EMIT confirmsRestoreChanged();
}

} // namespace pm
