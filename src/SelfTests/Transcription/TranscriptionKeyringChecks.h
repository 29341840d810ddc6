#pragma once
// The "--transcription" suite's keyring section, run with "--keychain".
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionKeyringChecks : public TranscriptionChecks {
public:
    explicit TranscriptionKeyringChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkKeychain();
};

} // namespace pm
