#pragma once
// The "--speakers" suite's section "Naming sheet model": the sheet's model over a timed
// transcript and a tone recording, to its end with unusual files.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/Speakers/SpeakerNamingChecks.h"

namespace pm {

class SpeakerNamingModelChecks : public SpeakerNamingChecks {
public:
    explicit SpeakerNamingModelChecks(const SpeakerNamingChecks& suite)
        : SpeakerNamingChecks(suite)
    {
    }

    void checkModel();

private:
    // The model's three speakers: their samples, turns and the sample shown.
    void checkModelSamples(SpeakerNamingModel& model);
};

} // namespace pm
