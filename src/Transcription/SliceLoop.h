#pragma once
// Sends a recording's planned slices through a speech engine until every piece has its
// answer: at most `width` at once, each encoded from the recording into its own file in the
// working folder and deleted when the engine returns; re-plans when a slice is refused as too
// long or an answer has no word times. Owns the plan and the slice tasks. Runs on the
// transcription's thread, which alone changes the plan; its slice tasks run on threads of
// their own, their statuses hop to the main thread.

#include "Core/ActivityEntry.h"
#include "Transcription/SlicePlan.h"
#include "Transcription/SpeechEngine.h"
#include "Transcription/TranscriptionOptions.h"

#include <QString>
#include <exception>
#include <map>
#include <memory>

namespace pm {

class ProgressRelay;
class TaskGroup;

class SliceLoop {
public:
    struct Setup {
        QString audioPath;
        QString name;           // the recording's name
        QString model;          // the model's name
        QString workingFolder;
        TranscriptionOptions options;  // as fitted to the engine
        SpeechEngine* engine = nullptr;
        ActivityLogFunction log;
        ProgressRelay* relay = nullptr;  // used on the main thread only
        int width = 1;
    };

    SliceLoop(Setup setup, SlicePlan plan);

    // The plan with every piece done. Throws the first failure, or CancellationError when the
    // current task is cancelled, once the slices still running are stopped and joined.
    SlicePlan run();

private:
    struct Slice {
        int id = 0;
        AudioSlice slice;
        int part = 0;  // its place in the plan when it was sent, from 1
        int of = 0;    // the plan's pieces then
    };
    struct Outcome {
        std::optional<SliceTranscription> answer;
        std::exception_ptr error;
    };

    void startSlices(TaskGroup& tasks);
    void finished(int id, const Outcome& outcome);
    void answered(int id, const SliceTranscription& answer);
    void refused(int id, const std::exception_ptr& error);
    void reportParts() const;
    int partOf(int id) const;

    // On the slice's own thread.
    Outcome transcribe(const Slice& slice) const;
    SliceTranscription encodeAndSend(const Slice& slice, const QString& file) const;
    SpeechReport reportFor(const Slice& slice) const;
    void logStatus(const Slice& slice, const SpeechStatus& status) const;

    Setup m_setup;
    SlicePlan m_plan;
    // What each running task sent and will answer; a task writes only its own outcome, read
    // once the task is joined.
    std::map<quint64, std::pair<int, std::shared_ptr<Outcome>>> m_running;
};

} // namespace pm
