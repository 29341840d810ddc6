#pragma once
// The "--speakers" suite's section "Sample selection": playback windows and a transcript's samples.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/Speakers/SpeakerNamingChecks.h"

namespace pm {

class SpeakerNamingSamplesChecks : public SpeakerNamingChecks {
public:
    explicit SpeakerNamingSamplesChecks(const SpeakerNamingChecks& suite)
        : SpeakerNamingChecks(suite)
    {
    }

    void checkSampleSelection();

private:
    // The section's parts, in their order.
    void checkPlaybackWindows();
    void checkTranscriptSamples();
};

} // namespace pm
