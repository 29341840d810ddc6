/*
 * Holds which of two interactions is open and signals when that changes. Both openers go through
 * cancel() first, so switching from one to the other emits openedOrClosed twice, for the closing
 * and the opening.
 */
#include "UI/RecorderPanelState.h"

namespace pm {

RecorderPanelState::RecorderPanelState(QObject* parent)
    : QObject(parent)
{
}

bool RecorderPanelState::cancel()
{
    const bool wasOpen = m_confirmingDiscard || m_editedTitle.has_value();
    m_confirmingDiscard = false;
    m_editedTitle.reset();
    setRenameProblem(std::nullopt);
    if (wasOpen)
        Q_EMIT openedOrClosed();
    return wasOpen;
}

void RecorderPanelState::confirmDiscard()
{
    cancel();
    m_confirmingDiscard = true;
    Q_EMIT openedOrClosed();
}

void RecorderPanelState::editTitle(const QString& title)
{
    cancel();
    m_editedTitle = title;
    Q_EMIT openedOrClosed();
}

void RecorderPanelState::typeTitle(const QString& title)
{
    // Text typed with no editor open is dropped, and an unchanged text keeps the rename problem on
    // show.
    if (!m_editedTitle || *m_editedTitle == title)
        return;
    m_editedTitle = title;
    setRenameProblem(std::nullopt);
}

void RecorderPanelState::setRenameProblem(const std::optional<QString>& problem)
{
    if (m_renameProblem == problem)
        return;
    m_renameProblem = problem;
    Q_EMIT renameProblemChanged();
}

} // namespace pm
