#pragma once
// The app model's operations that the recorder's views run: recording, the saved recording's
// rename and discard, and the commands of its transcription and answer jobs. standard() fills in
// what the model and its recording road offer; an operation not given does nothing and its
// control is disabled. Main thread.

#include <QString>
#include <functional>
#include <optional>

namespace pm {

class AppModel;
class RecordingCommands;
class RecordingRoad;

struct RecorderOperations {
    std::function<void()> startRecording;
    std::function<void()> stopRecording;
    std::function<void()> acknowledgeRecordingNotice;
    std::function<void()> dismissResult;
    std::function<void()> hidePanel;

    std::function<bool()> canDiscard;
    std::function<std::optional<QString>()> titleToRename;
    // What is wrong with a proposed title, as a sentence; none when it can be used.
    std::function<std::optional<QString>(const QString& title)> problemRenamingRecording;
    // Gets the failure's description, or none once the rename is done.
    using RenameDone = std::function<void(const std::optional<QString>& failure)>;
    // Throws an AppError whose description says what is wrong with the title; a rename that
    // moves files tells `done` how it ended.
    std::function<void(const QString& title, const RenameDone& done)> renameRecording;
    // Stops without saving while recording; moves a saved recording to the Trash.
    std::function<void()> discard;
    std::function<void()> showKeptTracks;

    // The saved recording's transcription and answer jobs.
    RecordingCommands* commands = nullptr;

    // The road must be the model's own; both must outlive the operations.
    static RecorderOperations standard(AppModel& model, RecordingRoad& road);

    // False when the operation is not given or refuses now.
    bool allowsDiscard() const { return canDiscard && canDiscard(); }
};

} // namespace pm
