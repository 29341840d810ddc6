#pragma once
// The Gemini client checks of uploading a slice.
// Counts through the suite's run and works in its folder; owns nothing. Main thread; only the work
// handed to waitFor runs elsewhere.

#include "SelfTests/Transcription/TranscriptionChecks.h"

namespace pm {

class TranscriptionGeminiUploadChecks : public TranscriptionChecks {
public:
    explicit TranscriptionGeminiUploadChecks(const TranscriptionChecks& suite)
        : TranscriptionChecks(suite)
    {
    }

    void checkUpload();
};

} // namespace pm
