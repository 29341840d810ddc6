/*
 * Pins down how a transcription request is turned into a JSON body and how the service's answer is
 * read back, using literal byte arrays as answers. The model's abilities, the caller's options and
 * the audio format together decide which fields go into the body. The flags kept on the request
 * then decide which parts of an answer survive: text, words or segments, speakers and times. The
 * same record of what was asked lets a refusal message be traced back to one option. Small helpers
 * build the inputs, and table-driven cases compare whole results, so an unexpected extra fails as
 * much as something missing.
 */
#include "Transcription/OpenRouterTranscriptionRequest.h"

#include "Support/FailureOf.h"
#include "Support/QtPrinters.h"
#include "Transcription/TranscriptionError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pm;

namespace {

using Timestamps = SpeechModel::Timestamps;
using SpeakersOption = SpeechModel::SpeakersOption;

// The length is given because the data starts with a zero byte: without it QByteArray would stop
// there and hold nothing. The literal is split after \xff because the "a" of "audio" is a hex
// digit and would be read as part of the escape. Four bytes plus five letters make 9.
const QByteArray kAudio("\x00\x01\xfe\xff" "audio", 9);

// Serves as the baseline that tests copy and then weaken in one or two fields, so a difference in
// the result points at that ability. speakersOption keeps its default, which the body cases expect
// to come out as a plain "diarize" field.
SpeechAbilities everythingKnown()
{
    SpeechAbilities abilities;
    abilities.speakers = true;
    abilities.timestamps = Timestamps::word;
    abilities.vocabulary = true;
    abilities.language = true;
    abilities.languageWithTimestamps = true;
    return abilities;
}

// The default codes differ as strings but agree on "fr", so a test that leaves them out also
// expects a language to be sent. Pass {} for the codes or the vocabulary to ask for none.
TranscriptionOptions asking(bool diarization, bool wordTimestamps, QStringList codes = {"fr-FR", "fr"},
                            QStringList vocabulary = {"Parleyminder", "Northwick"})
{
    TranscriptionOptions options;
    options.diarization = diarization;
    options.wordTimestamps = wordTimestamps;
    options.languageCodes = std::move(codes);
    options.vocabulary = std::move(vocabulary);
    return options;
}

// Parsing first makes the comparison independent of key order and spacing. A body that isn't valid
// JSON becomes an empty object, which can't match an expected one because each of those names a
// model.
QJsonObject bodyOf(const OpenRouterTranscriptionRequest& request)
{
    return QJsonDocument::fromJson(request.body(kAudio)).object();
}

QJsonObject audioObject(const QString& format)
{
    return {{"data", QString::fromLatin1(kAudio.toBase64())}, {"format", format}};
}

// Sets the flags by hand after construction, so reading can be tested in combinations without
// finding abilities and options that lead to them. keepsTimes also drives wordTimestamps here, so
// the two can't differ in a request made by this helper.
OpenRouterTranscriptionRequest request(bool verbose, bool diarize, bool keepsTimes)
{
    OpenRouterTranscriptionRequest made("whisper", SliceFormat::flacMono16k, asking(false, false, {}, {}),
                                        everythingKnown());
    made.verbose = verbose;
    made.diarize = diarize;
    made.keepsTimes = keepsTimes;
    made.wordTimestamps = keepsTimes;
    return made;
}

} // namespace

