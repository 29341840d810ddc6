/*
 * Checks four small value types of transcription through their text and comparisons: the
 * vocabulary list, written durations, progress and errors. Most cases sit in tables of input and
 * expected result, so a new case is usually one more row. The rows pin exact wording and rounding
 * edges, and some put "%1" or "%2" in names and details to show that inserted text isn't treated
 * as a placeholder.
 */
#include "Transcription/TranscriptionError.h"
#include "Transcription/TranscriptionOptions.h"
#include "Transcription/TranscriptionProgress.h"
#include "Transcription/TranscriptionService.h"

#include <gtest/gtest.h>

using namespace pm;
using Progress = TranscriptionProgress;

TEST(TranscriptionOptions, VocabularyTerms)
{
    // Commas and line breaks both separate terms. Terms are trimmed, empty ones dropped, and a
    // repeat that differs only in case is dropped in favour of the first spelling.
    EXPECT_EQ(TranscriptionOptions::vocabularyIn("Alpha, alpha,\n  beta  ,,"), (QStringList{"Alpha", "beta"}));
    EXPECT_EQ(TranscriptionOptions::vocabularyIn("Acme, OpenRouter,\nKubernetes, acme,"),
              (QStringList{"Acme", "OpenRouter", "Kubernetes"}));
    // A term over 100 characters is cut to its first 100, not refused.
    EXPECT_EQ(TranscriptionOptions::vocabularyIn(QString(150, 'x')), QStringList{QString(100, 'x')});
    // Characters are grapheme clusters: an accent and its base letter count once.
    const QString accented = QString("e\u0301").repeated(120);
    // The 120 clusters are 240 UTF-16 units. A cut by units would leave 50 accented letters; 100
    // must remain.
    EXPECT_EQ(TranscriptionOptions::vocabularyIn(accented).first(), QString("e\u0301").repeated(100));
    QStringList many;
    for (int i = 0; i < 120; ++i)
        many.append(QStringLiteral("term%1").arg(i));
    const QStringList terms = TranscriptionOptions::vocabularyIn(many.join(','));
    // At most 100 terms are kept, in the order given: term0 to term99.
    EXPECT_EQ(terms, many.mid(0, 100));
    EXPECT_TRUE(TranscriptionOptions::vocabularyIn(" , ,\t,").isEmpty());

    TranscriptionOptions a;
    a.vocabulary = {"x", "y"};
    TranscriptionOptions b = a;
    b.vocabulary = {"y", "x"};
    // The order of the terms counts when options are compared.
    EXPECT_NE(a, b);
}

TEST(TranscriptionService, FormatsDurations)
{
    // Halves round up, first to whole seconds and then to whole minutes: 59.5 s becomes 60 s, so
    // "1 min", and 3570 s is 59.5 min, so "1 h". A zero minute part is left out, as in "2 h".
    const std::pair<double, const char*> cases[] = {
        {0.4, "0 s"}, {59.4, "59 s"}, {59.5, "1 min"}, {89, "1 min"}, {90, "2 min"}, {3569, "59 min"},
        {3570, "1 h"}, {3630, "1 h 1 min"}, {5400, "1 h 30 min"}, {7200, "2 h"}, {0.5, "1 s"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TranscriptionService::format(seconds), text) << seconds;
}

TEST(TranscriptionProgress, LabelsAndFractions)
{
    // With several parts, a part being transcribed counts as half done: part 1 of 4 gives 0.5 / 4
    // = 0.125, and waiting at part 4 gives 3.5 / 4 = 0.875. An upload counts only the parts before
    // it. A single part has no fraction.
    const std::tuple<Progress, const char*, std::optional<double>> cases[] = {
        {Progress::preparing(), "Preparing the audio…", std::nullopt},
        {Progress::uploading(1, 1), "Uploading the audio…", std::nullopt},
        {Progress::uploading(1, 4), "Uploading part 1 of 4…", 0.0},
        {Progress::transcribing(1, 4), "Transcribing part 1 of 4…", 0.125},
        {Progress::transcribing(1, 1), "Transcribing…", std::nullopt},
        {Progress::transcribingParts(0, 1), "Transcribing…", std::nullopt},
        {Progress::transcribingParts(0, 4), "Transcribing 4 parts…", 0.0},
        {Progress::transcribingParts(3, 4), "Transcribing: 3 of 4 parts done…", 0.75},
        {Progress::rateLimited(1, 1, "Gemini"), "Gemini's limit reached: waiting a minute…", std::nullopt},
        {Progress::rateLimited(4, 4, "%1 Gemini"), "%1 Gemini's limit reached: waiting a minute (part 4 of 4)…", 0.875},
        {Progress::finishing(), "Writing the transcript…", std::nullopt},
    };
    for (const auto& [progress, label, fraction] : cases) {
        EXPECT_EQ(progress.label(), QString::fromUtf8(label));
        // Exact comparison works here because these fractions are sums of powers of two.
        EXPECT_EQ(progress.fraction(), fraction) << label;
    }
    // The service's name is part of the value, so a change of service alone makes progress
    // unequal.
    EXPECT_NE(Progress::rateLimited(1, 2, "Gemini"), Progress::rateLimited(1, 2, "OpenRouter"));
}

TEST(TranscriptionError, Sentences)
{
    // "%2 quota" must come out unchanged: a detail from a service may hold a percent sign and a
    // digit.
    const std::pair<TranscriptionError, const char*> cases[] = {
        {TranscriptionError::invalidAPIKey("Gemini"), "Gemini rejected the API key. Paste another key in Settings → Models."},
        {TranscriptionError::audio("it has no audio"), "The recording couldn't be prepared: it has no audio"},
        {TranscriptionError::api("OpenRouter", 502, "bad gateway"), "OpenRouter returned an error (502): bad gateway"},
        {TranscriptionError::invalidResponse("Gemini", "not an HTTP response"), "Unexpected answer from Gemini: not an HTTP response"},
        {TranscriptionError::transcriptionFailed("Gemini", "%2 quota"), "Gemini couldn't transcribe the recording: %2 quota"},
        {TranscriptionError::sliceTooLong("OpenRouter", "504: The operation was aborted"),
         "OpenRouter couldn't take even a short part of the recording (504: The operation was aborted). Try again "
         "later, or choose another model in Settings → Transcription."},
    };
    for (const auto& [error, sentence] : cases)
        EXPECT_EQ(error.localizedDescription(), QString::fromUtf8(sentence));
}
