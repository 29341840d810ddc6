/*
 * Builds speech requests for OpenRouter from made-up model entries and options, and compares the
 * JSON body, the limits and the option refused with values written out here. The path is the same
 * in most checks: an entry and a set of refused options become SpeechAbilities, the abilities pick
 * the audio format and shape an OpenRouterTranscriptionRequest, and its body is read back as JSON.
 * The request also serves the other way, turning an error's message into the option to drop. The
 * sections share no values and can run in any order; the one that stores refusals asks for its own
 * store and removes it at the end.
 */
#include "SelfTests/Transcription/OpenRouterSpeechRequestChecks.h"

#include "Models/ModelChoice.h"
#include "Models/OpenRouterHTTPError.h"
#include "Models/SpeechModel.h"
#include "Models/SpeechModelTable.h"
#include "Transcription/OpenRouterTranscriptionRequest.h"
#include "Transcription/SpeechAbilities.h"
#include "Transcription/SpeechOption.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "Transcription/TranscriptionOptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace pm {

namespace {

using Timestamps = SpeechModel::Timestamps;

const QString kGrok = QStringLiteral("x-ai/grok-stt-1.0");
const QString kTextOnlyModel = QStringLiteral("openai/gpt-4o-transcribe");

// A missing list and a list without a usable format are different cases for the format choice, so
// the argument stays optional. The entry's other fields keep their defaults.
SpeechModel formatsOnly(std::optional<QStringList> formats)
{
    SpeechModel model;
    model.formats = std::move(formats);
    return model;
}

// Speakers are always asked for here. When a body comes out without diarize, the abilities took it
// away, not the options.
TranscriptionOptions requestOptions(Route route, const QString& model, QStringList codes, bool wordTimestamps,
                                    QStringList vocabulary = {})
{
    TranscriptionOptions options;
    options.model = {route, model};
    options.languageCodes = std::move(codes);
    options.diarization = true;
    options.wordTimestamps = wordTimestamps;
    options.vocabulary = std::move(vocabulary);
    return options;
}

// No language codes and no vocabulary, so a body made from these can't hold a language or keyterms
// whatever the model can do. The model named here is Gemini's, while requestFor is given another
// id; the checks that use these options don't look at the model sent.
TranscriptionOptions plain(bool wordTimestamps = true)
{
    return requestOptions(Route::gemini, QStringLiteral("gemini-3.5-transcribe"), {}, wordTimestamps);
}

// The one code gives the checks of the language something to send or leave out: where the body has
// no language, the abilities or the timestamps are the reason.
TranscriptionOptions french(bool wordTimestamps)
{
    return requestOptions(Route::gemini, QStringLiteral("gemini-3.5-transcribe"), {QStringLiteral("fr-FR")}, wordTimestamps);
}

// What is asked depends on the entry and the refusals alone: the id isn't used to work out the
// abilities. The format is taken from those same abilities, so the request can't announce one
// format while its limits were worked out for another.
OpenRouterTranscriptionRequest requestFor(const QString& model, const SpeechModel& entry, const TranscriptionOptions& options,
                                          const QSet<SpeechOption>& refused = {})
{
    const SpeechAbilities abilities = SpeechAbilities::openRouter(entry, refused);
    return OpenRouterTranscriptionRequest(model, abilities.format, options, abilities);
}

// The body as JSON; one that isn't an object reads as an empty one.
QJsonObject bodyOf(const OpenRouterTranscriptionRequest& request, const QByteArray& audio = {})
{
    return QJsonDocument::fromJson(request.body(audio)).object();
}

// Sorted, so that the text can be compared with a list written in alphabetical order, such as
// "input_audio", "model". Comparing all the keys also catches one that shouldn't have been sent,
// which looking up single keys would miss.
QString keysOf(const QJsonObject& body)
{
    QStringList keys = body.keys();
    keys.sort();
    return TranscriptionChecks::quoted(keys);
}

QJsonArray strings(const QStringList& items)
{
    return QJsonArray::fromStringList(items);
}

QString optionText(const std::optional<SpeechOption>& option)
{
    return option ? rawValue(*option) : QStringLiteral("nil");
}

// The values are filled in by position, so the order of the arg calls has to follow the numbers in
// the text. A field added to SpeechLimits needs a place in both, or a mismatch in it won't show in
// this description.
QString limitsText(const SpeechLimits& limits)
{
    return QStringLiteral("{longest annotated %1 s, longest plain %2 s, automatic %3 s, %4 at once, %5, speakers %6, "
                          "word times %7, segment times %8}")
        .arg(limits.longestAnnotatedSlice)
        .arg(limits.longestPlainSlice)
        .arg(limits.automaticSlice)
        .arg(limits.slicesAtOnce)
        .arg(fileExtension(limits.audioFormat))
        .arg(limits.speakers)
        .arg(limits.wordTimestamps)
        .arg(limits.segmentTimestamps);
}

// The raw answer is text even when it holds JSON, so the reader has to parse it a second time.
// Without a provider the key is left out altogether, not set to an empty name. An answer that is
// already an object has to be built by hand, as one of the cases below does.
QJsonObject providerAnswer(const QString& raw, std::optional<QString> provider = {})
{
    QJsonObject metadata{{QStringLiteral("raw"), raw}};
    if (provider)
        metadata.insert(QStringLiteral("provider_name"), *provider);
    return metadata;
}

// Grok with every ability, asked in French with a vocabulary.
OpenRouterTranscriptionRequest everythingRequest()
{
    // Nothing is refused, so speakers, word times, vocabulary and language are all sent, along
    // with M4A audio. The refusal checks depend on that: an option that wasn't sent is never
    // reported as the one refused.
    const SpeechAbilities abilities = SpeechAbilities::openRouter(OpenRouterSpeechChecks::fullSpeechModel(), {});
    const TranscriptionOptions frenchEverything =
        requestOptions(Route::openRouter, kGrok, {QStringLiteral("fr-FR")}, true, {QStringLiteral("Parleyminder"), QStringLiteral("OpenRouter")});
    return OpenRouterTranscriptionRequest(kGrok, abilities.format, frenchEverything, abilities);
}

// Speakers are a definite no here, not unknown: an entry that leaves them unknown can still be
// asked for them.
SpeechModel textOnlyModel()
{
    return OpenRouterSpeechChecks::speechModel(false, Timestamps::none);
}

} // namespace

