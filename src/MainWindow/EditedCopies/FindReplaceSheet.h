#pragma once
// The Find and Replace sheet of one recording: the typed text and its replacement, the
// whole-word and case choices, a status line saying where the text was found, and Replace
// All. Hands back, once, the revisions written or nothing on Cancel. Owns its
// FindReplaceModel and its view model; whether the recording may change is asked of the
// presenter each time. Main thread.

#include "Core/FileRevision.h"
#include "MainWindow/EditedCopies/FindReplaceModel.h"
#include "UI/ViewModel.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pm {

class FindReplaceSheet : public QDialog {
    Q_OBJECT

public:
    using OnFinish = std::function<void(const std::optional<QList<FileRevision>>& revisions)>;

    struct Services {
        NotificationCenter* notificationCenter;
        ActivityLogFunction recordActivity;

        static Services standard();
    };

    // What the status line shows: a warning, or a secondary note.
    struct Status {
        QString text;
        bool isWarning = false;
        bool operator==(const Status&) const = default;
    };

    struct Values {
        bool canReplace = false;
        Status status;
        bool wholeWords = true;
        bool matchCase = false;
        bool operator==(const Values&) const = default;
    };

    static constexpr int kWidth = 460;

    FindReplaceSheet(const RecordingLibrary::Item& recording, std::function<bool()> canChange, OnFinish onFinish,
                     Services services = Services::standard(), QWidget* parent = nullptr);

    // What the sheet shows of the model, for a recording that may or may not change now.
    static Values values(const FindReplaceModel& model, bool canChange);
    static Status status(const FindReplaceModel& model, bool canChange);
    // The line shown when a Replace All was refused because the recording got busy.
    static QString busyText();

    FindReplaceModel& model() { return *m_model; }
    QLineEdit* findField() const { return m_find; }
    QLineEdit* replacementField() const { return m_replacement; }
    QPushButton* replaceButton() const { return m_replace; }
    const Values& shown() const { return m_viewModel.values(); }
    // The status line's text as shown.
    QString statusText() const { return shown().status.text; }
    bool showsWarning() const { return shown().status.isWarning; }

    // Replace All: nothing while there is nothing to replace or the recording may not change.
    void replace();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeading();
    QWidget* makeForm();
    void showStatus(const Status& status);
    void finish(const std::optional<QList<FileRevision>>& revisions);

    FindReplaceModel* m_model;
    std::function<bool()> m_canChange;
    OnFinish m_onFinish;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replacement = nullptr;
    QCheckBox* m_wholeWords = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QVBoxLayout* m_statusSlot = nullptr;
    QWidget* m_statusLine = nullptr;
    QPushButton* m_replace = nullptr;
    bool m_finished = false;
    ViewModel<Values> m_viewModel;
};

} // namespace pm
