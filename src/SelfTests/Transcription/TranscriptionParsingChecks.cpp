/*
 * Feeds fixed and generated JSON answers to GeminiInteraction::decode and compares what it reads
 * with what was put in. Most cases end in a SliceTranscription of text and words with optional
 * speakers and times; the later ones look at a pending answer and at two that must throw. For the
 * generated answers, ScriptedSpeech makes a transcription, interactionJSON writes it as an answer,
 * and decoding must give it back.
 */
#include "SelfTests/Transcription/TranscriptionParsingChecks.h"

#include "Transcription/GeminiInteraction.h"

namespace pm {

namespace {

const QByteArray kOutputs = R"({"status": "completed", "outputs": [{"type": "text", "text": "Hi"}]})";
// One word for each form of an offset: text with a unit, a bare number, nine decimals, and a text
// that is no time at all.
const QByteArray kOffsets = R"({"status": "completed", "steps": [{"type": "model_output", "content": [{"type": "text", "text": "a b c", "annotations": [
 {"type": "word_info", "text": "a", "start_offset": "12s", "end_offset": 12.5},
 {"type": "word_info", "text": "b", "start_offset": "1.000000001s"},
 {"type": "word_info", "text": "c", "start_offset": "soon"}]}]}]})";
const QByteArray kPending = R"({"id": "interactions/abc", "status": "in_progress"})";
const QByteArray kFailed = R"({"id": "x", "status": "failed", "errors": [{"code": "https://errors.example.test/too-long", "message": "Audio is too long"}]})";
const QByteArray kNotJSON = "<html>";

// Twelve significant digits show 1.000000001 in full; the usual six would print it as 1.
QString number(const std::optional<double>& value)
{
    return value ? QString::number(*value, 'g', 12) : QStringLiteral("nil");
}

} // namespace

void TranscriptionParsingChecks::checkParsing()
{
    const SliceTranscription example = GeminiInteraction::decode(exampleAnswer()).transcription();
    check(example.text == QLatin1String("Hello world"), QStringLiteral("docs example: text"), [&] { return example.text; });
    const QList<TranscribedWord> exampleWords{{QStringLiteral("Hello"), QStringLiteral("spk_1"), 0.1, 0.45},
                                              {QStringLiteral("world"), QStringLiteral("spk_1"), 0.5, 0.85}};
    check(example.words == exampleWords, QStringLiteral("docs example: words, speakers and times"),
           [&] { return items(example.words); });

    const SliceTranscription dialog = ScriptedSpeech::transcription(
        {{QStringLiteral("spk_1"), 1.0, QStringLiteral("Good morning.")},
         {QStringLiteral("spk_2"), 3.0, QStringLiteral("Morning, Anna!")}},
        0, true, kWordStep);
    const QString test = QStringLiteral("interactions/test");
    const QString completed = QStringLiteral("completed");
    // Compared as a whole, so the text, the order of the words and their ends count as well as
    // speakers and starts.
    const SliceTranscription dialogRead = GeminiInteraction::decode(interactionJSON(dialog, test, completed)).transcription();
    check(dialogRead == dialog,
           QStringLiteral("diarization and timestamps: every word with its speaker and times (user_input step ignored)"));

    // The script's start of 0.0 must not turn up in the answer: with times off, a word without a
    // time has to be read as having none, not as starting at zero.
    const SliceTranscription speakersOnly = ScriptedSpeech::transcription(
        {{QStringLiteral("spk_2"), 0.0, QStringLiteral("Only speakers here.")}}, 0, false, kWordStep);
    const SliceTranscription speakersRead =
        GeminiInteraction::decode(interactionJSON(speakersOnly, test, completed)).transcription();
    QList<std::optional<QString>> speakers;
    bool anyStart = false;
    for (const TranscribedWord& word : speakersRead.words) {
        speakers.append(word.speaker);
        anyStart = anyStart || word.start.has_value();
    }
    const std::optional<QString> spk2 = QStringLiteral("spk_2");
    // The list has one entry for each word, so this also requires exactly three words.
    check(speakers == QList<std::optional<QString>>{spk2, spk2, spk2} && !anyStart,
           QStringLiteral("diarization only: speakers without times"));

    SliceTranscription plain;
    plain.text = QStringLiteral("First line.\nSecond line.");
    const SliceTranscription plainRead = GeminiInteraction::decode(interactionJSON(plain, test, completed)).transcription();
    // The line break has to survive, and the text must not be split up into words when the answer
    // brings none.
    check(plainRead.text == plain.text && plainRead.words.isEmpty(), QStringLiteral("plain text: no words"));

    const SliceTranscription older = GeminiInteraction::decode(kOutputs).transcription();
    check(older.text == QLatin1String("Hi"), QStringLiteral("older \"outputs\" answers"));

    const SliceTranscription offsets = GeminiInteraction::decode(kOffsets).transcription();
    QList<std::optional<double>> starts;
    for (const TranscribedWord& word : offsets.words)
        starts.append(word.start);
    // The starts are compared exactly, so the ninth decimal must not be rounded away. The word
    // with "soon" stays in the list and only lacks a start. first() is reached only after the list
    // matched, so it never runs on an empty one.
    check(starts == QList<std::optional<double>>{12.0, 1.000000001, std::nullopt} && offsets.words.first().end == 12.5,
           QStringLiteral("offsets as \"12s\", as numbers, unreadable ones ignored"), [&] {
               QStringList shown;
               for (const std::optional<double>& start : starts)
                   shown.append(number(start));
               return listed(shown);
           });

    // Only decoded, not turned into a transcription: the status and the id are what is read from
    // an unfinished answer.
    const GeminiInteraction pending = GeminiInteraction::decode(kPending);
    check((pending.status == QLatin1String("in_progress") || pending.status == QLatin1String("queued"))
               && pending.id == QLatin1String("interactions/abc"),
           QStringLiteral("in_progress is pending"));

    // outcome turns the exception into a value that can be checked, so a throw doesn't end the
    // suite. The description must hold the message from the errors list, not its code.
    auto readFailed = [] { return GeminiInteraction::decode(kFailed).transcription(); };
    const auto failed = outcome(readFailed);
    check(!failed.succeeded() && describe(failed) == QLatin1String("transcriptionFailed(Audio is too long)"),
           QStringLiteral("failed status throws with the API's message"));

    // Only decode is called, so the error has to come from reading the bytes and not from asking
    // for a transcription.
    auto readNotJSON = [] { return GeminiInteraction::decode(kNotJSON); };
    const auto notJSON = outcome(readNotJSON);
    check(!notJSON.succeeded() && describe(notJSON).startsWith(QLatin1String("invalidResponse")),
           QStringLiteral("an answer that isn't JSON is an invalid response"));
}

} // namespace pm