void OpenRouterSpeechRequestChecks::checkRequests()
{
    checkFullRequest();
    checkRequestsByAbility();
    checkAbilities();
    checkRefusalMessages();
    checkRememberedRefusals();
}

// A model with everything, and the language sent for each set of codes.
void OpenRouterSpeechRequestChecks::checkFullRequest()
{
    const OpenRouterTranscriptionRequest everything = everythingRequest();
    // Three bytes make exactly four base64 characters without padding: 01 02 03 becomes AQID. The
    // length is given so that the array holds these three bytes and no more.
    const QJsonObject full = bodyOf(everything, QByteArray("\x01\x02\x03", 3));
    const QJsonObject audio = full.value(QStringLiteral("input_audio")).toObject();
    check(full.value(QStringLiteral("model")) == kGrok && full.value(QStringLiteral("input_audio")).isObject()
               && audio.value(QStringLiteral("data")) == QStringLiteral("AQID") && audio.value(QStringLiteral("format")) == QStringLiteral("m4a"),
           QStringLiteral("the model, and the audio in base64 with its format"));
    // Word times are asked for together with segment times, so both granularities are expected.
    // Comparing diarize with a JSON true means that a text "true" or a 1 fails the check.
    check(full.value(QStringLiteral("response_format")) == QStringLiteral("verbose_json")
               && full.value(QStringLiteral("timestamp_granularities")) == strings({"segment", "word"})
               && full.value(QStringLiteral("diarize")) == QJsonValue(true)
               && full.value(QStringLiteral("keyterms")) == strings({"Parleyminder", "OpenRouter"})
               && full.value(QStringLiteral("language")) == QStringLiteral("fr"),
           QStringLiteral("a model with everything: verbose_json, word times, diarize, the vocabulary as keyterms, the language"),
           [&] { return keysOf(full); });

    // A language is sent only when the codes agree on one. Regions are dropped first, so en-US and
    // en-GB both give "en", while fr-FR and en-US differ and give nothing. The three-letter "fil"
    // isn't sent either. An empty result stands for leaving the model to detect the language.
    const QList<std::pair<QStringList, std::optional<QString>>> languages{
        {{}, std::nullopt},
        {{"fr-FR"}, QStringLiteral("fr")},
        {{"en-US", "en-GB"}, QStringLiteral("en")},
        {{"fr-FR", "en-US"}, std::nullopt},
        {{"fil-PH"}, std::nullopt},
        {{"de"}, QStringLiteral("de")},
    };
    for (const auto& [codes, expected] : languages) {
        const std::optional<QString> sent = OpenRouterTranscriptionRequest::languageOf(codes);
        check(sent == expected,
               QStringLiteral("languages %1: %2")
                   .arg(TranscriptionChecks::quoted(codes), expected ? QStringLiteral("\u201C%1\u201D").arg(*expected) : QStringLiteral("detected by the model")),
               [&] { return sent.value_or(QStringLiteral("nil")); });
    }
}

