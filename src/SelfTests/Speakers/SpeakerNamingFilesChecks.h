#pragma once
// The end of the "--speakers" suite's model section: a sheet over missing, damaged and replaced
// files.
// Counts through the suite's run and works in its folder; owns nothing. Main thread.

#include "SelfTests/Speakers/SpeakerNamingChecks.h"

namespace pm {

class SpeakerNamingFilesChecks : public SpeakerNamingChecks {
public:
    explicit SpeakerNamingFilesChecks(const SpeakerNamingChecks& suite)
        : SpeakerNamingChecks(suite)
    {
    }

    // The model's end: missing, damaged and replaced files.
    void checkUnusualFiles(const QString& transcript, const QString& audio);
};

} // namespace pm
