#pragma once
// A speech engine for the checks: it answers each slice from a script keyed by the part
// number in the slice file's name ("part-<n>.<extension>"), records every call and how many
// were under way at once, and can hold its calls until the check lets them go (no sleeping).
// Called from the transcription's slice threads; read and released from the check's thread.

#include "Transcription/SpeechEngine.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace pm {

class ScriptedSpeechEngine : public SpeechEngine {
public:
    struct Call {
        QString name;
        TranscriptionOptions options;
        int part = 0;
    };

    // The answer for a part, or the failure it throws; called on the slice's thread.
    using Script = std::function<SliceTranscription(int part)>;
    // What a check reads from the slice file before it is deleted; called on the slice's thread.
    using Observer = std::function<void(const QString& audio, int part)>;

    ScriptedSpeechEngine(SpeechLimits limits, Script script);
    // Parts missing from `answers` fail with invalidResponse from "Fake": "no answer for part <n>".
    ScriptedSpeechEngine(SpeechLimits limits, QMap<int, SliceTranscription> answers);

    SpeechLimits limits() const override { return m_limits; }
    // Reports `transcribing`, is observed, waits while held, then answers from the script.
    SliceTranscription transcribe(const QString& audio, const QString& name, const TranscriptionOptions& options,
                                  const SpeechReport& report) override;

    // The number after the first five characters of the file's name without its extension;
    // 0 when there is none.
    static int partNumber(const QString& audio);

    void setObserver(Observer observer);
    // Calls wait until their part is released (or their task is cancelled).
    void hold();
    void release(int part);
    void releaseAll();

    QList<Call> calls() const;
    int running() const;
    int most() const;  // the highest number of calls under way at once

private:
    void waitUntilReleased(int part);

    SpeechLimits m_limits;
    Script m_script;
    Observer m_observer;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_released;
    bool m_holding = false;
    bool m_allReleased = false;
    QSet<int> m_releasedParts;
    QList<Call> m_calls;
    int m_running = 0;
    int m_most = 0;
};

} // namespace pm
