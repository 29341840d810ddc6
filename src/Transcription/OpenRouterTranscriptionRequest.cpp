/*
 * Turns one audio slice and the user's wishes into a JSON transcription request, then makes sense
 * of what comes back. The constructor settles once what to ask for, and body, options, read and
 * refusedOption all work from those same fields, so a change to one of them must keep the others
 * in step. An answer passes through a lenient decoding into optional fields before it becomes text
 * plus either words or segments, never both. A refusal is matched by its wording against just the
 * options that were sent.
 */
#include "Transcription/OpenRouterTranscriptionRequest.h"

#include "Foundation/JSONNumbers.h"
#include "Foundation/JSONRecord.h"
#include "Foundation/JSONWriter.h"
#include "Foundation/Trimming.h"
#include "Transcription/TranscriptionError.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace pm {

namespace {

using Timestamps = SpeechModel::Timestamps;

// One element of "segments" or "words"; every field optional.
struct Element {
    std::optional<QString> text;
    std::optional<double> start;
    std::optional<double> end;
    std::optional<QString> speaker;
    std::optional<QString> speakerLabel;
    std::optional<QString> type;
};

// An integer n is the label "spk_n"; a string is a label as it stands.
std::optional<QString> speakerID(const JSONRecord& record)
{
    // An absent or null speaker just means none. A number that isn't whole, or another type such
    // as an object, throws, which makes the element unreadable rather than giving it a wrong
    // label.
    const QJsonValue value = record.value(QStringLiteral("speaker"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    // The number 2 becomes "spk_2", the same form speakerMarkers gives, so labels from either
    // source agree.
    if (const std::optional<qint64> number = JSONNumbers::integer(value))
        return QStringLiteral("spk_") + QString::number(*number);
    throw DecodingError(QCoreApplication::translate("OpenRouterTranscriptionRequest", "“%1” is neither a number nor a text")
                            .arg(record.pathOf(QStringLiteral("speaker"))));
}

// The key of the text is passed in because segments carry it under "text" and words under "word".
Element element(const JSONRecord& record, const QString& textKey)
{
    Element read;
    read.text = record.string(textKey);
    read.start = record.number(QStringLiteral("start"));
    read.end = record.number(QStringLiteral("end"));
    read.speaker = speakerID(record);
    // Keys arrive in snake case; the camel-case spelling is taken too.
    read.speakerLabel = record.string(QStringLiteral("speaker_label"));
    if (!read.speakerLabel)
        read.speakerLabel = record.string(QStringLiteral("speakerLabel"));
    read.type = record.string(QStringLiteral("type"));
    return read;
}

// A missing list reads as an empty one, so read needs no separate case for it.
QList<Element> elements(const JSONRecord& answer, const QString& key, const QString& textKey)
{
    const std::optional<QJsonArray> list = answer.array(key);
    if (!list)
        return {};
    return answer.eachReadable(*list, key, [&](const JSONRecord& record) { return element(record, textKey); });
}

QString trimmed(const QString& text)
{
    return Trimming::trimmed(text, Trimming::isWhiteSpace);
}

bool isASCIILetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

const QStringList& formatWords()
{
    static const QStringList words{"audio format",         "file format",     "unsupported format",
                                   "format not supported", "not a supported format", "unsupported audio",
                                   "malformed audio",      "codec",           "container"};
    return words;
}

// The words of a refusal that name each option, in the order they are looked for.
const QList<std::pair<SpeechOption, QStringList>>& refusalWords()
{
    // The words must be lower case, since refusedOption lowers the message first. The order
    // decides when a message fits several options. The two formats share formatWords without
    // clashing, because a request has one format and options reports at most one of them.
    static const QList<std::pair<SpeechOption, QStringList>> table{
        {SpeechOption::diarize, {"diariz", "speaker"}},
        {SpeechOption::keyterms, {"keyterm", "key term", "vocabulary", "keyword"}},
        {SpeechOption::verboseJSON, {"verbose_json", "verbose json", "response_format", "response format"}},
        {SpeechOption::language, {"language", "locale"}},
        {SpeechOption::wordTimestamps, {"timestamp", "granularit"}},
        {SpeechOption::m4a, QStringList{"m4a", "mp4"} + formatWords()},
        {SpeechOption::flac, QStringList{"flac"} + formatWords()},
    };
    return table;
}

QString noText()
{
    //: What was wrong with a speech provider's answer, a clause
    return QCoreApplication::translate("OpenRouterTranscriptionRequest", "the answer has no text");
}

} // namespace

OpenRouterTranscriptionRequest::OpenRouterTranscriptionRequest(QString model, SliceFormat format,
                                                               const TranscriptionOptions& options,
                                                               const SpeechAbilities& abilities)
    : model(std::move(model))
    , format(format)
{
    // No value here means it isn't known what the model can do. That differs from none, so times
    // and speakers are still asked for and a refusal can settle the matter.
    const std::optional<Timestamps> timestamps = abilities.timestamps;
    keepsTimes = options.wordTimestamps && timestamps != Timestamps::none;
    // Speakers come only with the detailed answer, which a model without times doesn't give.
    diarize = options.diarization && abilities.speakers != false && timestamps != Timestamps::none;
    // The detailed answer is needed for either wish. With speakers alone, verbose is true while
    // keepsTimes stays false, and read then drops the times the answer carries.
    verbose = keepsTimes || diarize;
    // A model known to time only segments keeps times but isn't asked for words; an unknown one is
    // asked for both.
    wordTimestamps = keepsTimes && (!timestamps || *timestamps == Timestamps::word);
    // Where a model can't take a language together with timestamps, the times win and the language
    // is left unsent.
    if (abilities.language && !(keepsTimes && !abilities.languageWithTimestamps))
        language = languageOf(options.languageCodes);
    speakersOption = abilities.speakersOption;
    if (abilities.vocabulary != false)
        keyterms = options.vocabulary;
}

// Must list what body sends, since refusedOption can only name an option found here. Times by
// segment alone appear as verboseJSON, not as wordTimestamps.
QList<SpeechOption> OpenRouterTranscriptionRequest::options() const
{
    QList<SpeechOption> used;
    if (diarize)
        used.append(SpeechOption::diarize);
    if (!keyterms.isEmpty())
        used.append(SpeechOption::keyterms);
    if (language)
        used.append(SpeechOption::language);
    if (verbose)
        used.append(SpeechOption::verboseJSON);
    if (wordTimestamps)
        used.append(SpeechOption::wordTimestamps);
    if (format == SliceFormat::aacMono16k)
        used.append(SpeechOption::m4a);
    else if (format == SliceFormat::flacMono16k)
        used.append(SpeechOption::flac);
    return used;
}

QByteArray OpenRouterTranscriptionRequest::body(const QByteArray& audio) const
{
    QJsonObject object{{"model", model},
                       {"input_audio", QJsonObject{{"data", QString()}, {"format", fileExtension(format)}}}};
    if (language)
        object.insert("language", *language);
    if (verbose) {
        object.insert("response_format", "verbose_json");
        // When only speakers are wanted, the detailed format goes out without granularities.
        if (keepsTimes)
            object.insert("timestamp_granularities",
                          wordTimestamps ? QJsonArray{"segment", "word"} : QJsonArray{"segment"});
    }
    if (diarize && speakersOption == SpeechModel::SpeakersOption::diarize)
        object.insert("diarize", true);
    if (diarize && speakersOption == SpeechModel::SpeakersOption::azure)
        object.insert("provider", QJsonObject{{"options", QJsonObject{{"azure", QJsonObject{{"diarization", QJsonObject{{"enabled", true}}}}}}}});
    if (!keyterms.isEmpty())
        object.insert("keyterms", QJsonArray::fromStringList(keyterms));
    // The audio goes into its slot afterwards: Base64 needs no escaping, and a slice's worth
    // of it through the writer costs more than sending it. Only the key itself can appear
    // unescaped as this slot, since quotes inside a written string are escaped.
    const QByteArray written = JSONWriter::write(object);
    // The slot ends just after the opening quote of the empty value, so the audio lands between
    // the two quotes. This relies on the writer putting no space after the colon: otherwise
    // indexOf gives -1 and the body is cut in the wrong place.
    const QByteArray slot = R"("data":")";
    const qsizetype at = written.indexOf(slot + '"') + slot.size();
    const QByteArray encoded = audio.toBase64();
    QByteArray body;
    body.reserve(written.size() + encoded.size());
    body.append(QByteArrayView(written).first(at)).append(encoded).append(QByteArrayView(written).sliced(at));
    return body;
}

SliceTranscription OpenRouterTranscriptionRequest::read(const QByteArray& answer, const QString& provider) const
{
    std::optional<QString> rawText;
    QList<Element> segments;
    QList<Element> words;
    SliceTranscription result;
    try {
        const JSONRecord record = JSONRecord::parse(answer);
        rawText = record.string(QStringLiteral("text"));
        segments = elements(record, QStringLiteral("segments"), QStringLiteral("text"));
        words = elements(record, QStringLiteral("words"), QStringLiteral("word"));
        if (const std::optional<JSONRecord> usage = record.record(QStringLiteral("usage")))
            result.cost = usage->number(QStringLiteral("cost"));
    } catch (const DecodingError& error) {
        //: What was wrong with a speech provider's answer, a clause: %1 = why it couldn't be read
        throw TranscriptionError::invalidResponse(
            provider, QCoreApplication::translate("OpenRouterTranscriptionRequest", "the transcription couldn't be read (%1)")
                          .arg(error.localizedDescription()));
    }
    // Only a missing text is rebuilt from the segments; an empty one stands as the answer. Words
    // alone don't make up for it: without text and segments the answer is rejected.
    if (!rawText) {
        if (segments.isEmpty())
            throw TranscriptionError::invalidResponse(provider, noText());
        QStringList texts;
        for (const Element& segment : segments) {
            if (segment.text)
                texts.append(*segment.text);
        }
        rawText = texts.join(QLatin1Char(' '));
    }
    // The speaker of a leading marker is dropped here, as the whole text may hold several voices.
    result.text = speakerMarkers(*rawText).text;
    if (!verbose)
        return result;

    // Words are preferred to segments because they place speakers and times more finely. Audio
    // events and blank words are skipped, and if nothing is left the segments are used instead.
    for (const Element& word : words) {
        if (word.type == QLatin1String("audio_event") || !word.text)
            continue;
        const QString text = trimmed(*word.text);
        if (text.isEmpty())
            continue;
        result.words.append({text, diarize ? (word.speaker ? word.speaker : word.speakerLabel) : std::nullopt,
                             keepsTimes ? word.start : std::nullopt, keepsTimes ? word.end : std::nullopt});
    }
    if (!result.words.isEmpty())
        return result;
    for (const Element& segment : segments) {
        // A segment "<|speaker:1|> Hi" gives the text "Hi" and the speaker "spk_1", but the
        // marker's speaker counts only when the segment has neither a speaker nor a label of its
        // own.
        const Markers marked = speakerMarkers(segment.text.value_or(QString()));
        if (marked.text.isEmpty())
            continue;
        std::optional<QString> speaker;
        if (diarize)
            speaker = segment.speaker ? segment.speaker : segment.speakerLabel ? segment.speakerLabel : marked.speaker;
        result.segments.append({marked.text, speaker, keepsTimes ? segment.start : std::nullopt,
                                keepsTimes ? segment.end : std::nullopt});
    }
    return result;
}

std::optional<SpeechOption> OpenRouterTranscriptionRequest::refusedOption(const QString& message) const
{
    const QString lowered = message.toLower();
    const QList<SpeechOption> sent = options();
    // The first option in table order wins, not the first word in the message. "Speaker timestamps
    // are not supported" names diarize if that was sent, and otherwise wordTimestamps.
    for (const auto& [option, words] : refusalWords()) {
        if (!sent.contains(option))
            continue;
        for (const QString& word : words) {
            if (lowered.contains(word))
                return option;
        }
    }
    return std::nullopt;
}

std::optional<QString> OpenRouterTranscriptionRequest::languageOf(const QStringList& codes)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    QSet<QString> languages;
    // Regions are cut off, so "en-US" and "en_GB" agree on "en", while "en" and "de" give none. An
    // empty code counts as a language of its own and so breaks the agreement.
    for (const QString& code : codes)
        languages.insert(code.split(separators, Qt::SkipEmptyParts).value(0).toLower());
    if (languages.size() != 1)
        return std::nullopt;
    const QString only = *languages.cbegin();
    // The size is checked first, which keeps both index accesses in range. Three-letter codes such
    // as "deu" give no language.
    if (only.size() != 2 || !isASCIILetter(only[0]) || !isASCIILetter(only[1]))
        return std::nullopt;
    return only;
}

