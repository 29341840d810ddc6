#pragma once
// The Rename Recording sheet: a name field with the live name problem or an explanation of
// which files will be renamed, Cancel and Rename. The rename itself is the function given;
// a refusal shows under the field and keeps the sheet open. Window-modal, opened with open().
// Owns its form, view model and child widgets. Main thread only.

#include "Library/RecordingLibrary.h"
#include "MainWindow/Toolkit/RenameForm.h"
#include "UI/ViewModel.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;
class QPushButton;

namespace pm {


class RenameRecordingSheet : public QDialog {
    Q_OBJECT

public:
    // The text under the field: the name's problem or the refusal as a warning, else which
    // files will be renamed.
    struct Note {
        QString text;
        bool isWarning = false;
        bool operator==(const Note&) const = default;
    };

    struct Values {
        bool canRename = false;
        Note note;
        bool operator==(const Values&) const = default;
    };

    using Done = RenameForm::Done;
    using Rename = RenameForm::Rename;

    // `close` is called once the sheet is done (Cancel, Escape or a rename made) and may
    // delete the sheet only later (deleteLater). The sheet stays open while a rename runs.
    RenameRecordingSheet(RecordingLibrary::Item recording, Rename rename, std::function<void()> close,
                         QWidget* parent = nullptr);
    ~RenameRecordingSheet() override;

    // What the sheet shows for the title typed and the last refusal. While its rename runs the
    // files are half moved: the title isn't checked against them.
    static Values values(const RecordingLibrary::Item& recording, const QString& title,
                         const std::optional<QString>& failure, bool renaming = false);
    // The problem with the title; none when it can be used (unchanged included).
    static std::optional<QString> problem(const RecordingLibrary::Item& recording, const QString& title);
    // Which files will be named how.
    static QString explanation(const RecordingLibrary::Item& recording, const QString& title);

    const Values& shown() const { return m_viewModel.values(); }
    QLineEdit* nameField() const { return m_name; }
    QPushButton* renameButton() const { return m_renameButton; }
    // The text under the field as shown now, and whether it shows as a warning.
    QString note() const { return shown().note.text; }
    bool noteIsWarning() const { return shown().note.isWarning; }

    // The sentence for the new base name and the kinds of the other files renamed.
    static QString explanation(const QString& baseName, const QStringList& others);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void submit();
    void renameEnded(const std::optional<QString>& failure);
    void showNote(const Note& note);

    RecordingLibrary::Item m_recording;
    Rename m_rename;
    bool m_renaming = false;
    std::function<void()> m_close;
    RenameForm* m_form = nullptr;
    QLineEdit* m_name = nullptr;
    QVBoxLayout* m_noteSlot = nullptr;
    QWidget* m_note = nullptr;
    QPushButton* m_renameButton = nullptr;
    ViewModel<Values> m_viewModel;
};

} // namespace pm
