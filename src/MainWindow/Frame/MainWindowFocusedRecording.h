#pragma once
// The application menus' view of the main window: publishes which recording the key main
// window shows and what it allows now, recomputed once per turn of the event loop after any
// change of the window's state objects or of the key window, and carries out the menus'
// commands on that recording. Owns its subscriptions, the pending recomputation and the reads
// of the documents it copies; the state objects belong to the main window's controller. Main
// thread only.

#include "App/FocusedRecording.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/ChangeSignal.h"

#include <QStringList>
#include <QTimer>
#include <functional>

namespace pm {

class AnalysisStates;
class InlinePlayer;
class MainWindowNavigation;
class Pasteboard;
class RecordingActions;
class RecordingCommands;
class TranscriptionStates;

class MainWindowFocusedRecording final : public FocusedRecording {
    Q_OBJECT

public:
    // What the commands reach outside the window.
    struct Services {
        Pasteboard* pasteboard = nullptr;
        std::function<void(const QStringList& files)> showItems;
        std::function<void(const QString& file)> openFile;
        // Puts an answer's Markdown on the pasteboard.
        std::function<void(const QString& markdown, Pasteboard& pasteboard)> copyAnswer;
        // Asks where to save the subtitles of the document (the transcript or an edited copy)
        // and writes them; failures go to the navigation's file-problem alert. None: nothing.
        std::function<void(const QString& document, const RecordingLibrary::Item& recording,
                           MainWindowNavigation& navigation)>
            exportSubtitles;
        // The key window may have changed.
        ChangeSignal::Source keyChanges;

        // The general pasteboard, the file manager, the desktop's default applications, an
        // answer copied as rich text, HTML and its Markdown source, no subtitle export, and
        // the application's focus window.
        static Services standard();
    };

    using Question = std::function<bool()>;

    // `isWindowKey`: whether the main window is the key window (false once it is gone);
    // `isEditingText`: whether its keyboard focus is in editable text. The state stays none
    // until the first recomputation.
    MainWindowFocusedRecording(MainWindowNavigation& navigation, RecordingLibrary& library, InlinePlayer& player,
                               TranscriptionStates& transcriptions, AnalysisStates& analyses,
                               RecordingActions& actions, RecordingCommands* commands, Question isWindowKey,
                               Question isEditingText, Services services = Services::standard(),
                               QObject* parent = nullptr);

    std::optional<State> state() const override { return m_state; }
    // Asks for one recomputation on a later turn of the event loop; calls before it runs
    // add nothing. The controller calls it when the window's keyboard focus moves.
    void setNeedsUpdate();

    void showInFileManager() override;
    void rename() override;
    void moveToTrash() override;
    void togglePlayback() override;
    void transcribe(const std::optional<ModelChoice>& model) override;
    void browseTranscriptionModels() override;
    void browsePromptModels(const AnalysisPrompt& prompt) override;
    void askCustomPrompt() override;
    void nameSpeakers() override;
    void cancelTranscription() override;
    void makeEditedCopy() override;
    void findAndReplace() override;
    void exportSubtitles() override;
    void analyze(const AnalysisPrompt& prompt) override;
    void analyze(const AnalysisPrompt& prompt, const ModelChoice& model) override;
    void openDocument() override;
    // Reads the document in the background, then puts it on the pasteboard.
    void copyDocument() override;
    // Whether a copied document is still being read.
    bool readsDocument() const { return m_reading > 0; }

private:
    void subscribe(AnalysisStates& analyses);
    // A command acts on the state as it is when it runs: a key pressed in the turn after the
    // focus moved back, before the recomputation asked for, finds the recording again.
    void settle();
    void update();
    std::optional<State> compute() const;
    // The answer, else the edited copy, else the transcript.
    static QString shownDocument(const State& state);

    MainWindowNavigation& m_navigation;
    RecordingLibrary& m_library;
    InlinePlayer& m_player;
    TranscriptionStates& m_transcriptions;
    RecordingActions& m_actions;
    RecordingCommands* m_commands;  // none: the job commands do nothing
    Question m_isWindowKey;
    Question m_isEditingText;
    Services m_services;

    std::optional<State> m_state;
    // Running while a recomputation is queued: a burst of changes leads to one.
    QTimer m_update;
    int m_reading = 0;
    // Last: joined first, while what its results reach is still here.
    BackgroundWork m_reads{QStringLiteral("document copy")};
};

} // namespace pm
