#pragma once
// The in-place editor of a recording's title: a field that takes the keyboard focus, the last
// rename problem under it, Cancel and Rename. Return or Rename tries the rename with the text
// as it stands; a failure shows its message and keeps the editor open. Main thread.

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pm {

class RecorderPanelState;
class StatusLabel;

class TitleEditor : public QWidget {
    Q_OBJECT

public:
    // `rename` throws an AppError when the title can't be used.
    TitleEditor(RecorderPanelState& panelState, std::function<void(const QString& title)> rename,
                QWidget* parent = nullptr);

    void commit();
    // Whether the text, without leading and trailing spaces and tabs, is empty.
    static bool isBlank(const QString& title);

    QLineEdit* field() const { return m_field; }
    QPushButton* renameButton() const { return m_renameButton; }
    // The problem shown now, if any.
    StatusLabel* problem() const { return m_problem; }

private:
    void showProblem();

    RecorderPanelState& m_panelState;
    std::function<void(const QString&)> m_renameRecording;
    QVBoxLayout* m_layout = nullptr;
    QLineEdit* m_field = nullptr;
    QPushButton* m_renameButton = nullptr;
    StatusLabel* m_problem = nullptr;
};

} // namespace pm