OpenRouterTranscriptionRequest::Markers OpenRouterTranscriptionRequest::speakerMarkers(const QString& text)
{
    // With Unicode properties on, the digits and spaces of other scripts match too.
    static const QRegularExpression marker(QStringLiteral("<\\|speaker:\\s*(\\d+)\\|>"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    if (!marker.isValid())
        return {std::nullopt, text};
    Markers result;
    QString replaced;
    qsizetype from = 0;
    QRegularExpressionMatchIterator matches = marker.globalMatch(text);
    for (bool first = true; matches.hasNext(); first = false) {
        const QRegularExpressionMatch match = matches.next();
        // Only a marker with nothing but blanks before it names the speaker of the text.
        // "<|speaker:0|> Hi <|speaker:1|> Yes" gives "spk_0" and the text "Hi", a line break, then
        // "Yes", with the spaces around the break kept.
        if (first && Trimming::isBlank(QStringView(text).first(match.capturedStart())))
            result.speaker = QStringLiteral("spk_") + match.captured(1);
        replaced += QStringView(text).mid(from, match.capturedStart() - from);
        replaced += QLatin1Char('\n');
        from = match.capturedEnd();
    }
    // Adds what follows the last marker, or the whole text when there was none.
    replaced += QStringView(text).mid(from);
    result.text = trimmed(replaced);
    return result;
}

} // namespace pm
