#pragma once
// The Rename Recording sheet: a name field with the live name problem or an explanation of
// which files will be renamed, Cancel and Rename. The rename itself is the function given;
// a refusal shows under the field and keeps the sheet open. Window-modal, opened with open().
// Owns its form and child widgets. Main thread only.

#include "Library/RecordingLibrary.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;
class QPushButton;

namespace pm {

class RenameForm;

class RenameRecordingSheet : public QDialog {
    Q_OBJECT

public:
    // `rename` throws an AppError when it refuses; `close` is called once the sheet is done
    // (Cancel, Escape or a rename made) and may delete the sheet only later (deleteLater).
    RenameRecordingSheet(RecordingLibrary::Item recording, std::function<void(const QString& title)> rename,
                         std::function<void()> close, QWidget* parent = nullptr);
    ~RenameRecordingSheet() override;

    // The problem with the name in the field; none when it can be used (unchanged included).
    std::optional<QString> problem() const;
    // Which files will be named how.
    QString explanation() const;

    QLineEdit* nameField() const { return m_name; }
    QPushButton* renameButton() const { return m_renameButton; }
    // The text under the field as shown now, and whether it shows as a warning.
    QString note() const { return m_noteText; }
    bool noteIsWarning() const { return m_noteIsWarning; }

    // The sentence for the new base name and the kinds of the other files renamed.
    static QString explanation(const QString& baseName, const QStringList& others);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void submit();
    void refresh();

    RecordingLibrary::Item m_recording;
    std::function<void(const QString&)> m_rename;
    std::function<void()> m_close;
    RenameForm* m_form = nullptr;
    QLineEdit* m_name = nullptr;
    QVBoxLayout* m_noteSlot = nullptr;
    QWidget* m_note = nullptr;
    QString m_noteText;
    bool m_noteIsWarning = false;
    QPushButton* m_renameButton = nullptr;
};

} // namespace pm
