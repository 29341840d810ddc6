#pragma once
// The direct-key section "Gemini for prompts, through Google's OpenAI-compatible endpoint", and
// Gemini's models.
// Counts through the suite's run and works in its folder; owns nothing. The thread that runs the suite.

#include "SelfTests/Analysis/DirectKeyChecks.h"

namespace pm {

class DirectKeyGeminiChecks : public DirectKeyChecks {
public:
    explicit DirectKeyGeminiChecks(const DirectKeyChecks& suite)
        : DirectKeyChecks(suite)
    {
    }

    void checkGemini();

private:
    // The section's steps, in the order it takes them.
    void checkGeminiModels();
};

} // namespace pm
