#pragma once
// The in-place editor of a recording's title: a field that takes the keyboard focus, the last
// rename problem under it, Cancel and Rename. Return or Rename tries the rename with the text
// as it stands; a failure or a refusal shows its message and keeps the editor open. Rename is
// enabled while the placing view allows it and the text isn't blank. Main thread.

#include "UI/ControlState.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pm {

class RecorderPanelState;
class StatusLabel;

class TitleEditor : public QWidget {
    Q_OBJECT

public:
    // Gets the rename's failure, or none once it is done.
    using Done = std::function<void(const std::optional<QString>& failure)>;
    // Throws an AppError when the title can't be used or the rename is refused; otherwise
    // calls `done` once the rename has ended.
    using Rename = std::function<void(const QString& title, const Done& done)>;
    TitleEditor(RecorderPanelState& panelState, Rename rename, QWidget* parent = nullptr);

    void commit();
    // Whether renaming is allowed now, with the Rename button's help.
    void allowRename(const ControlState& rename);
    // Whether the text, without leading and trailing spaces and tabs, is empty.
    static bool isBlank(const QString& title);

    QLineEdit* field() const { return m_field; }
    QPushButton* renameButton() const { return m_renameButton; }
    // The problem shown now, if any.
    StatusLabel* problem() const { return m_problem; }

private:
    void showProblem();
    void enableRename();

    RecorderPanelState& m_panelState;
    Rename m_renameRecording;
    QVBoxLayout* m_layout = nullptr;
    QLineEdit* m_field = nullptr;
    QPushButton* m_renameButton = nullptr;
    StatusLabel* m_problem = nullptr;
    ControlState m_rename{true, {}};
};

} // namespace pm
