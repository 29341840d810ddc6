#pragma once
// Turns what the speech engine says about each slice into the progress a transcription's
// caller sees, and hands it on: per part for an engine that sends one slice at a time, as parts
// done for one that sends several. Owns the caller's progress function and the last step of
// each part. Main thread only.

#include "Transcription/SpeechStatus.h"
#include "Transcription/TranscriptionProgress.h"

#include <QHash>
#include <functional>

namespace pm {

class ProgressRelay {
public:
    using Report = std::function<void(const TranscriptionProgress& progress)>;

    explicit ProgressRelay(Report report) : m_report(std::move(report)) {}

    void report(const TranscriptionProgress& progress) const;

    // A parallel engine: how many of how many parts are done, reported as transcribingParts.
    void setParts(int done, int count);
    bool isParallel() const { return m_isParallel; }

    void update(int part, int of, const SpeechStatus& status);

private:
    Report m_report;
    QHash<int, TranscriptionProgress> m_steps;  // a serial engine's last step of each part
    bool m_isParallel = false;
    int m_done = 0;
    int m_count = 0;
};

} // namespace pm