// What is left out of a request, or sent another way, for what a model can't do or refused.
void OpenRouterSpeechRequestChecks::checkRequestsByAbility()
{
    const SpeechModel textOnly = textOnlyModel();
    // The options ask for speakers and word times, yet exactly two keys may remain. Even
    // response_format has to go, since this model offers nothing that would need verbose_json.
    const QJsonObject textBody = bodyOf(requestFor(kTextOnlyModel, textOnly, plain()));
    check(keysOf(textBody) == TranscriptionChecks::quoted({"input_audio", "model"}),
           QStringLiteral("a text-only model: nothing but the audio, even with speakers and times on"), [&] { return keysOf(textBody); });
    // The limits have to agree with the body. If they announced speakers or times here, the rest
    // of the service would count on data that was never requested.
    const SpeechLimits textLimits = SpeechAbilities::openRouter(textOnly, {}).limits();
    check(!textLimits.speakers && !textLimits.wordTimestamps && !textLimits.segmentTimestamps,
           QStringLiteral("and the service asks it for neither"));

    // Two different kinds of answer meet in this entry. The timestamps are known to stop at
    // segments, so the word times in the options are lowered to segment times. The speakers are
    // unknown, and unknown counts as worth asking, so diarize is sent.
    const SpeechModel passages = speechModel(std::nullopt, Timestamps::segment);
    const QJsonObject passagesBody = bodyOf(requestFor(QStringLiteral("nvidia/parakeet-tdt-0.6b-v3"), passages, plain()));
    const SpeechLimits passagesLimits = SpeechAbilities::openRouter(passages, {}).limits();
    check(passagesBody.value(QStringLiteral("timestamp_granularities")) == strings({"segment"})
               && passagesBody.value(QStringLiteral("diarize")) == QJsonValue(true) && passagesLimits.segmentTimestamps
               && !passagesLimits.wordTimestamps,
           QStringLiteral("a model timing passages: segment times only, speakers asked for since it isn't known whether it has them"));

    // Unknown speakers would normally be asked for, as for the model above. Here the missing
    // timestamps decide: without them verbose_json isn't sent, and diarize can't go without it.
    SpeechModel noTimes = speechModel(std::nullopt, Timestamps::none, true, QStringList{"wav"});
    noTimes.longestClip = 600;
    const SpeechAbilities noTimesAbilities = SpeechAbilities::openRouter(noTimes, {});
    const QJsonObject noTimesBody = bodyOf(requestFor(QStringLiteral("meta/muse-voice-transcribe-1.0"), noTimes, plain()));
    // Comparing an optional with false is stricter than negating it: an empty one isn't equal to
    // false. The speakers must therefore have been settled as a no, not merely left unknown.
    check(noTimesAbilities.speakers == false && !noTimesAbilities.limits().speakers
               && !noTimesBody.contains(QStringLiteral("diarize")) && !noTimesBody.contains(QStringLiteral("response_format")),
           QStringLiteral("a model without timestamps, whose speakers aren't known: no speakers, since diarize needs verbose_json"),
           [&] { return keysOf(noTimesBody); });

    // The entry has a language and timestamps but can't take both in one request. The same French
    // options are sent twice, with and without word times, to see which one gives way: the
    // timestamps stay and the language is dropped, and it comes back as soon as no times are
    // wanted.
    SpeechModel oneLanguage = speechModel(true, Timestamps::word, true);
    oneLanguage.languageWithTimestamps = false;
    const QString voxtral = QStringLiteral("mistralai/voxtral-mini-transcribe");
    const QJsonObject timed = bodyOf(requestFor(voxtral, oneLanguage, french(true)));
    const QJsonObject untimed = bodyOf(requestFor(voxtral, oneLanguage, french(false)));
    check(!timed.contains(QStringLiteral("language")) && timed.value(QStringLiteral("timestamp_granularities")) == strings({"segment", "word"})
               && untimed.value(QStringLiteral("language")) == QStringLiteral("fr")
               && !untimed.contains(QStringLiteral("timestamp_granularities")),
           QStringLiteral("Voxtral with one language: not told it along with timestamps, told it without them"),
           [&] { return keysOf(timed) + QStringLiteral(" / ") + keysOf(untimed); });

    // The entry itself supports the language, so its absence can only come from the refusal. Word
    // times are off, which rules out a conflict with timestamps as the cause.
    const SpeechAbilities refusedLanguage = SpeechAbilities::openRouter(fullSpeechModel(), {SpeechOption::language});
    const QJsonObject unlanguaged = bodyOf(requestFor(kGrok, fullSpeechModel(), french(false), {SpeechOption::language}));
    check(!refusedLanguage.language && !unlanguaged.contains(QStringLiteral("language")),
           QStringLiteral("a model that refused the language: left to recognize it"));

    // The way of asking for speakers is a field of the entry. With this one the request goes under
    // provider, options, azure, diarization, enabled, and the usual diarize key must not be sent
    // beside it.
    SpeechModel azure = speechModel(true, Timestamps::word);
    azure.speakersOption = SpeechModel::SpeakersOption::azure;
    const QJsonObject azureBody = bodyOf(requestFor(QStringLiteral("microsoft/mai-transcribe-2"), azure, plain()));
    // A missing level reads as an empty object and the last lookup as an undefined value.
    // Whichever level is absent, the result differs from true and the check fails without a test
    // at each step.
    const QJsonValue azureDiarization = azureBody.value(QStringLiteral("provider"))
                                            .toObject()
                                            .value(QStringLiteral("options"))
                                            .toObject()
                                            .value(QStringLiteral("azure"))
                                            .toObject()
                                            .value(QStringLiteral("diarization"))
                                            .toObject()
                                            .value(QStringLiteral("enabled"));
    check(azureDiarization == QJsonValue(true) && !azureBody.contains(QStringLiteral("diarize"))
               && azureBody.value(QStringLiteral("response_format")) == QStringLiteral("verbose_json"),
           QStringLiteral("MAI-Transcribe 2: speakers through Azure's option, with verbose_json"), [&] { return keysOf(azureBody); });

    // verbose_json has to be requested for the speakers, and its answer brings times nobody asked
    // for. keepsTimes is what tells the reader of the answer to drop them, so it must be false
    // although the response format is the same as with timestamps.
    const OpenRouterTranscriptionRequest speakersOnly(kGrok, SliceFormat::aacMono16k, plain(false),
                                                      SpeechAbilities::openRouter(fullSpeechModel(), {}));
    const QJsonObject speakersBody = bodyOf(speakersOnly);
    check(speakersBody.value(QStringLiteral("diarize")) == QJsonValue(true)
               && speakersBody.value(QStringLiteral("response_format")) == QStringLiteral("verbose_json")
               && !speakersBody.contains(QStringLiteral("timestamp_granularities")) && !speakersOnly.keepsTimes,
           QStringLiteral("speakers without timestamps: diarize (which needs verbose_json), no granularities, and the times it brings dropped"));
}