TEST(OpenRouterTranscriptionRequest, BodiesAskForWhatTheModelCanGive)
{
    SpeechAbilities azure = everythingKnown();
    // Moves the wish for speakers from the top-level "diarize" field into the nested provider
    // options; the rest of the body stays the same.
    azure.speakersOption = SpeakersOption::azure;
    SpeechAbilities passagesOnly = everythingKnown();
    passagesOnly.timestamps = Timestamps::segment;
    // An empty optional means it isn't known whether the model tells speakers apart, which is
    // different from false. With segment times available the request still asks for "diarize".
    passagesOnly.speakers = std::nullopt;
    SpeechAbilities noLanguageWithTimes = everythingKnown();
    // Language and timestamps exclude each other for this model. With word times on, the language
    // is left out and the timestamps stay; with them off, the language "fr" is sent and there is
    // no response_format.
    noLanguageWithTimes.languageWithTimestamps = false;
    SpeechAbilities untimed = everythingKnown();
    // Without timestamps there is no verbose_json, and the cases expect "diarize" to be missing
    // too, even where speakers are known to work and were asked for.
    untimed.timestamps = Timestamps::none;
    SpeechAbilities untimedUnknownSpeakers = untimed;
    untimedUnknownSpeakers.speakers = std::nullopt;
    SpeechAbilities noVocabulary = everythingKnown();
    noVocabulary.vocabulary = false;

    const QJsonArray terms{"Parleyminder", "Northwick"};
    // Word times are requested along with segment times, not instead of them. A model limited to
    // segments gets only "segment", even when the caller asked for words.
    const QJsonArray both{"segment", "word"};
    struct Case {
        const char* what;
        SpeechAbilities abilities;
        TranscriptionOptions options;
        SliceFormat format;
        QJsonObject expected;
    };
    // Diarization alone is enough to need verbose_json: "speakers without times" expects that
    // format but no timestamp_granularities. In the last case the vocabulary is dropped because
    // the model can't take it, and the language because "fr" and "en" disagree.
    const QList<Case> cases{
        {"everything known",
         everythingKnown(),
         asking(true, true),
         SliceFormat::aacMono16k,
         {{"diarize", true},
          {"input_audio", audioObject("m4a")},
          {"keyterms", terms},
          {"language", "fr"},
          {"model", "whisper"},
          {"response_format", "verbose_json"},
          {"timestamp_granularities", both}}},
        {"speakers through Azure",
         azure,
         asking(true, true),
         SliceFormat::flacMono16k,
         {{"provider", QJsonObject{{"options", QJsonObject{{"azure", QJsonObject{{"diarization", QJsonObject{{"enabled", true}}}}}}}}},
          {"input_audio", audioObject("flac")},
          {"keyterms", terms},
          {"language", "fr"},
          {"model", "whisper"},
          {"response_format", "verbose_json"},
          {"timestamp_granularities", both}}},
        {"segment times only, speakers not given",
         passagesOnly,
         asking(true, true),
         SliceFormat::wavMono16k,
         {{"diarize", true},
          {"input_audio", audioObject("wav")},
          {"keyterms", terms},
          {"language", "fr"},
          {"model", "whisper"},
          {"response_format", "verbose_json"},
          {"timestamp_granularities", QJsonArray{"segment"}}}},
        {"no language with timestamps, word times on",
         noLanguageWithTimes,
         asking(false, true),
         SliceFormat::flacMono16k,
         {{"input_audio", audioObject("flac")},
          {"keyterms", terms},
          {"model", "whisper"},
          {"response_format", "verbose_json"},
          {"timestamp_granularities", both}}},
        {"no language with timestamps, word times off",
         noLanguageWithTimes,
         asking(false, false),
         SliceFormat::flacMono16k,
         {{"input_audio", audioObject("flac")}, {"keyterms", terms}, {"language", "fr"}, {"model", "whisper"}}},
        {"speakers without times",
         everythingKnown(),
         asking(true, false, {}, {}),
         SliceFormat::flacMono16k,
         {{"diarize", true}, {"input_audio", audioObject("flac")}, {"model", "whisper"}, {"response_format", "verbose_json"}}},
        {"timestamps none",
         untimed,
         asking(true, true),
         SliceFormat::flacMono16k,
         {{"input_audio", audioObject("flac")}, {"keyterms", terms}, {"language", "fr"}, {"model", "whisper"}}},
        {"timestamps none, speakers not given",
         untimedUnknownSpeakers,
         asking(true, false, {}, {}),
         SliceFormat::flacMono16k,
         {{"input_audio", audioObject("flac")}, {"model", "whisper"}}},
        {"no vocabulary, two languages",
         noVocabulary,
         asking(false, false, {"fr", "en"}),
         SliceFormat::flacMono16k,
         {{"input_audio", audioObject("flac")}, {"model", "whisper"}}},
    };
    for (const Case& c : cases) {
        const OpenRouterTranscriptionRequest made("whisper", c.format, c.options, c.abilities);
        EXPECT_EQ(bodyOf(made), c.expected) << c.what;
    }
}

// Compares the raw bytes, which the parsed comparison above can't do: key order, spacing and
// escaping all count here.
TEST(OpenRouterTranscriptionRequest, TheBodyIsWrittenWithSortedKeysAndPlainBase64)
{
    const OpenRouterTranscriptionRequest made("a/b", SliceFormat::flacMono16k, asking(false, false, {}, {}),
                                              everythingKnown());
    // The byte 0xfb repeated encodes to "+/v7" over and over, so both special characters of the
    // standard alphabet appear and must be written unescaped, as must the slash in the model name.
    // 200 bytes leave two over after 66 groups of three, so the padding is covered as well, and
    // the length would show up inserted line breaks.
    EXPECT_EQ(made.body(QByteArray(200, '\xfb')),
              R"({"input_audio":{"data":")" + QByteArray(200, '\xfb').toBase64() + R"(","format":"flac"},"model":"a/b"})");
}

