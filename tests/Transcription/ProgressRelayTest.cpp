/*
 * Feeds a relay the statuses an engine gives during a run and compares the whole list of progress
 * values that comes out. Each case builds a fresh relay, announces its part counts first if it has
 * them, then replays its updates in order, so a missing, extra or reordered report fails.
 */
#include "Transcription/ProgressRelay.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

using Progress = TranscriptionProgress;

struct Update {
    int part;
    int of;
    SpeechStatus status;
};

} // namespace

// When a rate limit ends, a serial run goes back to what the part last reported: transcribing for
// part 1, uploading for part 2. Part 3 ends a limit that had not begun, which reports nothing, so
// eight updates give seven reports.
TEST(ProgressRelay, TurnsEngineStatusesIntoProgress)
{
    const struct {
        const char* name;
        std::optional<std::pair<int, int>> parts;  // a parallel engine's parts done and count
        std::vector<Update> updates;
        QList<Progress> reported;
    } cases[] = {
        {"serial",
         std::nullopt,
         {{1, 3, SpeechStatus::uploading()},
          {1, 3, SpeechStatus::transcribing()},
          {1, 3, SpeechStatus::rateLimited("Gemini")},
          {1, 3, SpeechStatus::rateLimitOver()},
          {2, 3, SpeechStatus::uploading()},
          {2, 3, SpeechStatus::rateLimited("Gemini")},
          {2, 3, SpeechStatus::rateLimitOver()},
          {3, 3, SpeechStatus::rateLimitOver()}},
         {Progress::uploading(1, 3), Progress::transcribing(1, 3), Progress::rateLimited(1, 3, "Gemini"),
          Progress::transcribing(1, 3), Progress::uploading(2, 3), Progress::rateLimited(2, 3, "Gemini"),
          Progress::uploading(2, 3)}},
        {"parallel",
         std::pair{1, 4},
         {{2, 3, SpeechStatus::uploading()},
          {2, 3, SpeechStatus::transcribing()},
          {2, 3, SpeechStatus::rateLimited("Gemini")},
          {2, 3, SpeechStatus::rateLimitOver()}},
         {Progress::transcribingParts(1, 4), Progress::rateLimited(2, 4, "Gemini"), Progress::transcribingParts(1, 4)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Progress> reported;
        ProgressRelay relay([&](const Progress& progress) { reported.append(progress); });
        // Once counts are set to 1 of 4, the uploading and transcribing of single parts go
        // unreported. A rate limit names part 2 of 4 although the update says 3, and its end
        // brings the counts back.
        if (c.parts)
            relay.setParts(c.parts->first, c.parts->second);
        for (const Update& update : c.updates)
            relay.update(update.part, update.of, update.status);
        EXPECT_EQ(reported, c.reported);
    }
}