// The abilities of a model missing from the table, the audio format chosen, and what refusals take away.
void OpenRouterSpeechRequestChecks::checkAbilities()
{
    // With no entry the speakers, timestamps and vocabulary stay empty, meaning unknown, while the
    // limits have to be plain yes or no. Unknown becomes yes for speakers and word times; segment
    // times stay false because word times are expected in their place.
    const SpeechAbilities unknown = SpeechAbilities::openRouter(std::nullopt, {});
    // The values go by position, in the order limitsText shows them. Both longest slices are 562.5
    // s, the time in which 16-bit mono audio at 16 kHz fills 18 MB, and this holds although the
    // format is FLAC.
    const SpeechLimits expectedUnknown{562.5, 562.5, 300, 3, SliceFormat::flacMono16k, true, true, false};
    check(!unknown.speakers && !unknown.timestamps && !unknown.vocabulary && unknown.format == SliceFormat::flacMono16k
               && unknown.limits() == expectedUnknown,
           QStringLiteral("a model missing from the table is asked for everything: parts of 5 min, three at once, in FLAC since nothing says it takes M4A"),
           [&] { return limitsText(unknown.limits()); });

    struct FormatCase {
        QString what;
        std::optional<QStringList> formats;
        QSet<SpeechOption> refused;
        SliceFormat expected;
    };
    // M4A is chosen only when the entry lists it, then FLAC, then WAV. A refusal moves the choice
    // one step on: with no list FLAC comes first, so refusing it gives WAV and doesn't go back to
    // M4A. When nothing usable is left in the list the choice is FLAC, even though the list
    // doesn't name it, because a request has to have some format.
    const QList<FormatCase> formatCases{
        {QStringLiteral("no formats listed: FLAC"), std::nullopt, {}, SliceFormat::flacMono16k},
        {QStringLiteral("no formats listed, FLAC refused: WAV, not M4A"), std::nullopt, {SpeechOption::flac}, SliceFormat::wavMono16k},
        {QStringLiteral("M4A listed: M4A"), QStringList{"m4a", "flac"}, {}, SliceFormat::aacMono16k},
        {QStringLiteral("M4A alone listed, and refused: FLAC"), QStringList{"m4a"}, {SpeechOption::m4a}, SliceFormat::flacMono16k},
        {QStringLiteral("FLAC, WAV and MP3 listed: FLAC"), QStringList{"flac", "wav", "mp3"}, {}, SliceFormat::flacMono16k},
        {QStringLiteral("MP3 and WAV listed: WAV"), QStringList{"mp3", "wav"}, {}, SliceFormat::wavMono16k},
        {QStringLiteral("none of the three listed: FLAC"), QStringList{"ogg"}, {}, SliceFormat::flacMono16k},
    };
    for (const FormatCase& each : formatCases) {
        const SliceFormat chosen = SpeechAbilities::openRouter(formatsOnly(each.formats), each.refused).format;
        check(chosen == each.expected, each.what, [chosen] { return fileExtension(chosen); });
    }

    // The model's longest clip is below both other bounds, so it decides twice: the automatic part
    // falls from 300 s to 120, and the longest part from 562.5 s to 120.
    SpeechModel wavTwoMinutes = speechModel(std::nullopt, Timestamps::word, true, QStringList{"wav"});
    wavTwoMinutes.longestClip = 120;
    const SpeechAbilities twoMinutes = SpeechAbilities::openRouter(wavTwoMinutes, {});
    check(twoMinutes.format == SliceFormat::wavMono16k && twoMinutes.automaticSlice == 120 && twoMinutes.longestSlice == 120,
           QStringLiteral("a model taking only WAV, up to 2 minutes: WAV parts of 2 minutes"));
    // No longest clip is set, so the size alone limits the part. At 16,000 samples of 2 bytes a
    // second, WAV takes 32,000 bytes a second, and 18,000,000 / 32,000 is 562.5 s. Base64 adds a
    // third, which turns the 18 MB into 24. The automatic part stays at 300 s, well below.
    const SpeechAbilities wavOnly = SpeechAbilities::openRouter(formatsOnly(QStringList{"wav"}), {});
    check(wavOnly.automaticSlice == 300 && wavOnly.longestSlice == 562.5,
           QStringLiteral("WAV fills 18 MB (24 MB in base64) in 9.4 minutes: no longer part, even by hand"),
           [&] { return QString::number(wavOnly.longestSlice); });

    struct RefusedCase {
        QString what;
        QSet<SpeechOption> refused;
        std::function<bool(const SpeechAbilities&)> holds;
    };
    // Refusals differ in how much they take away. Losing diarize leaves the word times alone, but
    // losing verbose_json takes speakers and times together, as both arrive in that format. Word
    // times fall back to segment times instead of none, and a refused audio format passes to the
    // next one.
    const QList<RefusedCase> refusedCases{
        {QStringLiteral("diarize refused: no speakers"), {SpeechOption::diarize},
         [](const SpeechAbilities& a) { return a.speakers == false && a.timestamps == Timestamps::word; }},
        {QStringLiteral("verbose_json refused: text only"), {SpeechOption::verboseJSON},
         [](const SpeechAbilities& a) { return a.speakers == false && a.timestamps == Timestamps::none; }},
        {QStringLiteral("word times refused: segment times"), {SpeechOption::wordTimestamps},
         [](const SpeechAbilities& a) { return a.timestamps == Timestamps::segment; }},
        {QStringLiteral("keyterms refused: no vocabulary"), {SpeechOption::keyterms},
         [](const SpeechAbilities& a) { return a.vocabulary == false; }},
        {QStringLiteral("M4A refused: FLAC"), {SpeechOption::m4a},
         [](const SpeechAbilities& a) { return a.format == SliceFormat::flacMono16k; }},
        {QStringLiteral("M4A and FLAC refused: WAV"), {SpeechOption::m4a, SpeechOption::flac},
         [](const SpeechAbilities& a) { return a.format == SliceFormat::wavMono16k; }},
    };
    // The abilities are worked out afresh from the full entry in each round, so one case's
    // refusals don't carry over into the next.
    for (const RefusedCase& each : refusedCases)
        check(each.holds(SpeechAbilities::openRouter(fullSpeechModel(), each.refused)), each.what);
}

