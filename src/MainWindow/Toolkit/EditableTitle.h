#pragma once
// A recording's title that turns into a text field in place when its pencil is clicked:
// Return renames (an unchanged title just closes the field), Escape drops the edit, and
// moving the focus elsewhere renames when the name is acceptable. A name problem shows live
// under the field; a refused rename shows its message there until the text changes. Owns
// its form and child widgets; the rename itself is the function given. Main thread only.

#include "MainWindow/Toolkit/RenameForm.h"

#include <QFont>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace pm {


class EditableTitle : public QWidget {
    Q_OBJECT

public:
    // What is wrong with a proposed title; none when it can be used.
    using Problem = std::function<std::optional<QString>(const QString& title)>;
    using Done = RenameForm::Done;
    using Rename = RenameForm::Rename;

    EditableTitle(const QString& title, const std::optional<QFont>& font, const std::optional<QString>& unavailable,
                  Problem problem, Rename rename, QWidget* parent = nullptr);
    ~EditableTitle() override;

    const QString& title() const { return m_title; }
    void setTitle(const QString& title);
    // Set: renaming isn't possible now, for this reason.
    void setUnavailable(const std::optional<QString>& unavailable);

    RenameForm& form() const { return *m_form; }
    QLabel* titleLabel() const { return m_label; }
    QToolButton* pencil() const { return m_pencil; }
    QLineEdit* field() const { return m_field; }
    // The warning under the field as shown now; none without one.
    std::optional<QString> warning() const { return m_warningText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void submit();
    void renameEnded(const std::optional<QString>& failure);
    void finishElsewhere();
    bool isUnchanged() const;
    void showEditing();
    void showWarning();

    QString m_title;
    std::optional<QString> m_unavailable;
    bool m_renaming = false;  // a rename runs: the field stays open until it ends
    Problem m_problem;
    Rename m_rename;
    RenameForm* m_form = nullptr;
    QStackedLayout* m_pages = nullptr;
    QLabel* m_label = nullptr;
    QToolButton* m_pencil = nullptr;
    QLineEdit* m_field = nullptr;
    QVBoxLayout* m_editing = nullptr;
    QWidget* m_warning = nullptr;
    std::optional<QString> m_warningText;
};

} // namespace pm
