#pragma once
// The Prompts tab's own state: which prompt the editor shows and whether the confirmation of
// restoring the built-in prompts is up. Owns those two values only. Main thread.

#include <QObject>
#include <QUuid>
#include <optional>

namespace pm {

class PromptEditor : public QObject {
    Q_OBJECT

public:
    explicit PromptEditor(QObject* parent = nullptr);

    // None: the first prompt is meant.
    const std::optional<QUuid>& selection() const { return m_selection; }
    void setSelection(const std::optional<QUuid>& selection);
    bool confirmsRestore() const { return m_confirmsRestore; }
    void setConfirmsRestore(bool confirmsRestore);

Q_SIGNALS:
    void selectionChanged();
    void confirmsRestoreChanged();

private:
    std::optional<QUuid> m_selection;
    bool m_confirmsRestore = false;
};

} // namespace pm
