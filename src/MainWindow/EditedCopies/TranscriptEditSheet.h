#pragma once
// The Make an Edited Copy sheet of one recording: the copy's choices (times, names, layout,
// filler and doubled words, a part of the call, the speakers kept), the count of lines kept,
// the copy's name and Save Copy; or the reason the transcript can't be opened. A resizable
// window-modal dialog that hands back, once, the saved copy or nothing, stopping the samples
// first. The model loads off the main thread, the sheet showing its title and Cancel meanwhile,
// and Cancel stops the load; of the speakers' rows only those in sight exist. Owns its TranscriptEditModel and its view
// model. Main thread.

#include "MainWindow/EditedCopies/TranscriptEditModel.h"
#include "UI/SheetFooter.h"
#include "UI/ViewModel.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pm {

class LazyRowList;
class TranscriptEditSpeakerRow;

class TranscriptEditSheet : public QDialog {
    Q_OBJECT

public:
    using OnFinish = std::function<void(const std::optional<RecordingLibrary::Edit>& edit)>;

    struct Services {
        NotificationCenter* notificationCenter;
        ActivityLogFunction recordActivity;
        QTimeZone timeZone;
        TranscriptEditModel::Playback playback;
        TranscriptEditModel::ReadText readText;

        // The default centre, the shared log, the system's time zone, the sound output and the disk.
        static Services standard();
    };

    // What the footer's status line shows: a failure, a warning, or the copy's file name.
    using Status = SheetFooter::Status;

    // What the loaded sheet shows; nothing before the transcript is loaded.
    struct Values {
        // The choices ticked; the speakers kept show in their own rows.
        TranscriptEdit choices;
        // "From 2:03 PM, when the recording started.", for a recording whose start is known.
        QString clockNote;
        bool showsClockNote = false;
        bool limitsRange = false;
        QString start;
        QString end;
        std::optional<QString> rangeProblem;
        bool showsShortenOthers = false;
        QString keptCount;
        QString name;
        bool canSave = false;
        Status status;
        bool operator==(const Values&) const = default;
    };

    static constexpr QSize kMinimumSize{500, 460};
    static constexpr QSize kIdealSize{560, 640};

    TranscriptEditSheet(const QString& transcriptURL, const QString& audioURL, OnFinish onFinish,
                        Services services = Services::standard(), QWidget* parent = nullptr);
    ~TranscriptEditSheet() override;

    static Values values(const TranscriptEditModel& model);
    static Status status(const TranscriptEditModel& model);
    static QString untimedNote();

    TranscriptEditModel& model() { return *m_model; }
    // None where the sheet doesn't show them (the load failed, no speakers, untimed).
    QWidget* timesPicker() const { return m_times; }
    QWidget* partRow() const { return m_partRow; }
    QLabel* partNote() const { return m_partNote; }
    QLabel* keptCount() const { return m_keptCount; }
    QCheckBox* shortenOthers() const { return m_shortenOthers; }
    // The speakers' rows that exist: those in sight, and one holding the focus.
    QList<TranscriptEditSpeakerRow*> speakerRows() const;
    // Scrolls the speakers' list to the speaker's row, making it.
    void scrollToSpeaker(qsizetype index);
    QLineEdit* nameField() const { return m_name; }
    QPushButton* saveButton() const { return m_footer->actionButton(); }
    QPushButton* cancelButton() const { return m_footer->cancelButton(); }
    QPushButton* closeButton() const { return m_footer->closeButton(); }
    const Values& shown() const { return m_viewModel.values(); }
    // The footer's status as shown.
    const Status& shownStatus() const { return shown().status; }

    void reject() override;

protected:
    void hideEvent(QHideEvent* event) override;

    // The most the speakers' list grows to before it scrolls within the form: less than the
    // sheet's height, and twice its rows are made at once.
    static constexpr int kLongestSpeakerList = 480;

private:
    // The content and footer for the model as loaded.
    void showParts();
    QWidget* makeHeader();
    QWidget* makeContent();
    QGroupBox* makeLines(QWidget* parent);
    QGroupBox* makeWords(QWidget* parent);
    QGroupBox* makePart(QWidget* parent);
    QGroupBox* makeSpeakers(QWidget* parent);
    SheetFooter* makeFooter();
    QCheckBox* editToggle(const QString& title, bool TranscriptEdit::*choice, QWidget* parent);
    void showRangeProblem(const std::optional<QString>& problem);
    void saveCopy();
    void finish(const std::optional<RecordingLibrary::Edit>& edit);

    TranscriptEditModel* m_model;
    OnFinish m_onFinish;
    QButtonGroup* m_timesGroup = nullptr;
    QWidget* m_times = nullptr;
    QLabel* m_clockNote = nullptr;
    QCheckBox* m_limitsRange = nullptr;
    QWidget* m_partRow = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QVBoxLayout* m_rangeSlot = nullptr;
    QWidget* m_rangeLine = nullptr;
    QLabel* m_partNote = nullptr;
    QWidget* m_content = nullptr;
    SheetFooter* m_footer = nullptr;
    LazyRowList* m_list = nullptr;
    QCheckBox* m_shortenOthers = nullptr;
    QLabel* m_keptCount = nullptr;
    QLineEdit* m_name = nullptr;
    bool m_finished = false;
    ViewModel<Values> m_viewModel;
};

} // namespace pm
