#pragma once
// The "--transcription" suite's section on slicing recordings.
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionSlicerChecks : public TranscriptionChecks {
public:
    explicit TranscriptionSlicerChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    // Whole kilobits per second; a rate that isn't a finite number (a file without length) is 0.
    static qint64 kilobits(double bitsPerSecond);

    void checkSlicer();
};

} // namespace pm
