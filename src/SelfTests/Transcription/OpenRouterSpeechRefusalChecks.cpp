/*
 * Makes the fake endpoint turn down audio formats and options, and checks how the engine retries,
 * what it logs and what it remembers for the model. The first run is refused twice and fills the
 * store; a second engine on the same store must then get it right with one request. Two further
 * runs cover a 400 that nothing sent can explain and one that gives no reason. The runs share one
 * store but use different model names, so what one leaves behind doesn't affect the others.
 */
#include "SelfTests/Transcription/OpenRouterSpeechRefusalChecks.h"

#include "Platform/UserDefaults.h"
#include "Transcription/OpenRouterSpeechEngine.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "Transcription/Transcript.h"

#include <QJsonArray>
#include <algorithm>

namespace pm {

namespace {

// "diarize" as a Boolean; missing or of another kind: false.
QList<bool> diarizeOf(const QList<FakeOpenRouter::Sent>& requests)
{
    // False covers both a field left out and one sent as false; where the difference matters, the
    // check asks whether the field is there at all.
    QList<bool> asked;
    for (const FakeOpenRouter::Sent& sent : requests)
        asked.append(sent.fields.value(QStringLiteral("diarize")).toBool(false));
    return asked;
}

// Holds for an empty list too, so the callers first compare the messages with the lines they
// expect.
bool allDetailsHold(const QList<LogLine>& lines, const QString& part)
{
    return std::all_of(lines.begin(), lines.end(), [&](const LogLine& line) { return line.details && line.details->contains(part); });
}

} // namespace

// Keep the order: the second run depends on what the first one stored, and the store is removed
// after the last method that uses it.
void OpenRouterSpeechRefusalChecks::checkRefusals()
{
    const QString recording = clockRecording(QStringLiteral("Refusals Call.m4a"), 20);
    const auto refusals = isolatedRefusals();
    SpeechOptionRefusals& store = refusals->store();
    // Only the formats are filled in. Nothing here says whether the model tells speakers apart, so
    // the engine starts by asking.
    SpeechModel entry;
    entry.formats = QStringList{"m4a", "flac"};
    const QString newModel = QStringLiteral("acme/new-transcriber");
    // No display name is given, so the log is expected to make "New Transcriber" out of
    // "acme/new-transcriber".
    const TranscriptionOptions asked = options(newModel, std::nullopt, std::nullopt);
    const auto log = std::make_shared<Recorder<LogLine>>();
    const TranscriptionService runner = service(log);

    FakeOpenRouter::Behavior refusing;
    // Two refusals in one run: M4A is turned down first, then diarize on the FLAC that follows,
    // which makes three requests in all. The second retry must stay with FLAC and not go back to
    // M4A.
    refusing.refusedFields = {{QStringLiteral("diarize"), QStringLiteral("Speaker diarization is not supported for this model")}};
    refusing.refusedFormats = {QStringLiteral("m4a")};
    const auto fakeA = endpoint(refusing);
    const Run runA = transcribe(runner, recording, asked, engine(newModel, entry, refusals, fakeA));
    const QList<FakeOpenRouter::Sent> sentA = fakeA->state().requests;
    check(formatsOf(sentA) == QStringList{"m4a", "flac", "flac"} && diarizeOf(sentA) == QList<bool>{true, true, false},
           QStringLiteral("M4A refused: sent again as FLAC; diarize refused: sent again without it"),
           [&] { return TranscriptionChecks::quoted(formatsOf(sentA)); });
    // Skips the M4A request; the min keeps the iterator within the list if nothing was sent. The
    // retries must hold real FLAC of the full 20 s, not the old audio under a new format name.
    check(std::all_of(sentA.begin() + std::min<qsizetype>(1, sentA.size()), sentA.end(),
                       [](const FakeOpenRouter::Sent& sent) { return sent.isFLAC && sent.isMono16k && std::abs(sent.duration - 20) < 0.05; }),
           QStringLiteral("the FLAC is really FLAC, mono 16 kHz, the whole part"));
    const Transcript transcriptA = Transcript::parse(runA.text);
    check(!transcriptA.segments.isEmpty() && transcriptA.speakers().isEmpty()
               && std::all_of(transcriptA.segments.begin(), transcriptA.segments.end(),
                              [](const Transcript::Segment& segment) { return segment.start.has_value(); }),
           QStringLiteral("the transcript: timed, without speakers"), [&] { return TranscriptionChecks::describe(runA.result); });
    // Collected before the later runs, which write to the same log. The warnings come in the order
    // of the refusals here.
    const QList<LogLine> warnedA = warnings(log->collected());
    check(messages(warnedA)
                   == QStringList{"New Transcriber doesn't take M4A audio: sending FLAC instead",
                                  "New Transcriber doesn't tell speakers apart: transcribing without speakers"}
               && allDetailsHold(warnedA, QStringLiteral("Remembered for this model")),
           QStringLiteral("each refusal is logged, saying what the model doesn't do"), [&] { return messages(warnedA).join(kLogSeparator); });
    const QSet<SpeechOption> remembered{SpeechOption::m4a, SpeechOption::diarize};
    // A store over a fresh reading of the suite's file: what reached the settings, not the memory.
    const auto reread = [&] {
        return SpeechOptionRefusals(std::make_shared<UserDefaults>(refusals->defaults()->suiteName())).options(newModel);
    };
    // Compares the live store and the settings it wrote: either one alone could be right while the
    // other lacks an option.
    check(store.options(newModel) == remembered && reread() == remembered, QStringLiteral("and remembered for the model, in the settings"));

    // This fake refuses nothing, so FLAC without speakers can come only from what was remembered.
    // The engine has to be built after the first run for its limits to reflect that.
    const auto fakeB = endpoint({});
    const auto engineB = engine(newModel, entry, refusals, fakeB);
    const SpeechLimits limitsB = engineB->limits();
    check(limitsB.audioFormat == SliceFormat::flacMono16k && !limitsB.speakers, QStringLiteral("the next time: FLAC parts, no speakers asked for"));
    transcribe(runner, recording, asked, engineB);
    const QList<FakeOpenRouter::Sent> sentB = fakeB->state().requests;
    // Here the field must be missing altogether; sending diarize as false would fail.
    check(sentB.size() == 1 && sentB.first().format == QLatin1String("flac") && !sentB.first().fields.contains(QStringLiteral("diarize")),
           QStringLiteral("one request, as the model takes it"), [&] { return TranscriptionChecks::quoted(formatsOf(sentB)); });

    checkInvalidModel(recording, asked, runner, refusals);
    checkUnexplainedFormats(recording, entry, refusals);
    refusals->remove();
}

// A 400 that names no option sent: every other format and timing tried, then the error.
void OpenRouterSpeechRefusalChecks::checkInvalidModel(const QString& recording, const TranscriptionOptions& asked,
                                               const TranscriptionService& runner,
                                               const std::shared_ptr<IsolatedRefusals>& refusals)
{
    const SpeechOptionRefusals& store = refusals->store();
    FakeOpenRouter::Behavior invalid;
    // Every request names a model, so whatever is changed the answer stays the same and the
    // retries must come to an end.
    invalid.refusedFields = {{QStringLiteral("model"), QStringLiteral("Invalid model")}};
    const auto fakeC = endpoint(invalid);
    const QString otherModel = QStringLiteral("acme/other");
    // This engine has no model entry, and the first format sent is FLAC, not M4A.
    const Run runC = transcribe(runner, recording, asked, engine(otherModel, std::nullopt, refusals, fakeC));
    const QList<FakeOpenRouter::Sent> sentC = fakeC->state().requests;
    const QString failureC = errorText(runC.result);
    const QStringList words{"segment", "word"};
    // Three attempts are expected: FLAC and WAV with word and segment times, then FLAC with
    // segment times alone. As none got through, no format or timing can be blamed, and the store
    // must stay empty for this model.
    check(!runC.result.succeeded() && failureC == QStringLiteral("OpenRouter returned an error (400): Invalid model")
               && formatsOf(sentC) == QStringList{"flac", "wav", "flac"}
               && granularitiesOf(sentC) == QList<QStringList>{words, words, {"segment"}} && store.options(otherModel).isEmpty(),
           QStringLiteral("a 400 that names nothing sent, whatever the audio format and the times: FLAC then WAV, then FLAC timing "
                          "passages, the error, nothing remembered"),
           [&] { return failureC + QStringLiteral(" after ") + TranscriptionChecks::quoted(formatsOf(sentC)); });
}

// A 400 that doesn't say why: the next format, until one is taken, remembered for the model.
void OpenRouterSpeechRefusalChecks::checkUnexplainedFormats(const QString& recording, const SpeechModel& entry,
                                                     const std::shared_ptr<IsolatedRefusals>& refusals)
{
    const SpeechOptionRefusals& store = refusals->store();
    FakeOpenRouter::Behavior unexplained;
    // WAV is the one format left, and it isn't among the formats of the entry (M4A and FLAC); it
    // has to be tried all the same.
    unexplained.unexplainedFormats = {QStringLiteral("m4a"), QStringLiteral("flac")};
    const auto fakeD = endpoint(unexplained);
    const auto logD = std::make_shared<Recorder<LogLine>>();
    const QString muteModel = QStringLiteral("acme/mute-transcriber");
    // Uses a log of its own, since the shared one already holds the warnings of the first run.
    const Run runD = transcribe(service(logD), recording, options(muteModel, QStringLiteral("Mute"), std::nullopt),
                                engine(muteModel, entry, refusals, fakeD));
    const QList<FakeOpenRouter::Sent> sentD = fakeD->state().requests;
    // With no reason given, the format alone may change between attempts. Dropping diarize too
    // would lose the speakers for nothing, so it must be true in all three requests.
    check(formatsOf(sentD) == QStringList{"m4a", "flac", "wav"} && !Transcript::parse(runD.text).segments.isEmpty()
               && std::all_of(sentD.begin(), sentD.end(),
                              [](const FakeOpenRouter::Sent& sent) { return sent.fields.value(QStringLiteral("diarize")) == QJsonValue(true); }),
           QStringLiteral("a 400 that doesn't say why: the part is sent again as FLAC, then as WAV, with everything else it asked for"),
           [&] { return TranscriptionChecks::quoted(formatsOf(sentD)) + QStringLiteral("; ") + TranscriptionChecks::describe(runD.result); });
    const QList<LogLine> warnedD = warnings(logD->collected());
    // Avoided formats are logged newest first.
    check(messages(warnedD)
                   == QStringList{"Mute doesn't take FLAC audio: sending WAV instead", "Mute doesn't take M4A audio: sending FLAC instead"}
               && allDetailsHold(warnedD, QStringLiteral("without saying what was wrong (Provider returned 400)")),
           QStringLiteral("once WAV is taken, the two formats are logged as refused"), [&] { return messages(warnedD).join(kLogSeparator); });
    const QSet<SpeechOption> muted = store.options(muteModel);
    // A new engine on the same store is asked for its limits without sending anything: with M4A
    // and FLAC both ruled out, WAV is what remains.
    check(muted == QSet<SpeechOption>{SpeechOption::m4a, SpeechOption::flac}
               && engine(muteModel, entry, refusals, fakeD)->limits().audioFormat == SliceFormat::wavMono16k,
           QStringLiteral("and remembered for the model: WAV parts the next time"), [&] { return optionsText(muted); });
}

} // namespace pm