// The option a 400's message refuses, and a provider's own words in OpenRouter's errors.
void OpenRouterSpeechRequestChecks::checkRefusalMessages()
{
    const OpenRouterTranscriptionRequest everything = everythingRequest();
    // Wording varies between providers, so the messages name an option by its field, by what it
    // does or only by its subject, such as "locale". A complaint about the audio itself counts
    // against the format sent, here M4A. A message naming both timestamps and language gives up
    // the language and so keeps the times. The last two name nothing that could be dropped, and
    // sending again without an option wouldn't help.
    const QList<std::pair<QString, std::optional<SpeechOption>>> refusals{
        {QStringLiteral("Speaker diarization is not supported for this model"), SpeechOption::diarize},
        {QStringLiteral("keyterms are not supported by the selected model"), SpeechOption::keyterms},
        {QStringLiteral("response_format verbose_json is not supported by this provider"), SpeechOption::verboseJSON},
        {QStringLiteral("Word-level timestamps are not available"), SpeechOption::wordTimestamps},
        {QStringLiteral("Unsupported audio format: m4a"), SpeechOption::m4a},
        {QStringLiteral("Provider could not process the audio input (unsupported or malformed audio)"), SpeechOption::m4a},
        {QStringLiteral("The selected model does not support response_format \"verbose_json\". Use \"json\" instead."),
         SpeechOption::verboseJSON},
        {QStringLiteral("The selected model does not support keyterms. Remove the field or choose a model whose provider supports it."),
         SpeechOption::keyterms},
        {QStringLiteral("timestamp_granularities can't be combined with language"), SpeechOption::language},
        {QStringLiteral("The locale 'fr' isn't supported"), SpeechOption::language},
        {QStringLiteral("Invalid model"), std::nullopt},
        {QStringLiteral("Provider returned 400"), std::nullopt},
    };
    for (const auto& [message, expected] : refusals) {
        const std::optional<SpeechOption> found = everything.refusedOption(message);
        check(found == expected,
               QStringLiteral("a 400 saying \u201C%1\u201D: %2").arg(message, expected ? rawValue(*expected) : QStringLiteral("no option to drop")),
               [found] { return optionText(found); });
    }

    // The useful sentence is in the inner error; the outer one only says that the request is
    // invalid, which names no option. Both have to reach the final message, or the format would
    // not be recognized as the thing refused.
    const QString azureRaw = QStringLiteral(
        R"({"code":"InvalidRequest","message":"The request is invalid.","innerError":{"code":"InvalidAudio","message":"The audio format is not supported."}})");
    const OpenRouterHTTPError azureError(400,
                                         QJsonObject{{QStringLiteral("code"), 400},
                                                     {QStringLiteral("message"), QStringLiteral("Provider returned 400")},
                                                     {QStringLiteral("metadata"), providerAnswer(azureRaw, QStringLiteral("Azure"))}},
                                         std::nullopt);
    check(azureError.message() == QStringLiteral("Provider returned 400 (Azure: The request is invalid. The audio format is not supported.)")
               && everything.refusedOption(azureError.message()) == SpeechOption::m4a,
           QStringLiteral("a provider's 400: its own words follow OpenRouter's, and name the option refused"),
           [&] { return azureError.message(); });

    // The cases cover the shapes a raw answer can take: JSON held in a text, an object whose error
    // is plain text, JSON without a message, which is shown as it stands, and text with a line
    // break, which is put on one line. A page of HTML or a missing raw answer gives nothing, even
    // when the provider's name is known.
    const QList<std::pair<QJsonObject, std::optional<QString>>> metadata{
        {providerAnswer(QStringLiteral(R"({"error":{"message":"Invalid file format."}})"), QStringLiteral("OpenAI")),
         QStringLiteral("OpenAI: Invalid file format.")},
        {QJsonObject{{QStringLiteral("raw"), QJsonObject{{QStringLiteral("error"), QStringLiteral("locale fr isn't supported")}}}},
         QStringLiteral("locale fr isn't supported")},
        {providerAnswer(QStringLiteral(R"({"status":"rejected"})")), QStringLiteral(R"({"status":"rejected"})")},
        {providerAnswer(QStringLiteral("Bad\nRequest")), QStringLiteral("Bad Request")},
        {providerAnswer(QStringLiteral("<html><body>400</body></html>"), QStringLiteral("Azure")), std::nullopt},
        {QJsonObject{{QStringLiteral("provider_name"), QStringLiteral("Azure")}}, std::nullopt},
    };
    for (const auto& [object, expected] : metadata) {
        const std::optional<QString> shown = OpenRouterHTTPError::providerMessage(object);
        check(shown == expected,
               QStringLiteral("a provider's answer in an error's metadata: ") + expected.value_or(QStringLiteral("none to show")),
               [&] { return shown.value_or(QStringLiteral("nil")); });
    }
    // The metadata has a provider's name but no raw answer, so there are no words of the provider
    // to add. The reasons go in the brackets instead, and the name isn't shown.
    const QJsonObject flagged{{QStringLiteral("message"), QStringLiteral("Input was flagged")},
                              {QStringLiteral("metadata"),
                               QJsonObject{{QStringLiteral("reasons"), strings({"harassment"})},
                                           {QStringLiteral("provider_name"), QStringLiteral("OpenAI")}}}};
    check(OpenRouterHTTPError::messageOf(flagged) == QStringLiteral("Input was flagged (harassment)"),
           QStringLiteral("without one, the message and its reasons, as before"));

    // Neither speakers nor a language are in this request: the model can't do the first, and the
    // options hold no codes. The messages are as clear as those above, but dropping an option that
    // wasn't sent would leave the request unchanged.
    const OpenRouterTranscriptionRequest bare(kTextOnlyModel, SliceFormat::aacMono16k, plain(),
                                              SpeechAbilities::openRouter(textOnlyModel(), {}));
    check(!bare.refusedOption(QStringLiteral("Speaker diarization is not supported"))
               && !bare.refusedOption(QStringLiteral("This language is not supported")),
           QStringLiteral("an option that wasn't sent isn't the one refused"));
}

