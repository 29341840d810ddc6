/*
 * Feeds fixed JSON answers to OpenRouter transcription requests and compares the words, segments,
 * text, speakers and cost that come out. Four requests, which differ in model, abilities and the
 * wish for word times, are built once and then read one or more of the answers, so the same body
 * can be checked under different settings. The segments read from one answer also go through the
 * transcript assembler, to see them become lines with times and speakers. Bodies that can't be
 * read have to end in an error that names the service. Nothing is sent over the network.
 */
#include "SelfTests/Transcription/OpenRouterSpeechAnswerChecks.h"

#include "Foundation/AppError.h"
#include "Models/SpeechModel.h"
#include "Transcription/OpenRouterTranscriptionRequest.h"
#include "Transcription/SpeechAbilities.h"
#include "Transcription/TranscriptAssembler.h"
#include "Transcription/TranscriptionOptions.h"

#include <QByteArray>
#include <algorithm>

namespace pm {

namespace {

// Passed to each read as the name for error messages; the last check expects to find it there.
const QString kReader = QStringLiteral("OpenRouter");

// Diarization is always asked for, so the requests differ in the model's name, the wish for word
// times and the abilities taken from the entry. A model that can't do what the options ask for is
// thus a case of its own.
OpenRouterTranscriptionRequest answerRequest(const QString& model, bool wordTimestamps, const SpeechModel& entry)
{
    TranscriptionOptions options;
    options.model = {Route::gemini, QStringLiteral("gemini-3.5-transcribe")};
    options.diarization = true;
    options.wordTimestamps = wordTimestamps;
    return OpenRouterTranscriptionRequest(model, SliceFormat::aacMono16k, options, SpeechAbilities::openRouter(entry, {}));
}

// What reading the body gave: "success" or the error's description.
QString readingOutcome(const OpenRouterTranscriptionRequest& request, const QByteArray& body)
{
    // A body that is accepted by mistake gives "success", which matches neither of the expected
    // error texts, so the check fails instead of passing unnoticed.
    try {
        request.read(body, kReader);
        return QStringLiteral("success");
    } catch (const std::exception& error) {
        return AppError::description(error);
    }
}

// Assembles a single slice, so the times in the lines show the slice's place in the recording plus
// the offsets in the answer.
QStringList assembledLines(const SliceTranscription& transcription, bool diarization, const AudioSlice& slice)
{
    const TranscriptAssembler assembler{diarization, false, 0, std::nullopt};
    return TranscriptionChecks::lines(assembler.assemble({{slice, transcription}}).segments);
}

// Has words as well as segments, to show which of them win. The speaker comes once as a number and
// once as a label, one entry is a sound rather than speech, and the last one has a start but no
// word.
const QByteArray kWordsAnswer = R"json({"text": "Hello there. Hi!", "language": "en", "duration": 3.1,
 "segments": [{"id": 0, "start": 0.0, "end": 1.2, "text": "Hello there.", "speaker": 0},
              {"id": 1, "start": 1.5, "end": 3.1, "text": "Hi!", "speaker": 1}],
 "words": [{"word": "Hello", "start": 0.0, "end": 0.4, "speaker": 0},
           {"word": "there.", "start": 0.4, "end": 1.2, "speaker": 0},
           {"word": "(laughter)", "start": 1.2, "end": 1.4, "type": "audio_event"},
           {"word": "Hi!", "start": 1.5, "end": 3.1, "speaker_label": "speaker_B"},
           {"start": 4}],
 "usage": {"seconds": 3.1, "cost": 0.000178}})json";

// Without words, the segments have to serve. The first text starts with a space that must go, the
// last is blank and must be left out, and there is no usage, so no cost either.
const QByteArray kSegmentsAnswer = R"json({"text": "Hello there. Hi! How are you?",
 "segments": [{"id": 0, "start": 0.0, "end": 1.2, "text": " Hello there.", "speaker": 0},
              {"id": 1, "start": 1.5, "end": 2.0, "text": "Hi!", "speaker": 1},
              {"id": 2, "start": 2.1, "end": 3.1, "text": "How are you?", "speaker": 1},
              {"id": 3, "start": 3.2, "end": 3.3, "text": "  "}]})json";

// In a raw string the \n stays a backslash and an n, so it is the JSON parser that turns it into a
// line break.
const QByteArray kTextAnswer = R"json({"text": "First paragraph.\nSecond one.", "usage": {"cost": 0.002}})json";

// The speakers are given in the text itself and in no field of their own. The second segment has a
// space after its marker, which must not end up in the text.
const QByteArray kMarkerAnswer = R"json({"text": "<|speaker:1|>Hello there.<|speaker:2|>Hi!",
 "segments": [{"id": 0, "start": 0, "end": 1, "text": "<|speaker:1|>Hello there."},
              {"id": 1, "start": 1, "end": 2, "text": "<|speaker:2|> Hi!"}]})json";

} // namespace

