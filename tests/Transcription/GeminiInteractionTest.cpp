/*
 * Checks how an interaction's JSON is read and what becomes of it. GeminiInteraction::decode()
 * parses the body and rejects wrong shapes; transcription() then yields the text and timed words,
 * or throws when the interaction ended without them. The first two tests run both steps in a row,
 * the third stays with decode(), and the last reads the status flags and the id. modelStep() wraps
 * contents in a finished interaction, and errorOf() turns a thrown TranscriptionError into a value
 * that can be compared.
 */
#include "Transcription/GeminiInteraction.h"

#include "Foundation/SecretMask.h"
#include "Support/QtPrinters.h"
#include "Transcription/TranscriptionError.h"

#include <gtest/gtest.h>

using namespace pm;

namespace {

// An interaction whose one model step holds the given contents.
QByteArray modelStep(const QByteArray& contents, const QByteArray& status = "completed")
{
    return R"({"id":"interactions/abc","status":")" + status + R"(","steps":[{"type":"model_output","content":[)"
        + contents + "]}]}";
}

// Runs both steps, so the error may come from decoding or from the transcription. An empty result
// means that nothing was thrown; an exception of another type passes through and fails the test.
std::optional<TranscriptionError> errorOf(const QByteArray& body)
{
    try {
        GeminiInteraction::decode(body).transcription();
    } catch (const TranscriptionError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

TEST(GeminiInteraction, AFinishedInteractionGivesItsTextAndTimedWords)
{
    struct Case {
        const char* name;
        QByteArray body;
        QString text;
        QList<TranscribedWord> words;
    };
    const QByteArray helloWorld =
        R"({"type":"text","text":"Hello world","annotations":[)"
        R"({"type":"word_info","text":"Hello","speaker":"spk_1","start_offset":"0.100s","end_offset":"0.450s"},)"
        R"({"type":"word_info","text":"world","speaker":"spk_2","start_offset":"0.500s","end_offset":"0.850s"}]})";
    const QList<TranscribedWord> helloWorldWords{{"Hello", QString("spk_1"), 0.1, 0.45},
                                                 {"world", QString("spk_2"), 0.5, 0.85}};
    // Texts are joined by a line break, those from steps ahead of those from outputs. Offsets are
    // lenient: "12s", "13" and 12.5 all read as seconds, while "soon" or an array leaves the time
    // empty and keeps the word. An empty text still counts as a text and gives an empty
    // transcript, unlike an answer with no text content at all, which fails in the next test.
    const Case cases[] = {
        {"words with speakers and times", modelStep(helloWorld), "Hello world", helloWorldWords},
        {"a user's step adds nothing",
         R"({"status":"completed","steps":[{"type":"user_input","content":[{"type":"text","text":"Transcribe this"}]},)"
         R"({"type":"model_output","content":[)" + helloWorld + "]}]}",
         "Hello world", helloWorldWords},
        {"a step without a type is the model's",
         R"({"steps":[{"content":[{"text":"Untyped","annotations":[{"text":"Untyped"}]}]}]})", "Untyped",
         {{"Untyped", {}, {}, {}}}},
        {"two text contents are two lines",
         modelStep(R"({"type":"text","text":"First"},{"type":"text","text":"Second"})"), "First\nSecond", {}},
        {"outputs of older answers", R"({"status":"completed","outputs":[{"type":"text","text":"Hi"}]})", "Hi", {}},
        {"steps before outputs",
         R"({"steps":[{"type":"model_output","content":[{"type":"text","text":"A"}]}],"outputs":[{"type":"text","text":"B"}]})",
         "A\nB", {}},
        {"offsets as texts with or without a unit, as numbers, and unreadable",
         modelStep(R"({"type":"text","text":"a b c","annotations":[)"
                   R"({"text":"a","start_offset":"12s","end_offset":12.5},)"
                   R"({"text":"b","start_offset":"1.000000001s","end_offset":"13"},)"
                   R"({"text":"c","start_offset":"soon","end_offset":[1]}]})"),
         "a b c", {{"a", {}, 12, 12.5}, {"b", {}, 1.000000001, 13}, {"c", {}, {}, {}}}},
        {"camel-case keys read too",
         modelStep(R"({"type":"text","text":"x","annotations":[{"text":"x","startOffset":1,"endOffset":2}]})"), "x",
         {{"x", {}, 1, 2}}},
        {"words are trimmed and blank ones dropped",
         modelStep(R"({"type":"text","text":"word","annotations":[{"text":" word\n"},{"text":"  "},{"text":"\t"}]})"),
         "word", {{"word", {}, {}, {}}}},
        {"other contents and annotations are skipped",
         modelStep(R"({"type":"image","text":"not this","annotations":[{"text":"nope"}]},)"
                   R"({"type":"text","text":"yes","annotations":[{"type":"entity","text":"nope"},{"type":"word_info","text":"yes"}]})"),
         "yes", {{"yes", {}, {}, {}}}},
        {"an empty text is a silent part", modelStep(R"({"type":"text","text":""})"), "", {}},
        {"nulls read as absent", R"({"id":null,"status":null,"steps":null,"outputs":[{"type":null,"text":"n"}]})", "n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliceTranscription answer;
        // Fatal on a throw, since answer would stay empty and the comparisons below would report
        // misleading differences.
        ASSERT_NO_THROW(answer = GeminiInteraction::decode(c.body).transcription());
        EXPECT_EQ(answer.text, c.text);
        // The times are compared exactly, so "0.450s" has to parse to the same double as the
        // literal 0.45.
        EXPECT_EQ(answer.words, c.words);
        EXPECT_TRUE(answer.segments.isEmpty());
        EXPECT_FALSE(answer.cost);
        // Stays false even for the cases whose words came without any times.
        EXPECT_FALSE(answer.lacksWordTimes);
    }
}

TEST(GeminiInteraction, AnInteractionThatEndedWithoutATranscriptFails)
{
    // A key the program holds, repeated in Gemini's reason, is shown only masked.
    SecretMask::hold(QStringLiteral("AIzaSyInteractionKey0123456789abcdefgh"));
    struct Case {
        QByteArray body;
        TranscriptionError::Kind kind;
        QString sentence;
    };
    // The first error that has a message gives the reason: the one with a code alone is passed
    // over, and "later" is not reached. A cancelled interaction fails although it holds a partial
    // text. Waiting for input and having no text are unexpected answers rather than failed
    // transcriptions. Annotations without a text beside them, or a text in an audio content, don't
    // count as a transcript.
    const Case cases[] = {
        {R"({"status":"failed","errors":[{"code":3},{"code":3,"message":"Audio is too long"},{"message":"later"}]})",
         TranscriptionError::Kind::transcriptionFailed, "Gemini couldn't transcribe the recording: Audio is too long"},
        {R"({"status":"failed","errors":[{"message":"API key AIzaSyInteractionKey0123456789abcdefgh expired"}]})",
         TranscriptionError::Kind::transcriptionFailed,
         "Gemini couldn't transcribe the recording: API key AIza…efgh expired"},
        {R"({"status":"failed","errors":[{"code":3}]})", TranscriptionError::Kind::transcriptionFailed,
         "Gemini couldn't transcribe the recording: no reason given"},
        {modelStep(R"({"type":"text","text":"partial"})", "cancelled"), TranscriptionError::Kind::transcriptionFailed,
         "Gemini couldn't transcribe the recording: the request was cancelled on Gemini's side"},
        {R"({"status":"requires_action"})", TranscriptionError::Kind::invalidResponse,
         "Unexpected answer from Gemini: the interaction is waiting for input"},
        {R"({"status":"completed"})", TranscriptionError::Kind::invalidResponse,
         "Unexpected answer from Gemini: the answer has no text"},
        {modelStep(R"({"type":"text","annotations":[{"text":"orphan"}]},{"type":"audio","text":"not text"})"),
         TranscriptionError::Kind::invalidResponse, "Unexpected answer from Gemini: the answer has no text"},
    };
    for (const Case& c : cases) {
        const std::optional<TranscriptionError> error = errorOf(c.body);
        // Ends the test before an empty optional is dereferenced, and names the body that was
        // accepted.
        ASSERT_TRUE(error) << c.body.constData();
        EXPECT_EQ(error->kind(), c.kind) << c.body.constData();
        EXPECT_EQ(error->localizedDescription(), c.sentence);
    }
}

TEST(GeminiInteraction, ABodyOfTheWrongShapeIsAnUnexpectedAnswer)
{
    // Here the type of a single field spoils the whole answer, down to a numeric speaker inside an
    // annotation. That is stricter than for the offsets, where an unreadable value merely leaves
    // the time empty, and for nulls, which read as absent.
    const QByteArray bodies[] = {
        "not JSON",
        "[]",
        R"({"steps":"all of them"})",
        R"({"id":5})",
        R"({"steps":[1]})",
        R"({"steps":[{"content":{"text":"x"}}]})",
        R"({"outputs":[{"text":"x","annotations":[{"speaker":2}]}]})",
        R"({"errors":[{"message":false}]})",
    };
    for (const QByteArray& body : bodies) {
        try {
            // transcription() is not called, so the error must come from decode() itself, before
            // anyone can use a half-read interaction.
            GeminiInteraction::decode(body);
            // Doesn't end the test, so the remaining bodies are still tried.
            ADD_FAILURE() << body.constData() << " was read";
        } catch (const TranscriptionError& error) {
            EXPECT_EQ(error.kind(), TranscriptionError::Kind::invalidResponse);
            // Compares the start alone, as the detail in the brackets depends on what was wrong
            // with the body.
            EXPECT_TRUE(error.localizedDescription().startsWith(
                "Unexpected answer from Gemini: the transcription couldn't be read ("))
                << error.localizedDescription().toStdString();
        }
    }
}

TEST(GeminiInteraction, TheStatusTellsRunningFromIncomplete)
{
    struct Case {
        QByteArray body;
        bool running;
        bool incomplete;
    };
    // The two flags exclude each other, and a finished or missing status sets neither. Status
    // names are matched with their case: In_Progress is not taken as running, so such an answer
    // would not be polled.
    const Case cases[] = {
        {R"({"id":"interactions/abc","status":"in_progress"})", true, false},
        {R"({"id":"v1_ChdXS0l4","status":"queued"})", true, false},
        {R"({"status":"incomplete"})", false, true},
        {R"({"status":"budget_exceeded"})", false, true},
        {R"({"status":"completed"})", false, false},
        {R"({"status":"In_Progress"})", false, false},
        {"{}", false, false},
    };
    for (const Case& c : cases) {
        const GeminiInteraction interaction = GeminiInteraction::decode(c.body);
        EXPECT_EQ(interaction.isRunning(), c.running) << c.body.constData();
        EXPECT_EQ(interaction.isIncomplete(), c.incomplete) << c.body.constData();
    }
    // The id is kept as Gemini sent it, prefix included; decoding doesn't reduce it to "abc".
    EXPECT_EQ(GeminiInteraction::decode(cases[0].body).id, QString("interactions/abc"));
}
