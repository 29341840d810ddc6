/*
 * Compares the JSON that InteractionRequest writes, byte for byte, for three sets of options. An
 * option that is off must be missing from the body rather than sent as false or empty, and
 * personal context must not appear in it.
 */
#include "Transcription/InteractionRequest.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(InteractionRequest, WritesCompactJSONWithSortedSnakeCaseKeysAndOnlyThePresentOptions)
{
    struct Case {
        const char* name;
        QStringList languages;
        bool diarization;
        bool wordTimestamps;
        QByteArray body;
    };
    // An empty language list leaves out language_codes, no diarization leaves out
    // diarization_mode, and no word times leave out timestamp_granularities. Slashes are expected
    // in their escaped form, which is equal JSON but not equal bytes.
    const Case cases[] = {
        {"every option on, the language detected", {}, true, true,
         R"({"generation_config":{"transcription_config":{"mode":{"diarization_mode":"speaker",)"
         R"("timestamp_granularities":["word"],"type":"verbatim"}}},)"
         R"("input":[{"mime_type":"audio\/m4a","type":"audio","uri":"https:\/\/gemini.test\/v1beta\/files\/abc"}],)"
         R"("model":"gemini-3.5-transcribe"})"},
        {"two languages, no speakers or times", {"fr", "en"}, false, false,
         R"({"generation_config":{"transcription_config":{"language_codes":["fr","en"],"mode":{"type":"verbatim"}}},)"
         R"("input":[{"mime_type":"audio\/m4a","type":"audio","uri":"https:\/\/gemini.test\/v1beta\/files\/abc"}],)"
         R"("model":"gemini-3.5-transcribe"})"},
        {"word times alone", {"de-DE"}, false, true,
         R"({"generation_config":{"transcription_config":{"language_codes":["de-DE"],)"
         R"("mode":{"timestamp_granularities":["word"],"type":"verbatim"}}},)"
         R"("input":[{"mime_type":"audio\/m4a","type":"audio","uri":"https:\/\/gemini.test\/v1beta\/files\/abc"}],)"
         R"("model":"gemini-3.5-transcribe"})"},
    };
    for (const Case& c : cases) {
        TranscriptionOptions options;
        options.model = {Route::gemini, "gemini-3.5-transcribe"};
        // The display name and the slice length are set as well, yet the expected bodies have no
        // place for them: only the model's id goes out.
        options.modelName = "Gemini 3.5 Transcribe";
        options.sliceDuration = 300;
        options.languageCodes = c.languages;
        options.diarization = c.diarization;
        options.wordTimestamps = c.wordTimestamps;
        // Filled in so that the two checks for absence below have something to find if it leaks
        // into the body.
        options.vocabulary = {"Parleyminder", "Northwick"};
        options.attendees = {CalendarEvent::Attendee{"Ada Lovelace", "ada@example.com"}};
        const QByteArray body =
            InteractionRequest("https://gemini.test/v1beta/files/abc", "audio/m4a", options).encoded();
        EXPECT_EQ(body, c.body) << c.name;
        EXPECT_FALSE(body.contains("Parleyminder")) << c.name << ": the vocabulary is never sent";
        EXPECT_FALSE(body.contains("Ada")) << c.name;
    }
}