TEST(OpenRouterTranscriptionRequest, OptionsFollowTheFieldsInTheirOrder)
{
    // Everything is asked for and supported, so the list shows the full order, with the audio
    // format last.
    const OpenRouterTranscriptionRequest everything("whisper", SliceFormat::aacMono16k, asking(true, true),
                                                    everythingKnown());
    EXPECT_EQ(everything.options(),
              (QList<SpeechOption>{SpeechOption::diarize, SpeechOption::keyterms, SpeechOption::language,
                                   SpeechOption::verboseJSON, SpeechOption::wordTimestamps, SpeechOption::m4a}));
    // Wav has no entry of its own, so a request that asks for nothing else lists no options.
    const OpenRouterTranscriptionRequest wav("whisper", SliceFormat::wavMono16k, asking(false, false, {}, {}),
                                             everythingKnown());
    EXPECT_EQ(wav.options(), QList<SpeechOption>());
}

// Codes are cut at "-" or "_" and lowered in case, and the first non-empty part must be the same
// two letters in all of them. So "pt-BR" and "pt_PT" give "pt" and "-fr" gives "fr", while "fra"
// is too long and "é1" has the right length but isn't accepted. An empty list gives no language.
TEST(OpenRouterTranscriptionRequest, OneLanguageOnlyWhenTheCodesAgreeOnTwoLetters)
{
    const QList<std::pair<QStringList, std::optional<QString>>> cases{
        {{"fr-FR", "fr"}, "fr"}, {{"fr_CA"}, "fr"},      {{"FR-be"}, "fr"},  {{"fr", "en"}, std::nullopt},
        {{"fra"}, std::nullopt}, {{}, std::nullopt},     {{"-fr"}, "fr"},    {{"é1"}, std::nullopt},
        {{""}, std::nullopt},    {{"pt-BR", "pt_PT"}, "pt"},
    };
    for (const auto& [codes, expected] : cases)
        EXPECT_EQ(OpenRouterTranscriptionRequest::languageOf(codes), expected) << codes.join(',').toStdString();
}

TEST(OpenRouterTranscriptionRequest, SpeakerMarkersBecomeLineBreaks)
{
    struct Case {
        QString text;
        // Set only when the text begins with a marker, leading spaces aside. In "Before
        // <|speaker:3|>after" nobody is known to have said the first word, so the speaker stays
        // empty and the marker just becomes a line break.
        std::optional<QString> speaker;
        QString rest;
    };
    // The number is kept as written, so " 07" becomes "spk_07" and not "spk_7". "\1" and "$1" in
    // the spoken text must come through untouched, which would break if that text were treated as
    // a replacement pattern. A marker without digits is ordinary text.
    const QList<Case> cases{
        {"<|speaker:1|>Hello there.<|speaker:2|>Hi!", "spk_1", "Hello there.\nHi!"},
        {"  <|speaker: 07|> Hi \\1 $1", "spk_07", "Hi \\1 $1"},
        {"Before <|speaker:3|>after", std::nullopt, "Before \nafter"},
        {"  plain text \n", std::nullopt, "plain text"},
        {"<|speaker:x|>not a marker", std::nullopt, "<|speaker:x|>not a marker"},
    };
    for (const Case& c : cases) {
        const OpenRouterTranscriptionRequest::Markers markers = OpenRouterTranscriptionRequest::speakerMarkers(c.text);
        EXPECT_EQ(markers.speaker, c.speaker) << c.text.toStdString();
        EXPECT_EQ(markers.text, c.rest) << c.text.toStdString();
    }
}

TEST(OpenRouterTranscriptionRequest, MarkedSegmentsReadDiarizedGiveTheirSpeakers)
{
    // Neither segment has a speaker field or times: the speakers come from the markers alone and
    // the times stay empty. The space after the second marker is trimmed.
    const QByteArray answer = R"({"text":"<|speaker:1|>Hello there.<|speaker:2|>Hi!",)"
                              R"("segments":[{"text":"<|speaker:1|>Hello there."},{"text":"<|speaker:2|> Hi!"}]})";
    const SliceTranscription read = request(true, true, true).read(answer, "OpenRouter");
    EXPECT_EQ(read.text, "Hello there.\nHi!");
    EXPECT_EQ(read.words, QList<TranscribedWord>());
    EXPECT_EQ(read.segments, (QList<TranscribedSegment>{{"Hello there.", "spk_1", {}, {}}, {"Hi!", "spk_2", {}, {}}}));
}

