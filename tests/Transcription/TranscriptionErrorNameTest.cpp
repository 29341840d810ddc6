/*
 * Checks that typeAndCase() gives only an error's type and case, leaving out the provider, path,
 * status code and message it was built with.
 */
#include "Transcription/TranscriptionError.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(TranscriptionError, NamesItsCaseWithoutItsPayload)
{
    // The audio case carries a file path, and its expected name is still exactly
    // "TranscriptionError.audio".
    const std::pair<TranscriptionError, const char*> cases[] = {
        {TranscriptionError::invalidAPIKey("Gemini"), "TranscriptionError.invalidAPIKey"},
        {TranscriptionError::audio("/home/someone/call.m4a has no audio"), "TranscriptionError.audio"},
        {TranscriptionError::api("OpenRouter", 503, "busy"), "TranscriptionError.api"},
        {TranscriptionError::invalidResponse("Gemini", "not JSON"), "TranscriptionError.invalidResponse"},
        {TranscriptionError::transcriptionFailed("Gemini", "blocked"), "TranscriptionError.transcriptionFailed"},
        {TranscriptionError::sliceTooLong("OpenRouter", "413: too large"), "TranscriptionError.sliceTooLong"},
    };
    for (const auto& [error, name] : cases)
        EXPECT_EQ(error.typeAndCase(), name);
}