// Refusals remembered per model and forgotten on request, and Gemini's own route beside them.
void OpenRouterSpeechRequestChecks::checkRememberedRefusals()
{
    const std::shared_ptr<IsolatedRefusals> isolated = isolatedRefusals();
    // A reference into the object held by isolated, which has to outlive the uses of store below.
    SpeechOptionRefusals& store = isolated->store();
    const QString acme = QStringLiteral("acme/model");
    const QString other = QStringLiteral("acme/other");
    // The result tells whether the refusal was new: true for the first call, false for the
    // repeated one.
    const bool first = store.remember(SpeechOption::diarize, acme);
    const bool second = store.remember(SpeechOption::diarize, acme);
    // The vocabulary is refused by both models, so that forgetting one of them shows whether the
    // other keeps its own.
    store.remember(SpeechOption::keyterms, acme);
    store.remember(SpeechOption::keyterms, other);
    // A QSet has no fixed order, so the names can match this sentence reliably only if they are
    // put in an order of their own.
    check(first && !second && SpeechOptions::names(store.options(acme)) == QStringLiteral("speakers and the vocabulary"),
           QStringLiteral("a refusal is new once, and named in Settings"));
    store.forget(acme);
    check(store.options(acme).isEmpty() && store.options(other) == QSet<SpeechOption>{SpeechOption::keyterms},
           QStringLiteral("Ask Again forgets what that model refused, and only that one's"));

    // The table is empty, so what is found for Gemini comes from the route and not from an entry.
    const std::optional<SpeechAbilities> gemini =
        SpeechAbilities::of({Route::gemini, QStringLiteral("gemini-3.5-transcribe")}, SpeechModelTable::empty(), store);
    // The two are compared as a whole, so a field that isn't set here has to have its default in
    // the result too. Parts may last 1800 s by hand and 240 s when chosen automatically, and they
    // go one at a time. A missing result isn't equal to this value and fails the check.
    SpeechAbilities geminiExpected;
    geminiExpected.speakers = true;
    geminiExpected.timestamps = Timestamps::word;
    geminiExpected.vocabulary = false;
    geminiExpected.severalLanguages = true;
    geminiExpected.language = true;
    geminiExpected.languageWithTimestamps = true;
    geminiExpected.speakersOption = SpeechModel::SpeakersOption::diarize;
    geminiExpected.longestSlice = 1800;
    geminiExpected.automaticSlice = 240;
    geminiExpected.slicesAtOnce = 1;
    geminiExpected.format = SliceFormat::aacMono16k;
    check(gemini == geminiExpected
               && !SpeechAbilities::of({Route::claudeCode, QStringLiteral("sonnet")}, SpeechModelTable::empty(), store),
           QStringLiteral("Gemini's own route: several languages, no vocabulary; Claude Code doesn't transcribe"));
    // Comes last because store belongs to it and is still read by the check above.
    isolated->remove();
}

} // namespace pm