// When usable words are present they win and the segments are dropped. Number speakers become
// "spk_" plus the number, names stay as they are, and speaker_label and speakerLabel are accepted
// as well.
TEST(OpenRouterTranscriptionRequest, WordsKeepTheirSpeakersAndDropSoundsAndUnreadableEntries)
{
    // Five of the nine word entries must vanish without failing the answer: the audio_event, the
    // blank word, the start that is a string, the speaker 1.5 and the bare 7.
    const QByteArray answer = R"({"text":"Hello there. Hi!","language":"en","usage":{"cost":0.002},)"
                              R"("segments":[{"id":0,"text":"Hello there.","speaker":0,"start":0,"end":1},)"
                              R"({"id":1,"text":"Hi!","speaker":1,"start":1,"end":2}],)"
                              R"("words":[{"word":" Hello ","start":0.1,"end":0.4,"speaker":0},)"
                              R"({"word":"there.","start":0.5,"end":0.9,"speaker":"Anna"},)"
                              R"({"word":"[laughter]","type":"audio_event","start":0.9,"end":1.0},)"
                              R"({"word":"  ","start":1.0,"end":1.1},)"
                              R"({"word":"Hi!","start":"late","speaker":1},)"
                              R"({"word":"Hi!","speaker":1.5},)"
                              "7,"
                              R"({"word":"Hi!","start":1.2,"end":1.5,"speaker_label":"spk_9"},)"
                              R"({"word":"Bye","start":1.6,"end":1.8,"speakerLabel":"spk_8"}]})";
    const SliceTranscription timed = request(true, true, true).read(answer, "OpenRouter");
    EXPECT_EQ(timed.text, "Hello there. Hi!");
    EXPECT_EQ(timed.cost, 0.002);
    EXPECT_EQ(timed.segments, QList<TranscribedSegment>());
    EXPECT_EQ(timed.words, (QList<TranscribedWord>{{"Hello", "spk_0", 0.1, 0.4},
                                                   {"there.", "Anna", 0.5, 0.9},
                                                   {"Hi!", "spk_9", 1.2, 1.5},
                                                   {"Bye", "spk_8", 1.6, 1.8}}));

    // Without times the words are still kept for their speakers. The entry with the unreadable
    // start stays out even though its time wouldn't have been used.
    const SliceTranscription untimed = request(true, true, false).read(answer, "OpenRouter");
    EXPECT_EQ(untimed.words, (QList<TranscribedWord>{{"Hello", "spk_0", {}, {}},
                                                     {"there.", "Anna", {}, {}},
                                                     {"Hi!", "spk_9", {}, {}},
                                                     {"Bye", "spk_8", {}, {}}}));
    const SliceTranscription undiarized = request(true, false, true).read(answer, "OpenRouter");
    EXPECT_EQ(undiarized.words.first(), (TranscribedWord{"Hello", {}, 0.1, 0.4}));

    // A request that wasn't verbose takes just the text and the cost, even if the answer carries
    // words and segments.
    const SliceTranscription textOnly = request(false, false, false).read(answer, "OpenRouter");
    EXPECT_EQ(textOnly, (SliceTranscription{"Hello there. Hi!", {}, {}, 0.002, false}));
}

TEST(OpenRouterTranscriptionRequest, SegmentsWithoutWordsKeepSpeakersAndTimes)
{
    // An empty words array falls back to the segments. With no top-level text, the segment texts
    // are joined untrimmed with one space each and the result is trimmed at the ends: the blank
    // segment's three spaces plus two joining ones give the five in the expected text. That
    // segment still gets no entry of its own.
    const QByteArray answer = R"({"segments":[{"text":" First.","speaker":0,"start":0.5,"end":2},)"
                              R"({"text":"   "},{"text":"Second.","speaker_label":"spk_4","start":2,"end":3}],"words":[]})";
    const SliceTranscription read = request(true, true, true).read(answer, "OpenRouter");
    EXPECT_EQ(read.text, "First.     Second.");
    EXPECT_EQ(read.segments,
              (QList<TranscribedSegment>{{"First.", "spk_0", 0.5, 2.0}, {"Second.", "spk_4", 2.0, 3.0}}));
}

