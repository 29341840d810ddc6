#pragma once
// The recording the key main window shows, as the application's menus see it: what it allows
// now, and the commands that act on it. The main window implements it; with no recording
// focused every command does nothing. Main thread.

#include "Analysis/AnalysisPrompt.h"
#include "Library/RecordingLibrary.h"
#include "Models/ModelChoice.h"

#include <QObject>
#include <optional>

namespace pm {

class FocusedRecording : public QObject {
    Q_OBJECT

public:
    struct State {
        RecordingLibrary::Item recording;
        // The main window's player plays this recording's mix or one of its tracks.
        bool isPlaying = false;
        // Its transcription counts down or runs.
        bool isTranscribing = false;
        // Its loaded transcript tells speakers apart; false until the transcript is loaded.
        bool hasSpeakers = false;
        // The answer or the edited copy shown in place of the transcript.
        std::optional<RecordingLibrary::Analysis> analysis;
        std::optional<RecordingLibrary::Edit> edit;
        // The shown edited copy, else the transcript, has timestamps.
        bool canExportSubtitles = false;
        bool canChangeFiles = false;
        // A text field or editable text has the keyboard focus in the main window.
        bool isEditingText = false;
        bool operator==(const State&) const = default;
    };

    using QObject::QObject;

    virtual std::optional<State> state() const = 0;

    // Reveals all the recording's files.
    virtual void showInFileManager() = 0;
    virtual void rename() = 0;
    // Leaves the recording alone while text is edited: the Delete key belongs to the field.
    virtual void moveToTrash() = 0;
    virtual void togglePlayback() = 0;
    // Asks before replacing a transcript; without one, transcribes at once. None is the
    // settings' model.
    virtual void transcribe(const std::optional<ModelChoice>& model) = 0;
    virtual void browseTranscriptionModels() = 0;
    virtual void browsePromptModels(const AnalysisPrompt& prompt) = 0;
    virtual void askCustomPrompt() = 0;
    virtual void nameSpeakers() = 0;
    virtual void cancelTranscription() = 0;
    virtual void makeEditedCopy() = 0;
    virtual void findAndReplace() = 0;
    virtual void exportSubtitles() = 0;
    // The prompt's own model, else the settings' prompt model, answers.
    virtual void analyze(const AnalysisPrompt& prompt) = 0;
    virtual void analyze(const AnalysisPrompt& prompt, const ModelChoice& model) = 0;
    // The shown document: the answer, else the edited copy, else the transcript.
    virtual void openDocument() = 0;
    virtual void copyDocument() = 0;

Q_SIGNALS:
    void stateChanged();
};

} // namespace pm
