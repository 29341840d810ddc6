/*
 * Turns scripted speech into the forms that checks compare: assembled segments, rendered
 * transcript lines and Gemini's JSON answers. One table describes the call's three overlapping
 * parts; dialogTranscriptions cuts the script by it, and dialogAnswers wraps each cut as a
 * completed interaction, so both forms hold the same words. Segments and lines go through the real
 * assembler and renderer rather than a copy of their rules.
 */
#include "SelfTests/Transcription/TranscriptionChecks.h"

#include "Foundation/JSONWriter.h"
#include "Transcription/TranscriptAssembler.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>

namespace pm {

namespace {

// The scripted call's three parts: each later one repeats the last 20 s of the one before,
// its provider labels the same people differently and places their words a little late.
struct DialogPart {
    int number;
    // Start, end, then where the audio begins: {50, 100, 30} stands for 50 to 100 s but is heard
    // from 30 s, which repeats 20 s of part 1.
    AudioSlice slice;
    // Keyed by the script's speaker letter; a speaker missing here is heard without a label.
    QMap<QChar, QString> labels;
    double jitter;  // seconds later than the truth
};

const QList<DialogPart>& dialogParts()
{
    static const QList<DialogPart> parts = {
        {1, {0, 50, 0}, {{u'A', QStringLiteral("spk_1")}, {u'B', QStringLiteral("spk_2")}}, 0},
        {2, {50, 100, 30}, {{u'A', QStringLiteral("spk_2")}, {u'B', QStringLiteral("spk_1")}}, 0.12},
        {3,
         {100, 150, 80},
         {{u'A', QStringLiteral("spk_2")}, {u'B', QStringLiteral("spk_3")}, {u'C', QStringLiteral("spk_1")}},
         0.05},
    };
    return parts;
}

QString offset(double seconds)
{
    return QString::asprintf("%.3fs", seconds);
}

// A missing speaker or time leaves its key out instead of writing a null, as in an answer that
// never had it.
QJsonObject annotation(const TranscribedWord& word)
{
    QJsonObject object{{QStringLiteral("type"), QStringLiteral("word_info")}, {QStringLiteral("text"), word.text}};
    if (word.speaker)
        object.insert(QStringLiteral("speaker"), *word.speaker);
    if (word.start)
        object.insert(QStringLiteral("start_offset"), offset(*word.start));
    if (word.end)
        object.insert(QStringLiteral("end_offset"), offset(*word.end));
    return object;
}

} // namespace

QList<Transcript::Segment> TranscriptionChecks::assemble(const QList<Utterance>& utterances, bool diarization, double step)
{
    const SliceTranscription answer = ScriptedSpeech::transcription(utterances, 0, true, step);
    // Below any real start, so a lone word at 0 s isn't mistaken for no timed word at all.
    double latest = -1;
    for (const TranscribedWord& word : answer.words) {
        if (word.start)
            latest = std::max(latest, *word.start);
    }
    // Ends a second past the last word's start, so no start falls on or beyond the slice's end:
    // 2.45 s gives 3.45 s. Without a timed word it lasts 1 s rather than none.
    const AudioSlice slice{0, latest < 0 ? 1 : latest + 1, 0};
    const TranscriptAssembler assembler{diarization, true, 10, std::nullopt};
    return assembler.assemble({{slice, answer}}).segments;
}

QString TranscriptionChecks::line(const Transcript::Segment& segment)
{
    const Transcript transcript{{}, {segment}, std::nullopt, false};
    // Skipping empty parts keeps a final line break from making the last item empty. The segment
    // is the transcript's only one, so its line comes after whatever header is rendered.
    const QStringList rendered = transcript.render().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return rendered.isEmpty() ? QString() : rendered.last();
}

QStringList TranscriptionChecks::lines(const QList<Transcript::Segment>& segments)
{
    QStringList result;
    for (const Transcript::Segment& segment : segments)
        result.append(line(segment));
    return result;
}

QString TranscriptionChecks::today()
{
    // Formatted here rather than by the transcript's own code: a wrong header date then fails.
    return QLocale::c().toString(QDate::currentDate(), QStringLiteral("d MMM yyyy"));
}

QByteArray TranscriptionChecks::interactionJSON(const SliceTranscription& slice, const QString& id, const QString& status)
{
    // The user's audio step comes before the model's, so a reader that looked only at the first
    // step would find no text.
    const QJsonObject audio{{QStringLiteral("type"), QStringLiteral("audio")},
                            {QStringLiteral("uri"), QStringLiteral("https://files.example.test/audio")},
                            {QStringLiteral("mime_type"), QStringLiteral("audio/m4a")}};
    const QJsonObject input{{QStringLiteral("type"), QStringLiteral("user_input")},
                            {QStringLiteral("content"), QJsonArray{audio}}};
    QJsonObject item{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), slice.text}};
    if (!slice.words.isEmpty()) {
        QJsonArray annotations;
        for (const TranscribedWord& word : slice.words)
            annotations.append(annotation(word));
        item.insert(QStringLiteral("annotations"), annotations);
    }
    const QJsonObject output{{QStringLiteral("id"), QStringLiteral("step_1")},
                             {QStringLiteral("type"), QStringLiteral("model_output")},
                             {QStringLiteral("content"), QJsonArray{item}}};
    return JSONWriter::write(QJsonObject{{QStringLiteral("id"), id},
                                         {QStringLiteral("status"), status},
                                         {QStringLiteral("steps"), QJsonArray{input, output}}});
}

QMap<int, SliceTranscription> TranscriptionChecks::dialogTranscriptions(bool speakers)
{
    QMap<int, SliceTranscription> answers;
    for (const DialogPart& part : dialogParts()) {
        QList<Utterance> heard;
        for (const ScriptedSpeech::DialogLine& line : ScriptedSpeech::dialog()) {
            // Chosen by the line's start alone, the audio's start included and the slice's end
            // not. A line starting at 40 s is heard in parts 1 and 2; one at 50 s only in part 2,
            // as part 3's audio begins at 80 s.
            if (line.start < part.slice.audioStart || line.start >= part.slice.end)
                continue;
            std::optional<QString> label;
            if (speakers && part.labels.contains(line.who))
                label = part.labels.value(line.who);
            heard.append({label, line.start, line.text});
        }
        // Taking the jitter off the origin makes the words late: part 2 counts from 30 - 0.12 =
        // 29.88 s, so a line at 40 s lands at 10.12 s, which reads as 40.12 s once the 30 s are
        // added back.
        answers.insert(part.number,
                       ScriptedSpeech::transcription(heard, part.slice.audioStart - part.jitter, true, kWordStep));
    }
    return answers;
}

QMap<int, QByteArray> TranscriptionChecks::dialogAnswers()
{
    QMap<int, QByteArray> answers;
    const QMap<int, SliceTranscription> transcriptions = dialogTranscriptions(true);
    // Part numbers carry over as keys, while the interactions all share one id.
    for (auto it = transcriptions.begin(); it != transcriptions.end(); ++it)
        answers.insert(it.key(), interactionJSON(it.value(), QStringLiteral("interactions/test"), QStringLiteral("completed")));
    return answers;
}

} // namespace pm
