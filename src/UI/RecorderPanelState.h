#pragma once
// The Mini Recorder's two small interactions: the discard question and the title editor with
// its last rename problem. At most one is open: each opens only after cancel(). Main thread.

#include <QObject>
#include <QString>
#include <optional>

namespace pm {

class RecorderPanelState : public QObject {
    Q_OBJECT

public:
    explicit RecorderPanelState(QObject* parent = nullptr);

    bool confirmingDiscard() const { return m_confirmingDiscard; }
    const std::optional<QString>& editedTitle() const { return m_editedTitle; }
    const std::optional<QString>& renameProblem() const { return m_renameProblem; }

    // Closes both and clears the problem; true when the question or the editor was open.
    bool cancel();
    void confirmDiscard();
    // Opens the editor on the title.
    void editTitle(const QString& title);
    // A typed text: a different one is kept and clears the problem. The editor stays open.
    void typeTitle(const QString& title);
    void setRenameProblem(const std::optional<QString>& problem);

Q_SIGNALS:
    // The question or the editor opened or closed.
    void openedOrClosed();
    void renameProblemChanged();

private:
    bool m_confirmingDiscard = false;
    std::optional<QString> m_editedTitle;
    std::optional<QString> m_renameProblem;
};

} // namespace pm
