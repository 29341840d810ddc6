#pragma once
// The main window's page for one recording: its title (renamable in place), date and length,
// Show in File Manager and Move to Trash, the player bar, the transcription controls, the
// answers being written, the Show picker, and below a divider the transcript (a long one's first
// lines while the rest is read), an edited copy or an answer. Reads the transcript again whenever the library lists a new version of it, tells
// the navigation what the loaded transcript holds, plays from a clicked time, presents the
// prompt model browser and the free question's sheet, and stops the player when it goes away
// while the player holds one of its files. Shows its values, computed from the recording, the
// navigation, its model and the recording's jobs. Owns its values, model, widgets and sheets;
// the state objects are the window's. Main thread.

#include "App/AppModel.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/State/RecordingDetailServices.h"
#include "MainWindow/RecordingPage/RecordingDetailViewValues.h"
#include "UI/ViewModel.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace pm {

class ContentSlot;
class EditableTitle;
class InlinePlayer;
class MainWindowNavigation;
class RecordingActions;
class RecordingDetailModel;
class RecordingSearch;
class TranscriptionStates;
struct Transcript;

class RecordingDetailView : public QWidget {
    Q_OBJECT

public:
    using Values = RecordingDetailViewValues;
    using Document = Values::Document;

    struct Objects {
        MainWindowNavigation& navigation;
        RecordingLibrary& library;
        InlinePlayer& player;
        TranscriptionStates& transcriptions;
        RecordingSearch& search;
        RecordingActions& actions;
    };

    RecordingDetailView(RecordingLibrary::Item recording, Objects objects, RecordingDetailServices services,
                        QWidget* parent = nullptr);
    ~RecordingDetailView() override;

    // The date in the long style with the short time, then " · " and the length when known.
    static QString subtitle(const RecordingLibrary::Item& recording, const QLocale& locale);
    // Why the recording can't be renamed now; none when it can.
    std::optional<QString> renameUnavailable() const;
    // What the page shows of `recording` with `shownDocument` shown, the transcript `model`
    // loaded, the recording's transcription state and whether an answer is being written.
    static Values values(const RecordingLibrary::Item& recording, const std::optional<QString>& shownDocument,
                         const RecordingDetailModel& model,
                         const std::optional<AppModel::TranscriptionState>& transcription, bool answerRunning,
                         const QLocale& locale);

    const Values& shown() const { return m_values.values(); }

    const RecordingLibrary::Item& recording() const { return m_recording; }
    RecordingDetailModel& model() const { return *m_model; }
    EditableTitle* title() const { return m_title; }
    QWidget* playerBar() const;
    QWidget* controls() const;
    QWidget* picker() const;
    QWidget* document() const;
    void play(double seconds);

private:
    // The document under the divider: the shown answer or edited copy, else the transcript as loaded.
    static Document documentOf(const RecordingLibrary::Item& recording, const std::optional<QString>& shownDocument,
                               const RecordingDetailModel& model);
    QWidget* makeHeader();
    QWidget* makeTitleRow(QWidget* parent);
    QWidget* makeControls(QWidget* parent);
    void bindRows(QWidget* header);
    void libraryChanged();
    void load();
    void openRequestedNaming();
    void showDocument(const Document& shown);
    QWidget* transcriptArea(const Document& shown);
    QWidget* transcriptPane(const Transcript& transcript);
    void showPromptBrowser();
    void showCustomPrompt();

    RecordingLibrary::Item m_recording;
    Objects m_objects;
    RecordingDetailServices m_services;
    std::unique_ptr<RecordingDetailModel> m_model;
    ViewModel<Values> m_values;
    QPointer<InlinePlayer> m_player;
    EditableTitle* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QVBoxLayout* m_header = nullptr;
    std::unique_ptr<ContentSlot> m_playerBar;
    std::unique_ptr<ContentSlot> m_controls;
    std::unique_ptr<ContentSlot> m_answers;
    std::unique_ptr<ContentSlot> m_picker;
    std::unique_ptr<ContentSlot> m_document;
    QPointer<QWidget> m_promptBrowser;
    QPointer<QWidget> m_customPrompt;
};

} // namespace pm