TEST(OpenRouterTranscriptionRequest, AnswersWithoutTextOrUnreadableFailAsUnexpected)
{
    // A wrong type for the text, the cost or the words list fails the whole answer, unlike a bad
    // entry inside the list, which is skipped. The last four expectations stop at the opening
    // bracket, so the detail after it isn't pinned.
    const QList<std::pair<QByteArray, QString>> cases{
        {"{}", "Unexpected answer from OpenRouter: the answer has no text"},
        {R"({"segments":[]})", "Unexpected answer from OpenRouter: the answer has no text"},
        {"<html>", "Unexpected answer from OpenRouter: the transcription couldn't be read ("},
        {R"({"text":7})", "Unexpected answer from OpenRouter: the transcription couldn't be read ("},
        {R"({"text":"a","usage":{"cost":"free"}})", "Unexpected answer from OpenRouter: the transcription couldn't be read ("},
        {R"({"text":"a","words":{}})", "Unexpected answer from OpenRouter: the transcription couldn't be read ("},
    };
    for (const auto& [answer, expected] : cases) {
        const std::optional<QString> failure =
            test::failureOf([&] { request(true, true, true).read(answer, "OpenRouter"); });
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(failure) << answer.toStdString();
        EXPECT_TRUE(failure->startsWith(expected)) << failure->toStdString();
    }
    // A null usage is accepted and leaves the cost unset, while a cost of the wrong type is an
    // error above.
    EXPECT_EQ(request(false, false, false).read(R"({"text":"","usage":null})", "OpenRouter"), SliceTranscription());
}

TEST(OpenRouterTranscriptionRequest, ARefusalNamesOnlyAnOptionThatWasSent)
{
    // Names no format, so the option has to come from what the request sent: m4a or flac. For wav
    // there is no option to blame and the result is empty.
    const QString azureFormat =
        "Provider returned 400 (Azure: The request is invalid. The audio format is not supported.)";
    const OpenRouterTranscriptionRequest french("whisper", SliceFormat::aacMono16k, asking(true, true),
                                                everythingKnown());
    // Same as the French request but without language codes, so a complaint about the locale can't
    // be pinned on a language that was never sent.
    const OpenRouterTranscriptionRequest silent("whisper", SliceFormat::aacMono16k, asking(true, true, {}),
                                                everythingKnown());
    const OpenRouterTranscriptionRequest flac("whisper", SliceFormat::flacMono16k, asking(false, false, {}, {}),
                                              everythingKnown());
    const OpenRouterTranscriptionRequest wav("whisper", SliceFormat::wavMono16k, asking(false, false, {}, {}),
                                             everythingKnown());
    // Word times are asked for, but the model only gives segments, so the word option isn't sent.
    // A refusal of timestamp_granularities therefore names nothing here, while the French request
    // gets wordTimestamps for a similar message.
    const OpenRouterTranscriptionRequest segments("whisper", SliceFormat::wavMono16k, asking(false, true, {}, {}),
                                                  [] {
                                                      SpeechAbilities a = everythingKnown();
                                                      a.timestamps = Timestamps::segment;
                                                      return a;
                                                  }());
    struct Case {
        // Points at the requests above without owning them; they are locals of the test and
        // outlive the list.
        const OpenRouterTranscriptionRequest* request;
        QString message;
        std::optional<SpeechOption> expected;
    };
    // Matching ignores case, as "Unknown KEYTERMS" shows, and also goes by wording: "Speaker
    // diarization" leads to diarize without containing that field name. A message that fits no
    // option, such as "Input was flagged", gives an empty result even when many options were sent.
    const QList<Case> cases{
        {&french, "The locale 'fr' isn't supported", SpeechOption::language},
        {&silent, "The locale 'fr' isn't supported", std::nullopt},
        {&french, azureFormat, SpeechOption::m4a},
        {&flac, azureFormat, SpeechOption::flac},
        {&wav, azureFormat, std::nullopt},
        {&french, "Speaker diarization is not supported", SpeechOption::diarize},
        {&french, "Input was flagged", std::nullopt},
        {&french, "Unknown KEYTERMS", SpeechOption::keyterms},
        {&french, "response_format must be json", SpeechOption::verboseJSON},
        {&french, "timestamp_granularities[] word is unsupported", SpeechOption::wordTimestamps},
        {&segments, "timestamp_granularities[] is unsupported", std::nullopt},
        {&french, "Unsupported audio format: m4a", SpeechOption::m4a},
        {&flac, "Unsupported audio format: flac", SpeechOption::flac},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.request->refusedOption(c.message), c.expected) << c.message.toStdString();
}
