/*
 * Pins the exact wording that TranscriptionService produces: the source line in a transcript's
 * header, the details of how speakers were linked across parts, and the log line on the user's own
 * voice. Each test feeds hand-built reports or options through a table and compares whole strings,
 * so a changed word, plural or separator fails here.
 */
#include "Transcription/TranscriptionService.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

using Level = ActivityEntry::Level;
using Outcome = OwnVoiceReport::Outcome;

// Start and text are the same in each segment, since the cases that use it differ only in the
// speakers.
Transcript::Segment by(std::optional<QString> speaker)
{
    return {0.0, std::move(speaker), QStringLiteral("words")};
}

} // namespace

TEST(TranscriptReports, HeaderLineNamesTheModelTheDayTheLengthAndTheParts)
{
    // The day in the line comes from this clock, so the expected text doesn't depend on when the
    // test runs.
    const ManualClock clock(QDateTime(QDate(2026, 10, 8), QTime(12, 0)));
    TranscriptionOptions options;
    options.model = {Route::openRouter, QStringLiteral("google/gemini-3.5-transcribe")};
    options.modelName = QStringLiteral("Gemini 3.5 Transcribe");
    const struct {
        double duration;
        int parts;
        // What follows the signature, hence the leading space. 2820 s is written as 47 min while
        // 42 s stays in seconds, and a single part isn't mentioned.
        QString rest;
    } cases[] = {
        {2820, 12, " and Gemini 3.5 Transcribe via OpenRouter · 8 Oct 2026 · 47 min · 12 parts"},
        {42, 1, " and Gemini 3.5 Transcribe via OpenRouter · 8 Oct 2026 · 42 s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranscriptionService::headerLine(options, c.duration, c.parts, clock), Transcript::signature() + c.rest);
    // Without a model name of its own, the line falls back to the display name for the route and
    // model.
    options.modelName.reset();
    options.model.route = Route::account;
    EXPECT_EQ(TranscriptionService::headerLine(options, 42, 1, clock),
              Transcript::signature() + " and " + displayName(Route::account, options.model.model)
                  + " via Parleyminder · 8 Oct 2026 · 42 s");
}

// A joint is where a part meets the one before it, so the first joint is told as part 2. Its
// numbers are the words matched, the speakers linked and the new ones: {14, 2, 0} reads "2 linked,
// 0 new (14 words matched in the overlap)".
TEST(TranscriptReports, LinkingDetailsNameEachJointAndTheSpeakers)
{
    const struct {
        SpeakerLinker::Report report;
        QList<Transcript::Segment> segments;
        QString details;
    } cases[] = {
        {{{{14, 2, 0}, {9, 1, 1}}, 3},
         {by("Speaker 1"), by("Speaker 2"), by(std::nullopt), by("Speaker 3"), by("Speaker 1")},
         "part 2: 2 linked, 0 new (14 words matched in the overlap); part 3: 1 linked, 1 new (9 words matched in the "
         "overlap); 3 speakers"},
        {{{{1, 1, 0}}, 1}, {by("Ann"), by("Ann")}, "part 2: 1 linked, 0 new (1 words matched in the overlap); 1 speaker"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranscriptionService::describe(c.report, c.segments), c.details);
}

TEST(TranscriptReports, OwnVoiceLinesTellHowTheUsersLinesWereLabelled)
{
    const QString model = QStringLiteral("Grok STT 1.0");
    const struct {
        // Outcome, the user's name and the count of lines labelled. speakers(2, 3) means 2 of the
        // 3 speakers matched the microphone; the outcomes that label no line are told as warnings.
        OwnVoiceReport report;
        TranscriptionService::LogLine line;
    } cases[] = {
        {{Outcome::speakers(1, 1), "Ann", 4},
         {Level::info, "Your words labeled from the microphone: 4 lines as “Ann”",
          "Of the 1 speaker Grok STT 1.0 told apart, the one who spoke mostly into your microphone is you."}},
        {{Outcome::speakers(2, 3), "Ann", 1},
         {Level::info, "Your words labeled from the microphone: 1 line as “Ann”",
          "2 of the 3 speakers Grok STT 1.0 told apart spoke mostly into your microphone: it had split you in 2, and "
          "they're all you now."}},
        {{Outcome::noSpeakerMatched(2), "Ann", 0},
         {Level::warning,
          "Your words couldn't be told from the others': none of the 2 speakers Grok STT 1.0 found spoke mostly into "
          "your microphone",
          "The microphone track says when you spoke, but no speaker's words fall mostly within those moments. Check "
          "that the microphone recorded is yours, and that it isn't picking up the others through your speakers."}},
        {{Outcome::times(), "Ann", 7},
         {Level::info, "Your words labeled from the microphone: 7 lines as “Ann”, the rest as “Others”",
          "Grok STT 1.0 didn't tell speakers apart: what was said while your microphone was loud is yours."}},
        {{Outcome::noTimes(), "Ann", 0},
         {Level::warning, "Your words aren't labeled: Grok STT 1.0 gave no times to place against your microphone",
          "The microphone track says when you spoke, but without word or passage times there's nothing to place "
          "against it. Turn on timestamps, or choose a model that times its words."}},
        {{Outcome::noActivity(), "Ann", 0},
         {Level::warning, "Your words aren't labeled: your microphone was never heard speaking",
          "Nothing in the microphone track rose above the noise and the sound of the others. Check the microphone "
          "recorded is yours, and that it isn't muted."}},
    };
    // Compares the level, the message and the explanation together.
    for (const auto& c : cases)
        EXPECT_EQ(TranscriptionService::describe(c.report, model), c.line);
}
