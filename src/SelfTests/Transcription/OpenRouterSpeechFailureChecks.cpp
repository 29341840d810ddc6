/*
 * Checks how a transcription ends when the fake endpoint finds parts too long, hangs, serves
 * another region or refuses for zero data retention. Each check makes its own refusal store and
 * fake, runs the engine against them, then compares the number of requests, the error text and the
 * log or transcript with exact values. The cancelling check starts its own thread instead of using
 * the shared transcribe(), because it has to stop a token while parts are under way. Expected
 * messages are written out in full, so a change of wording in the application has to be made here
 * too.
 */
#include "SelfTests/Transcription/OpenRouterSpeechFailureChecks.h"

#include "Foundation/Cancellation.h"
#include "Foundation/RunLoop.h"
#include "Models/ZeroRetentionRefusal.h"
#include "Platform/TextFiles.h"
#include "Transcription/OpenRouterSpeechEngine.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "Transcription/Transcript.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <future>
#include <stop_token>
#include <thread>

namespace pm {

namespace {

// The id selects the model, while the name is what messages to the user show. Some checks pass the
// id without the name.
const QString kGrokModel = QStringLiteral("x-ai/grok-stt-1.0");
const QString kGrokName = QStringLiteral("Grok STT 1.0");
constexpr int kTurnMilliseconds = 5;

// Turns the main loop until the condition holds or the seconds pass.
void turnUntil(const std::function<bool()>& condition, double seconds)
{
    // Nothing tells the caller whether the condition held or the time ran out, so callers test
    // their condition again afterwards. A condition that already holds costs no turn.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition() && elapsed.elapsed() < qint64(seconds * 1000))
        RunLoop::turn(kTurnMilliseconds);
}

ModelInfo transcriber(const QString& id, const QString& name, const QString& provider, std::optional<double> perHour,
                      bool speakers, SpeechModel::Timestamps timestamps, bool zeroRetention)
{
    ModelInfo model;
    model.route = Route::openRouter;
    model.id = id;
    model.name = name;
    model.provider = provider;
    // The price goes into the model and, further down, into its speech entry, so both agree
    // whichever one is read. nullopt leaves both unknown, as the "Unpriced" candidate needs.
    model.price.perHourOfAudio = perHour;
    SpeechModel speech;
    speech.speakers = speakers;
    speech.timestamps = timestamps;
    speech.pricePerHour = perHour;
    model.speech = speech;
    model.zeroRetention = zeroRetention;
    return model;
}

TranscriptionOptions wanting(bool both)
{
    TranscriptionOptions options;
    // A Gemini model, which matches none of the candidates. The refused model reaches the choice
    // through the id passed beside these options, so what matters here are the two flags.
    options.model = {Route::gemini, QStringLiteral("gemini-3.5-transcribe")};
    options.diarization = both;
    options.wordTimestamps = both;
    return options;
}

std::optional<QString> idOf(const std::optional<ModelInfo>& model)
{
    // Keeps "no suggestion" as nullopt, so a check can compare with an id directly or test for
    // none with "!".
    return model ? std::optional(model->id) : std::nullopt;
}

} // namespace

void OpenRouterSpeechFailureChecks::checkTooLong()
{
    // 150 s cut into parts of 60 s makes three parts, and the limit of 46 s set below makes the
    // fake refuse them for their length.
    const QString recording = clockRecording(QStringLiteral("Long Parts Call.m4a"), 150);
    const auto refusals = isolatedRefusals();
    FakeOpenRouter::Behavior behavior;
    behavior.longestAudio = 46;
    const auto fake = endpoint(behavior);
    const auto log = std::make_shared<Recorder<LogLine>>();
    const TranscriptionService runner = service(log);
    const Run run = transcribe(runner, recording, options(kGrokModel, kGrokName, 60), engine(kGrokModel, fullSpeechModel(), refusals, fake));
    const Transcript transcript = Transcript::parse(run.text);

    const QList<FakeOpenRouter::Sent> sent = fake->state().requests;
    QList<FakeOpenRouter::Sent> taken;
    // Keeps the requests short enough to be transcribed. The 46 repeats behavior.longestAudio and
    // must change with it, or refused parts get counted as taken.
    std::copy_if(sent.begin(), sent.end(), std::back_inserter(taken), [](const FakeOpenRouter::Sent& each) { return each.duration <= 46; });
    // Nine requests are three refused and six taken. The starts fit six steps of 25 s over 150 s,
    // with parts after the first beginning 20 s early: 25 - 20 = 5, 50 - 20 = 30, up to 125 - 20 =
    // 105. Such a part lasts 45 s, just under the limit. A retry of a refused part at its old
    // length would raise the count above nine.
    check(sent.size() == 9 && tenths(startsOf(byStart(taken))) == QList<double>{0, 5, 30, 55, 80, 105},
           QStringLiteral("the three parts of 60 s time out; each is cut in two, into six parts of 25 s"),
           [&] { return TranscriptionChecks::numbers(startsOf(sent)); });
    // The test for an empty header has to come before last(), which must not be called on an empty
    // list. A failed transcription has empty text and so fails here without crashing.
    check(segmentText(transcript) == dialogText() && transcript.speakers() == QList<QString>{"Speaker 1", "Speaker 2", "Speaker 3"}
               && !transcript.header.isEmpty() && transcript.header.last().endsWith(QStringLiteral("\u00B7 6 parts")),
           QStringLiteral("the transcript is whole, speakers linked across the six parts"),
           [&] { return TranscriptionChecks::describe(run.result); });
    // Read before the second transcription below, which logs into the same recorder and could add
    // lines. The three parts under way at once fail separately, hence three warnings.
    const QList<LogLine> warned = warnings(log->collected());
    check(warned.size() == 3 && std::all_of(warned.begin(), warned.end(), [](const LogLine& line) {
               return line.message.endsWith(QStringLiteral("was too long for OpenRouter: cutting the rest into parts of about 25 s"));
           }),
           QStringLiteral("each is logged"), [&] { return messages(warned).join(kLogSeparator); });

    const QString shortRecording = clockRecording(QStringLiteral("Short Call.m4a"), 20);
    // The first fake has its own copy of the behavior, so this affects just the one made next.
    // With a limit of 1 s even the 20 s recording is too long.
    behavior.longestAudio = 1;
    const auto shortFake = endpoint(behavior);
    const Run shortRun = transcribe(runner, shortRecording, options(kGrokModel, std::nullopt, std::nullopt),
                                    engine(kGrokModel, fullSpeechModel(), refusals, shortFake));
    const QString failure = errorText(shortRun.result);
    // One request shows that the part was neither sent again nor cut: the engine gives up on a
    // part this short and reports the endpoint's 504 in the message.
    check(!shortRun.result.succeeded()
               && failure == QStringLiteral("OpenRouter couldn't take even a short part of the recording (504: The operation was aborted "
                                            "due to timeout). Try again later, or choose another model in Settings \u2192 Transcription.")
               && shortFake->state().requests.size() == 1,
           QStringLiteral("a part of 20 s still too long isn't cut further: the error says what to do"), [&] { return failure; });
    // Deletes the file now instead of waiting for the destructor. The engines share ownership of
    // the refusals, so a worker that outlived its wait would put the destructor off.
    refusals->remove();
}

void OpenRouterSpeechFailureChecks::checkCancelling()
{
    const QString recording = clockRecording(QStringLiteral("Cancelled Parts.m4a"), 150);
    const QString transcriptPath = Transcript::textURL(recording);
    // Plants a transcript where this recording's own would go, so that a cancelled run that writes
    // or removes anything there is noticed at the end.
    TextFiles::writeBytesAtomically(transcriptPath, QByteArrayLiteral("Keep me\n"));
    const auto refusals = isolatedRefusals();
    FakeOpenRouter::Behavior behavior;
    behavior.hangs = true;
    const auto fake = endpoint(behavior);
    const auto log = std::make_shared<Recorder<LogLine>>();
    const TranscriptionService runner = service(log);
    // Parts of 60 s over 150 s make three, as many as are sent at once, so the whole recording is
    // in flight when the stop comes.
    const TranscriptionOptions asked = options(kGrokModel, std::nullopt, 60);
    const auto speech = engine(kGrokModel, fullSpeechModel(), refusals, fake);

    // The transcription's own thread, whose token the section stops as a user's cancel does.
    auto promise = std::make_shared<std::promise<QString>>();
    // Shared, because the wait further down copies the future into its lambda and calls get() on
    // that constant copy; a plain std::future allows neither.
    const std::shared_future<QString> transcript = promise->get_future().share();
    std::stop_source stop;
    // The thread is detached so that a cancel that fails can't block the suite in a join. It may
    // then outlive this function, which is why it owns copies of what it uses, the promise
    // included, and refers to no local.
    std::thread([runner, recording, asked, speech, promise, token = stop.get_token()] {
        // Puts the token in force for this thread while the scope lives. transcribe() has no
        // parameter for it, so the scope must be opened before the call.
        const Cancellation::Scope scope(token);
        try {
            promise->set_value(runner.transcribe(recording, asked, *speech, [](const TranscriptionProgress&) {}));
        } catch (...) {
            // Hands the cancellation or any other error to the waiting side. An exception leaving
            // a thread's function would end the whole program.
            promise->set_exception(std::current_exception());
        }
    }).detach();

    // Generous limits on waits that end as soon as their condition holds (each part is encoded
    // before it is sent, slowly on a loaded machine); all stay far below the 10 min for which the
    // fake holds its answers, so a cancel that waited them out still fails.
    constexpr double kPartsUnderWay = TranscriptionChecks::kTimeout;
    constexpr double kIdleWithin = 30;
    constexpr double kPromptly = 30;
    // Stopping earlier could catch the run while it is still encoding, and then nothing would show
    // that requests under way are broken off.
    turnUntil([&] { return fake->state().now == 3; }, kPartsUnderWay);
    check(fake->state().now == 3, QStringLiteral("three parts under way when the task is cancelled"));

    QElapsedTimer elapsed;
    elapsed.start();
    // The timer starts just before this, so the seconds measured cover the stop and the time until
    // the transcription has ended.
    stop.request_stop();
    // get() rethrows what the thread stored, so the wait reports the transcription's own ending,
    // which describe() turns into "cancelled".
    const QString ended = TranscriptionChecks::describe(TranscriptionChecks::waitFor(TranscriptionChecks::kTimeout, [transcript] {
        return transcript.get();
    }));
    const double seconds = double(elapsed.elapsed()) / 1000;
    // The transcription may end a moment before the fake has counted its last request as finished,
    // so the count gets a wait of its own. It comes after the seconds are taken and doesn't add to
    // them.
    turnUntil([&] { return fake->state().now == 0; }, kIdleWithin);
    // One snapshot serves both the check and its detail, so the number printed is the one that was
    // tested.
    const FakeOpenRouter::State state = fake->state();
    check(ended == QLatin1String("cancelled") && seconds < kPromptly && state.now == 0 && state.requests.size() == 3,
           QStringLiteral("all three stop at once, and no other part is sent"),
           [&] { return ended + QStringLiteral(" after ") + QString::asprintf("%.2f", seconds) + QStringLiteral(" s, %1 running").arg(state.now); });

    QFile kept(transcriptPath);
    // The exact text must still be there: a file that was removed, emptied or replaced fails
    // alike.
    check(kept.open(QIODevice::ReadOnly) && QString::fromUtf8(kept.readAll()) == QStringLiteral("Keep me\n"),
           QStringLiteral("the transcript there is left alone"));
    const QList<LogLine> lines = log->collected();
    // The message names the recording without its ".m4a". Looking for error lines as well matters
    // because a cancel logged a second time as a failure would still contain the expected message.
    check(messages(lines).contains(QStringLiteral("Transcription of \u201CCancelled Parts\u201D cancelled"))
               && std::none_of(lines.begin(), lines.end(), [](const LogLine& line) { return line.level == ActivityEntry::Level::error; }),
           QStringLiteral("logs the cancellation, not an error"));
    refusals->remove();
}

void OpenRouterSpeechFailureChecks::checkRegion()
{
    const QString recording = clockRecording(QStringLiteral("Region Call.m4a"), 20);
    const auto refusals = isolatedRefusals();
    const QUrl europe = address(OpenRouterAPI::Region::europe);
    // The fake takes the transcription address under Europe's base and no other. The engine below
    // gets the same base; if one of the two were left at its default, they wouldn't meet.
    const auto fake = endpoint({}, europe);
    const auto log = std::make_shared<Recorder<LogLine>>();
    const TranscriptionService runner = service(log);
    const TranscriptionOptions asked = options(kGrokModel, kGrokName, std::nullopt);
    const Run there = transcribe(runner, recording, asked, engine(kGrokModel, fullSpeechModel(), refusals, fake, europe));
    const Transcript transcript = Transcript::parse(there.text);
    // Two speakers are expected, not three as in the 150 s recording, because the third isn't
    // heard within the first 20 s.
    check(!transcript.segments.isEmpty() && transcript.speakers().size() == 2 && fake->state().requests.size() == 1
               && fake->state().issues.isEmpty(),
           QStringLiteral("an engine on Europe's address transcribes there: one part to %1, with the key and the app's title")
               .arg(host(OpenRouterAPI::Region::europe)),
           [&] { return TranscriptionChecks::describe(there.result); });

    // Same fake, but the engine is built with the default base. The fake answers the address it
    // doesn't know with a 400.
    const Run elsewhere = transcribe(runner, recording, asked, engine(kGrokModel, fullSpeechModel(), refusals, fake));
    const QString failure = errorText(elsewhere.result);
    // The count is still the one request from the run before, as the fake doesn't list one sent to
    // a wrong address.
    check(!elsewhere.result.succeeded() && failure == QStringLiteral("OpenRouter returned an error (400): Bad request")
               && fake->state().requests.size() == 1,
           QStringLiteral("an engine on Global's address doesn't reach it: the address is the engine's"), [&] { return failure; });
    refusals->remove();
}

void OpenRouterSpeechFailureChecks::checkZeroRetention()
{
    const QString recording = clockRecording(QStringLiteral("Private Call.m4a"), 20);
    const auto refusals = isolatedRefusals();
    FakeOpenRouter::Behavior behavior;
    behavior.zeroRetentionRefusal = true;
    const auto fake = endpoint(behavior);
    const auto log = std::make_shared<Recorder<LogLine>>();

    using Timestamps = SpeechModel::Timestamps;
    // The six models differ in what decides a suggestion: whether data is kept, speakers, the kind
    // of times, the price and a ':' in the id. Whisper 1 is the one whose providers keep data.
    const ModelInfo whisper = transcriber(QStringLiteral("openai/whisper-1"), QStringLiteral("Whisper 1"), QStringLiteral("OpenAI"), 0.36,
                                          false, Timestamps::word, false);
    const ModelInfo voxtral = transcriber(QStringLiteral("mistralai/voxtral-mini-transcribe"), QStringLiteral("Voxtral Mini Transcribe"),
                                          QStringLiteral("Mistral"), 0.18, true, Timestamps::word, true);
    const ModelInfo mai = transcriber(QStringLiteral("microsoft/mai-transcribe-2"), QStringLiteral("MAI-Transcribe 2"),
                                      QStringLiteral("Microsoft AI"), 0.10, true, Timestamps::word, true);
    const ModelInfo batch = transcriber(QStringLiteral("microsoft/mai-transcribe-2:batch"), QStringLiteral("MAI-Transcribe 2 (batch)"),
                                        QStringLiteral("Microsoft AI"), 0.05, true, Timestamps::word, true);
    const ModelInfo plain = transcriber(QStringLiteral("acme/plain"), QStringLiteral("Plain"), QStringLiteral("Acme"), 0.01, false,
                                        Timestamps::segment, true);
    const ModelInfo unpriced = transcriber(QStringLiteral("acme/unpriced"), QStringLiteral("Unpriced"), QStringLiteral("Acme"), std::nullopt,
                                           true, Timestamps::word, true);

    // The engine may suggest from three models. Whisper 1 keeps data and drops out, and
    // MAI-Transcribe 2 at 0.10 beats Voxtral at 0.18.
    const Run run = transcribe(service(log), recording, options(kGrokModel, kGrokName, std::nullopt),
                               engine(kGrokModel, fullSpeechModel(), refusals, fake, OpenRouterAPI::address(), {whisper, voxtral, mai}));
    bool refusedAsExpected = false;
    if (!run.result.succeeded()) {
        try {
            std::rethrow_exception(run.result.error);
        } catch (const ZeroRetentionRefusal& refusal) {
            // Compares the whole refusal: the model's name, the capability and the suggestion. Any
            // other kind of exception lands in the empty handler and leaves the flag false, so the
            // check below reports it.
            refusedAsExpected = refusal == ZeroRetentionRefusal(kGrokName, Capability::transcription, mai);
        } catch (...) {
        }
    }
    check(refusedAsExpected && fake->state().requests.size() == 1,
           QStringLiteral("the 404 for zero data retention fails the transcription at once, after one request, suggesting MAI-Transcribe 2"),
           [&] { return TranscriptionChecks::describe(run.result); });
    const QString failure = errorText(run.result);
    check(!run.result.succeeded()
               && failure == QStringLiteral("OpenRouter refused to transcribe with Grok STT 1.0: your OpenRouter privacy settings allow only "
                                            "providers that keep no data (zero data retention), and none of its providers does. Choose a "
                                            "model marked Zero retention in Settings \u2192 Transcription, such as MAI-Transcribe 2, or "
                                            "change the setting in Privacy on OpenRouter."),
           QStringLiteral("the message names the model, Settings \u2192 Transcription, the one suggested and Privacy on OpenRouter"),
           [&] { return failure; });
    const QList<LogLine> lines = log->collected();
    // The refusal concerns the account's privacy setting, not an option such as word times. If it
    // were remembered for the model, later requests would leave out options that the model does
    // accept.
    check(refusals->store().options(kGrokModel).isEmpty() && warnings(lines).isEmpty()
               && std::any_of(lines.begin(), lines.end(),
                              [](const LogLine& line) {
                                  return line.level == ActivityEntry::Level::error
                                         && line.message.startsWith(
                                             QStringLiteral("Couldn't transcribe \u201CPrivate Call\u201D: OpenRouter refused to transcribe"));
                              }),
           QStringLiteral("nothing is remembered as refused; the failure is logged with its message"),
           [&] { return messages(lines).join(kLogSeparator); });
    // Built directly, without a transcription, to test the wording when there is no suggestion:
    // the "such as" part has to disappear.
    const QString unsuggested = ZeroRetentionRefusal(QStringLiteral("Whisper 1"), Capability::transcription, std::nullopt).localizedDescription();
    check(unsuggested.endsWith(QStringLiteral("Choose a model marked Zero retention in Settings \u2192 Transcription, or change the setting "
                                               "in Privacy on OpenRouter.")),
           QStringLiteral("without a model to suggest, the message says where to choose one"), [&] { return unsuggested; });

    // The order is not by price, so taking the first match would not pass the checks below.
    const QList<ModelInfo> candidates{plain, whisper, unpriced, voxtral, batch, mai};
    const auto suggested = [](const QString& instead, bool both, const QList<ModelInfo>& among) {
        return idOf(OpenRouterSpeechEngine::zeroRetentionModel(instead, wanting(both), among));
    };
    // Plain gives no speakers and just segment times, Whisper 1 keeps data, and the batch variant
    // at 0.05 is passed over for its ':'. Of the rest, 0.10 beats 0.18 and the unknown price.
    check(suggested(kGrokModel, true, candidates) == mai.id,
           QStringLiteral("with speakers and word times asked, a model that keeps no data and gives both, the least expensive, over a "
                          "cheaper one without"));
    // With nothing asked, Plain's missing speakers no longer count against it, and its 0.01 is the
    // lowest price.
    check(suggested(kGrokModel, false, candidates) == plain.id, QStringLiteral("with neither asked, the least expensive that keeps no data"));
    // With MAI-Transcribe 2 refused, Voxtral at 0.18 goes before the unpriced model. In the
    // shorter list the refused model and its variant are both out, so the unpriced one is still
    // suggested.
    check(suggested(mai.id, true, candidates) == voxtral.id && suggested(mai.id, true, {unpriced, batch, mai}) == unpriced.id,
           QStringLiteral("never the model refused nor a ':' variant, and a priced model before one whose price isn't known"));
    check(!suggested(kGrokModel, true, {whisper}), QStringLiteral("none when no model in the list keeps no data"));
    refusals->remove();
}

} // namespace pm