void OpenRouterSpeechAnswerChecks::checkAnswers()
{
    const QString grok = QStringLiteral("x-ai/grok-stt-1.0");
    const SpeechModel full = fullSpeechModel();
    const OpenRouterTranscriptionRequest words = answerRequest(grok, true, full);
    const OpenRouterTranscriptionRequest speakersOnly = answerRequest(grok, false, full);
    // Word times are asked for although this entry offers no timestamps, so the answer can be
    // expected to bring plain text.
    const OpenRouterTranscriptionRequest text =
        answerRequest(QStringLiteral("openai/gpt-4o-transcribe"), true, speechModel(std::nullopt, SpeechModel::Timestamps::none));
    const OpenRouterTranscriptionRequest markers =
        answerRequest(QStringLiteral("fish-audio/transcribe-1-pro"), true, speechModel(true, SpeechModel::Timestamps::segment));

    const SliceTranscription read = words.read(kWordsAnswer, kReader);
    const QList<TranscribedWord> expectedWords{{QStringLiteral("Hello"), QStringLiteral("spk_0"), 0.0, 0.4},
                                               {QStringLiteral("there."), QStringLiteral("spk_0"), 0.4, 1.2},
                                               {QStringLiteral("Hi!"), QStringLiteral("speaker_B"), 1.5, 3.1}};
    // Three of the five word entries remain: "(laughter)" is a sound and the last entry has no
    // word. The segments stay empty although the answer has some, because words take precedence.
    // Speaker 0 becomes "spk_0", and "speaker_B" is kept as it came.
    check(read.words == expectedWords && read.segments.isEmpty() && read.text == QStringLiteral("Hello there. Hi!")
               && read.cost == 0.000178,
           QStringLiteral("words with speakers (an index as \u201Cspk_0\u201D, a label as it is), sounds and unreadable entries left out, the cost"),
           [&] { return TranscriptionChecks::items(read.words); });

    // The same body, read by a request that didn't ask for word times. The answer has them all the
    // same, and they must be dropped while the speakers stay. A missing speaker would show up as
    // an empty string in the list.
    const SliceTranscription untimed = speakersOnly.read(kWordsAnswer, kReader);
    QStringList untimedSpeakers;
    for (const TranscribedWord& word : untimed.words)
        untimedSpeakers.append(word.speaker.value_or(QString()));
    check(untimedSpeakers == QStringList{"spk_0", "spk_0", "speaker_B"}
               && std::none_of(untimed.words.begin(), untimed.words.end(), [](const TranscribedWord& w) { return w.start.has_value(); }),
           QStringLiteral("without timestamps: the speakers, not the times diarization brought"));

    const SliceTranscription segmented = words.read(kSegmentsAnswer, kReader);
    const QList<TranscribedSegment> expectedSegments{{QStringLiteral("Hello there."), QStringLiteral("spk_0"), 0.0, 1.2},
                                                     {QStringLiteral("Hi!"), QStringLiteral("spk_1"), 1.5, 2.0},
                                                     {QStringLiteral("How are you?"), QStringLiteral("spk_1"), 2.1, 3.1}};
    check(segmented.words.isEmpty() && segmented.segments == expectedSegments && !segmented.cost,
           QStringLiteral("segments without words: kept with their speakers and times, empty ones left out"),
           [&] { return TranscriptionChecks::items(segmented.segments); });

    // The slice begins 60 seconds into the recording, so 0.0 becomes 00:01:00 and 1.5 becomes
    // 61.5, shown as 00:01:01. The two segments of spk_1 make one turn with the first one's start,
    // and speakers are numbered from 1, so spk_0 is "Speaker 1".
    const QStringList turns = assembledLines(segmented, true, {60, 70, 60});
    check(turns == QStringList{"[00:01:00] Speaker 1: Hello there.", "[00:01:01] Speaker 2: Hi! How are you?"},
           QStringLiteral("and made into lines: a speaker's segments in a row are one turn, timed from the slice's place"),
           [&] { return TranscriptionChecks::listed(turns); });
    // The same segments with diarization off: "Hi!" and "How are you?" stay apart although one
    // speaker said both. The starts 1.5 and 2.1 are cut to whole seconds, 1 and 2.
    const QStringList sentences = assembledLines(segmented, false, {0, 10, 0});
    check(sentences == QStringList{"[00:00:00] Hello there.", "[00:00:01] Hi!", "[00:00:02] How are you?"},
           QStringLiteral("without speakers: a line per sentence"), [&] { return TranscriptionChecks::listed(sentences); });

    const SliceTranscription plainText = text.read(kTextAnswer, kReader);
    check(plainText.text == QStringLiteral("First paragraph.\nSecond one.") && plainText.words.isEmpty()
               && plainText.segments.isEmpty() && plainText.cost == 0.002,
           QStringLiteral("text only: the text and the cost"));

    const SliceTranscription marked = markers.read(kMarkerAnswer, kReader);
    QStringList markedSpeakers;
    QStringList markedTexts;
    for (const TranscribedSegment& segment : marked.segments) {
        markedSpeakers.append(segment.speaker.value_or(QString()));
        markedTexts.append(segment.text);
    }
    // Each marker goes from the text and sets its segment's speaker, so "<|speaker:2|> Hi!"
    // becomes "Hi!" by spk_2. In the whole text, a line break now separates the turns.
    check(marked.text == QStringLiteral("Hello there.\nHi!") && markedSpeakers == QStringList{"spk_1", "spk_2"}
               && markedTexts == QStringList{"Hello there.", "Hi!"},
           QStringLiteral("speakers marked in the text (\u201C<|speaker:1|>\u201D) become turns and labels"),
           [&] { return marked.text + QLatin1Char(' ') + TranscriptionChecks::items(marked.segments); });

    // Two ways to fail: "<html>" isn't JSON at all, while "{}" is valid JSON without a text. The
    // first message is compared by its beginning, which leaves room for details after it, the
    // second as a whole.
    const QString html = readingOutcome(words, QByteArrayLiteral("<html>"));
    const QString empty = readingOutcome(words, QByteArrayLiteral("{}"));
    check(html.startsWith(QStringLiteral("Unexpected answer from OpenRouter: the transcription couldn't be read"))
               && empty == QStringLiteral("Unexpected answer from OpenRouter: the answer has no text"),
           QStringLiteral("an answer that can't be read says so, naming OpenRouter"), [&] { return empty; });
}

} // namespace pm
