/*
 * Runs OpenRouterSpeechEngine against a fake OpenRouter on a loopback server, mostly beneath a
 * whole TranscriptionService. The fixture's transcribe() puts the service on a worker thread and
 * returns the transcript or error together with what the fake saw. When a model refuses a format
 * or an option, the engine sends the part another way and notes the refusal in m_refusals, which
 * lives as long as the test, so a second run shows what the first one learnt. Other tests cover
 * parts that are too long, cancelling, and the model suggested after a zero-retention refusal.
 */
#include "Transcription/OpenRouterSpeechEngine.h"

#include "Core/SettingsKeys.h"
#include "Foundation/Cancellation.h"
#include "Library/EventLoopWaiting.h"
#include "Models/ZeroRetentionRefusal.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Support/FakeOpenRouterServer.h"
#include "Support/QtPrinters.h"
#include "Transcription/AudioSlicer.h"
#include "Transcription/ClockRecording.h"
#include "Transcription/SpeechOptionRefusals.h"
#include "Transcription/TranscriptionService.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace pm;

namespace pm {

// GoogleTest finds this by argument-dependent lookup, so it must stay in namespace pm, next to
// TranscriptionService. "(none)" tells absent details from empty ones in a failure message.
void PrintTo(const TranscriptionService::LogLine& line, std::ostream* out)
{
    *out << int(line.level) << " " << line.message.toStdString() << " | "
         << line.details.value_or(QStringLiteral("(none)")).toStdString();
}

} // namespace pm

namespace {

using Level = ActivityEntry::Level;
using Timestamps = SpeechModel::Timestamps;

const QString kModel = QStringLiteral("acme/whisper-test");
const QString kClockCallName = QStringLiteral("2026-09-26 14.03 Clock Call");
// Ends the details of a refusal that came with a reason. Refusals without one, and answers that
// merely lack word times, have other endings, spelled out in their tests.
const QString kRemembered =
    QStringLiteral("Remembered for this model: its next transcriptions go without it, until you choose Ask Again in "
                   "Settings → Transcription.");

using ServiceLine = TranscriptionService::LogLine;

// Either `transcript` or `error` is set after a run. The fake's state is a copy, because the
// server is gone once transcribe() returns.
struct RunOutcome {
    std::optional<QString> transcript;
    std::exception_ptr error;
    FakeOpenRouter::State fake;
    bool endedInTime = true;
};

// What the model is said to support, and so what the engine tries first. Word times are claimed in
// every entry; a fake that refuses or omits them contradicts this on purpose.
SpeechModel entry(const QStringList& formats, std::optional<bool> speakers = true)
{
    SpeechModel model;
    model.formats = formats;
    model.speakers = speakers;
    model.timestamps = Timestamps::word;
    return model;
}

// With the default of 60 s a recording of 150 s is sent in three parts, while one of 20 s stays
// whole.
TranscriptionOptions options(bool diarization, bool wordTimestamps, std::optional<double> sliceDuration = 60)
{
    TranscriptionOptions made;
    made.model = {Route::openRouter, kModel};
    made.modelName = QStringLiteral("Whisper Test");
    made.diarization = diarization;
    made.wordTimestamps = wordTimestamps;
    made.sliceDuration = sliceDuration;
    return made;
}

// Needs a real exception, as rethrowing a null pointer is undefined. Behind `ASSERT_TRUE(...) <<`
// that holds, since the message is only built when the transcript is missing.
QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return AppError::description(caught);
    }
}

QStringList formatsOf(const QList<FakeOpenRouter::Sent>& sent)
{
    QStringList formats;
    for (const FakeOpenRouter::Sent& request : sent) {
        // Turns a request into "flac" or "flac segment". The suffix appears only if granularities
        // were sent and "word" isn't among them; a request that sends none reads like one with
        // word times.
        const QJsonValue granularities = request.fields.value("timestamp_granularities");
        formats.append(request.format + (granularities.isArray() && !granularities.toArray().contains("word")
                                             ? QStringLiteral(" segment")
                                             : QString()));
    }
    return formats;
}

class OpenRouterSpeechEngineTest : public ::testing::Test {
protected:
    // The settings suite gets a random name, so no test starts with refusals stored by another.
    // The recording lies in "call", apart from the fake's files and the service's "tmp", which
    // lets the tests check that nothing is left beside it.
    OpenRouterSpeechEngineTest()
        : m_defaults(UserDefaults::suite("test.openrouter." + QUuid::createUuid().toString(QUuid::WithoutBraces)))
        , m_refusals(m_defaults)
        , m_service(
              m_folder.filePath("tmp"),
              [this](Level level, const QString& message, const std::optional<QString>& details) {
                  std::lock_guard lock(m_mutex);
                  m_lines.append({level, message, details});
              },
              [](const ModelChoice&, std::exception_ptr, const QString&, const QDateTime&) {}, m_clock)
    {
        QDir(m_folder.path()).mkpath("fake");
        QDir(m_folder.path()).mkpath("call");
    }

    QString recording(double seconds)
    {
        const QString path = m_folder.filePath("call/" + kClockCallName + ".m4a");
        ClockRecording::write(path, seconds);
        return path;
    }

    // Engines made in one test share m_refusals, m_clock and m_watch. The server is held by the
    // caller and has to outlive the engine.
    OpenRouterSpeechEngine engine(test::FakeOpenRouterServer& server, std::optional<SpeechModel> speech,
                                  QList<ModelInfo> alternatives = {})
    {
        EngineConnection connection{
            .baseURL = server.baseURL(),
            .token = FakeOpenRouter::kKey,
            .alternatives = std::move(alternatives),
            .transport = std::make_shared<CurlTransport>(server.transportOptions(), nullptr, &m_watch),
            .pacing = HTTPPacing{3, 0.01, 0.01, 0.01, 30},
            .clock = &m_clock};
        return OpenRouterSpeechEngine(std::move(connection), {kModel, std::move(speech), "OpenRouter"}, m_refusals);
    }

    // The whole service over HTTP; `meanwhile` runs on this (the main) thread while the
    // transcription runs, and the run must end within `limit` milliseconds after it.
    RunOutcome transcribe(const QString& audio, FakeOpenRouter::Behavior behavior, std::optional<SpeechModel> speech,
                   const TranscriptionOptions& options, const std::function<void(FakeOpenRouter&)>& meanwhile = {},
                   int limit = 120000, QList<ModelInfo> alternatives = {})
    {
        // Declared before the engine, so it is still there while the engine is being destroyed.
        test::FakeOpenRouterServer server(m_folder.filePath("fake"), std::move(behavior));
        OpenRouterSpeechEngine speechEngine = engine(server, std::move(speech), std::move(alternatives));
        RunOutcome run;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            // Cancellation is tied to m_stop, and a stop source can't be reset: after a stop, a
            // further transcribe() in the same test would begin already cancelled.
            const Cancellation::Scope scope(m_stop.get_token());
            try {
                run.transcript = m_service.transcribe(audio, options, speechEngine, [](const TranscriptionProgress&) {});
            } catch (...) {
                run.error = std::current_exception();
            }
            done = true;
        });
        if (meanwhile)
            meanwhile(server.fake());
        run.endedInTime = test::waitUntil([&] { return done.load(); }, limit);
        // A run that overstays its limit is cancelled so that the thread can still be joined. The
        // outcome then carries endedInTime = false instead of hanging the whole test program.
        if (!run.endedInTime)
            m_stop.request_stop();
        // Waits again before join(), which would block the main thread and anything the worker
        // still needs from it.
        test::waitUntil([&] { return done.load(); }, 120000);
        worker.join();
        run.fake = server.fake().state();
        return run;
    }

    QList<ServiceLine> warnings() const
    {
        std::lock_guard lock(m_mutex);
        QList<ServiceLine> found;
        for (const ServiceLine& line : m_lines) {
            if (line.level == Level::warning)
                found.append(line);
        }
        return found;
    }

    // Matches the end alone, as the beginning of such a message depends on the part it is about.
    QStringList linesEnding(const QString& end) const
    {
        std::lock_guard lock(m_mutex);
        QStringList found;
        for (const ServiceLine& line : m_lines) {
            if (line.message.endsWith(end))
                found.append(line.message);
        }
        return found;
    }

    QList<ServiceLine> allLines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

    // Called between two runs of one test, so that warnings() then speaks for the second run only.
    void forgetLines()
    {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

    // The order of the members matters: m_service is built from m_folder and m_clock, and
    // m_refusals from m_defaults. As the last member m_service is also destroyed first, while the
    // mutex and list its log callback uses still exist.
    QTemporaryDir m_folder;
    std::shared_ptr<UserDefaults> m_defaults;
    SpeechOptionRefusals m_refusals;
    NetworkPathWatch m_watch;
    ManualClock m_clock;
    std::stop_source m_stop;
    mutable std::mutex m_mutex;
    QList<ServiceLine> m_lines;
    TranscriptionService m_service;
};

} // namespace

TEST_F(OpenRouterSpeechEngineTest, RefusedOptionsAreSentAgainWithoutThemAndRemembered)
{
    const QString audio = recording(150);
    FakeOpenRouter::Behavior behavior;
    behavior.refusedFormats = {"m4a"};
    behavior.refusedFields = {{"diarize", "Speaker diarization is not supported"}};
    const RunOutcome first = transcribe(audio, behavior, entry({"m4a"}), options(true, true));
    ASSERT_TRUE(first.transcript) << describe(first.error).toStdString();

    // A later request for the same start replaces the earlier one, which leaves the version of
    // each part that was finally taken. The total number of requests isn't checked in this run:
    // parts are sent side by side, and several may meet a refusal before the first is remembered.
    QMap<double, FakeOpenRouter::Sent> lastForPart;
    for (const FakeOpenRouter::Sent& sent : first.fake.requests)
        lastForPart.insert(sent.audioStart, sent);
    EXPECT_EQ(lastForPart.size(), 3);
    // as_const keeps the loop from detaching Qt's implicitly shared map.
    for (const FakeOpenRouter::Sent& sent : std::as_const(lastForPart)) {
        EXPECT_TRUE(sent.isFLAC && sent.isMono16k) << sent.format.toStdString();
        EXPECT_FALSE(sent.fields.contains("diarize"));
    }
    // Three parts, three answers: the refused attempts don't count here.
    EXPECT_EQ(first.fake.order.size(), 3);
    EXPECT_EQ(first.fake.issues, QStringList());
    EXPECT_LE(first.fake.most, 3);

    // Sorted by message because either refusal may be met first. "doesn't take" then comes before
    // "doesn't tell".
    QList<ServiceLine> logged = warnings();
    std::sort(logged.begin(), logged.end(),
              [](const ServiceLine& a, const ServiceLine& b) { return a.message < b.message; });
    EXPECT_EQ(logged,
              (QList<ServiceLine>{{Level::warning, "Whisper Test doesn't take M4A audio: sending FLAC instead",
                                   "OpenRouter refused it (Unsupported audio format: m4a). " + kRemembered},
                                  {Level::warning, "Whisper Test doesn't tell speakers apart: transcribing without speakers",
                                   "OpenRouter refused it (Speaker diarization is not supported). " + kRemembered}}));
    // The settings keep one array per model id, and its entries are expected in sorted order.
    EXPECT_EQ(m_defaults->object(SettingsKeys::refusedSpeechOptions).value_or(QJsonObject()).value(kModel),
              (QJsonArray{"diarize", "m4a"}));
    // Goes through the lines of every level, not just warnings: neither the key nor the request
    // body with its audio may end up in the log.
    for (const ServiceLine& line : allLines()) {
        const QString text = line.message + line.details.value_or(QString());
        EXPECT_FALSE(text.contains(FakeOpenRouter::kKey) || text.contains("input_audio")) << text.toStdString();
    }

    forgetLines();
    // This fake refuses nothing, so FLAC without "diarize" can only come from what the first run
    // stored. Three requests for three parts mean that nothing was tried twice.
    const RunOutcome next = transcribe(audio, {}, entry({"m4a"}), options(true, true));
    ASSERT_TRUE(next.transcript) << describe(next.error).toStdString();
    EXPECT_EQ(next.fake.requests.size(), 3);
    for (const FakeOpenRouter::Sent& sent : next.fake.requests) {
        EXPECT_EQ(sent.format, "flac");
        EXPECT_FALSE(sent.fields.contains("diarize"));
    }
    EXPECT_EQ(warnings(), QList<ServiceLine>());
}

TEST_F(OpenRouterSpeechEngineTest, UnexplainedRefusalsTryOtherFormatsThenPassageTimes)
{
    const QString audio = recording(20);
    FakeOpenRouter::Behavior refusingAll;
    // These refusals give no reason, so the engine has to find out by trying. The other format
    // comes first, then the original format with times for passages.
    refusingAll.unexplainedFormats = {"flac", "wav"};
    const RunOutcome failed = transcribe(audio, refusingAll, entry({"flac"}), options(false, true, std::nullopt));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(describe(failed.error), "OpenRouter returned an error (400): Provider returned 400");
    EXPECT_EQ(formatsOf(failed.fake.requests), (QStringList{"flac", "wav", "flac segment"}));
    // With every attempt refused, nothing shows which option was at fault, so nothing is
    // remembered and no warning is logged.
    EXPECT_EQ(m_refusals.options(kModel), QSet<SpeechOption>());
    EXPECT_EQ(warnings(), QList<ServiceLine>());

    FakeOpenRouter::Behavior refusingFLAC;
    refusingFLAC.unexplainedFormats = {"flac"};
    // FLAC fails and WAV goes through with the rest of the request unchanged, which proves that
    // the format was the cause. Only now is the refusal recorded.
    const RunOutcome taken = transcribe(audio, refusingFLAC, entry({"flac"}), options(false, true, std::nullopt));
    ASSERT_TRUE(taken.transcript) << describe(taken.error).toStdString();
    EXPECT_EQ(formatsOf(taken.fake.requests), (QStringList{"flac", "wav"}));
    EXPECT_EQ(warnings(),
              (QList<ServiceLine>{{Level::warning, "Whisper Test doesn't take FLAC audio: sending WAV instead",
                                   "OpenRouter refused the part without saying what was wrong (Provider returned 400), "
                                   "and took it in another audio format. Remembered for this model: its next "
                                   "transcriptions are sent that way, until you choose Ask Again in Settings → "
                                   "Transcription."}}));

    // The fake would take FLAC this time, but the engine starts with WAV because of the stored
    // refusal.
    const RunOutcome next = transcribe(audio, {}, entry({"flac"}), options(false, true, std::nullopt));
    EXPECT_EQ(formatsOf(next.fake.requests), (QStringList{"wav"}));
}

TEST_F(OpenRouterSpeechEngineTest, FormatsTakenAfterUnexplainedRefusalsAreLoggedNewestFirst)
{
    const QString audio = recording(20);
    FakeOpenRouter::Behavior behavior;
    behavior.unexplainedFormats = {"m4a", "flac"};
    const RunOutcome run = transcribe(audio, behavior, entry({"m4a"}), options(false, true, std::nullopt));
    ASSERT_TRUE(run.transcript) << describe(run.error).toStdString();
    EXPECT_EQ(formatsOf(run.fake.requests), (QStringList{"m4a", "flac", "wav"}));
    // Kept in the order of arrival, unlike the sorted lists elsewhere, since that order is what
    // this test is about.
    QStringList messages;
    for (const ServiceLine& line : warnings())
        messages.append(line.message);
    EXPECT_EQ(messages, (QStringList{"Whisper Test doesn't take FLAC audio: sending WAV instead",
                                     "Whisper Test doesn't take M4A audio: sending FLAC instead"}));
    // WAV was the format that went through, so both formats tried before it are recorded.
    EXPECT_EQ(m_refusals.options(kModel), (QSet<SpeechOption>{SpeechOption::m4a, SpeechOption::flac}));
}

TEST_F(OpenRouterSpeechEngineTest, WordTimesRefusedWithoutAReasonAreTakenForPassages)
{
    const QString audio = recording(20);
    FakeOpenRouter::Behavior behavior;
    behavior.unexplainedWordTimes = true;
    const RunOutcome run = transcribe(audio, behavior, entry({"m4a"}), options(false, true, std::nullopt));
    ASSERT_TRUE(run.transcript) << describe(run.error).toStdString();
    // Three formats fail with word times, and the first one then works with passages. That clears
    // the formats, so the word times alone are remembered.
    EXPECT_EQ(formatsOf(run.fake.requests), (QStringList{"m4a", "flac", "wav", "m4a segment"}));
    EXPECT_EQ(m_refusals.options(kModel), QSet<SpeechOption>{SpeechOption::wordTimestamps});
    // Fatal, because first() on an empty list isn't allowed.
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_EQ(warnings().first().message, "Whisper Test doesn't time each word: timing each passage instead");
    EXPECT_TRUE(warnings().first().details->contains("took it with times for passages rather than words."));
}

TEST_F(OpenRouterSpeechEngineTest, PartsTooLongAreCutShorter)
{
    const QString audio = recording(150);
    FakeOpenRouter::Behavior behavior;
    // The recording is first cut into three parts, and all of them exceed 46 s. Their three
    // refused requests and the six shorter ones that follow make the nine expected below.
    behavior.longestAudio = 46;
    const RunOutcome run = transcribe(audio, behavior, entry({"m4a"}), options(false, true));
    ASSERT_TRUE(run.transcript) << describe(run.error).toStdString();
    EXPECT_EQ(run.fake.requests.size(), 9);
    EXPECT_LE(run.fake.most, 3);
    EXPECT_EQ(run.fake.issues, QStringList());
    QList<double> answered = run.fake.order;
    std::sort(answered.begin(), answered.end());
    // Pieces of 25 s that begin 20 s early, apart from the first: the one for 50 to 75 s starts at
    // 30. The longest is thus 45 s, just within the limit of 46. They are sorted first because
    // parts are answered side by side.
    EXPECT_EQ(answered, (QList<double>{0, 5, 30, 55, 80, 105}));
    EXPECT_EQ(linesEnding("was too long for OpenRouter: cutting the rest into parts of about 25 s").size(), 3);
    QFile written(*run.transcript);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The second line of the transcript gives the number of parts, which must be the six actually
    // used and not the three planned at first.
    EXPECT_TRUE(QString::fromUtf8(written.readAll()).section('\n', 1, 1).endsWith("· 6 parts"));
}

TEST_F(OpenRouterSpeechEngineTest, APartThatIsAlwaysTooLongEndsTheRun)
{
    const QString audio = recording(20);
    FakeOpenRouter::Behavior behavior;
    behavior.longestAudio = 1;
    const RunOutcome run = transcribe(audio, behavior, entry({"m4a"}), options(false, true));
    ASSERT_TRUE(run.error);
    // A part of 20 s is already short, so it isn't cut again and the run ends after a single
    // request.
    EXPECT_EQ(run.fake.requests.size(), 1);
    EXPECT_EQ(describe(run.error),
              "OpenRouter couldn't take even a short part of the recording (504: The operation was aborted due to "
              "timeout). Try again later, or choose another model in Settings → Transcription.");
}

TEST_F(OpenRouterSpeechEngineTest, AZeroRetentionRefusalSuggestsAModelThatKeepsNoData)
{
    const QString audio = recording(20);
    // It has no price and no speech details, but it fits here because the options ask for neither
    // speakers nor word times.
    ModelInfo keepsNothing;
    keepsNothing.id = "acme/private-stt";
    keepsNothing.name = "Private STT";
    keepsNothing.zeroRetention = true;
    FakeOpenRouter::Behavior behavior;
    behavior.zeroRetentionRefusal = true;
    const RunOutcome run = transcribe(audio, behavior, entry({"m4a"}), options(false, false), {}, 120000, {keepsNothing});
    ASSERT_TRUE(run.error);
    // Another format wouldn't help against this refusal, so the part is sent once, and nothing is
    // stored against the model.
    EXPECT_EQ(run.fake.requests.size(), 1);
    try {
        std::rethrow_exception(run.error);
    } catch (const ZeroRetentionRefusal& refusal) {
        EXPECT_EQ(refusal, ZeroRetentionRefusal("Whisper Test", Capability::transcription, keepsNothing));
    } catch (const std::exception& other) {
        ADD_FAILURE() << AppError::description(other).toStdString();
    }
    EXPECT_EQ(m_refusals.options(kModel), QSet<SpeechOption>());
}

TEST_F(OpenRouterSpeechEngineTest, CancellingWhileTheProviderHangsEndsAtOnce)
{
    const QString audio = recording(150);
    FakeOpenRouter::Behavior behavior;
    behavior.hangs = true;
    qsizetype sentBeforeCancel = 0;
    const RunOutcome run = transcribe(
        audio, behavior, entry({"m4a"}), options(true, true),
        [&](FakeOpenRouter& fake) {
            // At least one request must be hanging before the stop, otherwise the test would
            // cancel a run that hadn't reached the provider.
            ASSERT_TRUE(test::waitUntil([&] { return !fake.state().requests.isEmpty(); }, 60000));
            // The result is ignored on purpose: the wait only gives the other parts time to
            // arrive, and the number that did is taken next.
            test::waitUntil([&] { return fake.state().requests.size() == 3; }, 10000);
            sentBeforeCancel = fake.state().requests.size();
            m_stop.request_stop();
        },
        20000);
    EXPECT_TRUE(run.endedInTime);
    ASSERT_TRUE(run.error);
    EXPECT_THROW(std::rethrow_exception(run.error), CancellationError);
    // The stop must also keep back the parts that weren't sent yet, and the attempts that would
    // follow a failed request.
    EXPECT_EQ(run.fake.requests.size(), sentBeforeCancel);
    EXPECT_EQ(QDir(m_folder.filePath("call")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{kClockCallName + ".m4a"});
}

TEST_F(OpenRouterSpeechEngineTest, AnswersWithoutWordTimesAreNotedOnceAndConvertedSlicesRemoved)
{
    const QString recorded = recording(20);
    const QString silent = m_folder.filePath("call/silent.m4a");
    AudioFile file = AudioSlicer::openForReading(recorded);
    // Cuts 10 to 19 s out of the recording as the slice whose answer is expected to have no text.
    AudioSlicer::encode(file, 10, 19, AudioSlicer::settings(SliceFormat::aacMono16k), silent);

    FakeOpenRouter::Behavior behavior;
    behavior.answer = FakeOpenRouter::Answer::segments;
    test::FakeOpenRouterServer server(m_folder.filePath("fake"), behavior);
    // The model takes only FLAC while both slices are .m4a, so each call has to make a converted
    // copy, which should be gone afterwards.
    OpenRouterSpeechEngine speechEngine = engine(server, entry({"flac"}));
    // Needs no lock: the engine is called directly on this thread, without the service and its
    // worker.
    QList<ServiceLine> lines;
    const SpeechReport report{[](const SpeechStatus&) {},
                              [&](Level level, const QString& message, const std::optional<QString>& details) {
                                  lines.append({level, message, details});
                              }};

    const SliceTranscription empty = speechEngine.transcribe(silent, "part", options(true, true), report);
    EXPECT_EQ(empty.text, "");
    EXPECT_FALSE(empty.lacksWordTimes);
    // An answer without text has no words to time, so it says nothing about the model and must not
    // be held against it.
    EXPECT_EQ(m_refusals.options(kModel), QSet<SpeechOption>());

    // The first answer makes the engine remember and warn. The second still reports
    // lacksWordTimes, but adds no second warning.
    for (int time = 0; time < 2; ++time) {
        const SliceTranscription answer = speechEngine.transcribe(recorded, "part", options(true, true), report);
        EXPECT_TRUE(answer.lacksWordTimes);
        EXPECT_FALSE(answer.segments.isEmpty());
    }
    EXPECT_EQ(m_refusals.options(kModel), QSet<SpeechOption>{SpeechOption::wordTimestamps});
    EXPECT_EQ(lines,
              (QList<ServiceLine>{{Level::warning, "Whisper Test doesn't time each word: timing each passage instead",
                                   "OpenRouter answered without them, though they were asked for. Remembered for this "
                                   "model: its next transcriptions don't ask for them, until you choose Ask Again in "
                                   "Settings → Transcription."}}));
    EXPECT_EQ(QDir(m_folder.filePath("call")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{kClockCallName + ".m4a", "silent.m4a"}));
    // One request for each of the three calls: an answer that lacks word times is accepted and not
    // asked for again.
    EXPECT_EQ(server.fake().state().requests.size(), 3);
    for (const FakeOpenRouter::Sent& sent : server.fake().state().requests)
        EXPECT_TRUE(sent.isFLAC);
}

TEST(OpenRouterSpeechEngine, TheZeroRetentionSuggestionIsTheCheapestThatFits)
{
    // `fits` sets speakers and word times together, so a model that doesn't fit lacks both. It
    // matters only in cases whose options ask for them.
    const auto model = [](QString id, QString name, std::optional<double> price, bool zeroRetention, bool fits) {
        ModelInfo info;
        info.id = std::move(id);
        info.name = std::move(name);
        info.price.perHourOfAudio = price;
        info.zeroRetention = zeroRetention;
        SpeechModel speech;
        speech.speakers = fits;
        speech.timestamps = fits ? Timestamps::word : Timestamps::segment;
        info.speech = speech;
        return info;
    };
    // The refused model and the ":batch" variant have the lowest price, 0.01, and fit as well, so
    // a choice by price alone would wrongly land on one of them.
    const ModelInfo refused = model(kModel, "Whisper Test", 0.01, true, true);
    const ModelInfo batch = model("acme/cheap:batch", "Cheap Batch", 0.01, true, true);
    const ModelInfo keeps = model("acme/keeps", "Keeps Data", 0.02, false, true);
    const ModelInfo cheapUnfit = model("acme/cheap", "Cheap", 0.1, true, false);
    const ModelInfo dearFit = model("acme/dear", "Dear", 0.5, true, true);
    const ModelInfo dearFitToo = model("acme/dear-2", "Dear 2", 0.5, true, true);
    const ModelInfo unpricedFit = model("acme/unpriced", "Unpriced", std::nullopt, true, true);
    const ModelInfo item10 = model("acme/item-10", "Item 10", 0.3, true, true);
    const ModelInfo item9 = model("acme/item-9", "Item 9", 0.3, true, true);

    struct Case {
        const char* what;
        TranscriptionOptions options;
        QList<ModelInfo> alternatives;
        std::optional<ModelInfo> expected;
    };
    // With speakers and word times asked for, Dear at 0.5 wins over Cheap at 0.1, which has
    // neither; with nothing asked for, Cheap wins. Where price or name decides, the expected model
    // is listed last, so simply taking the first would fail. "Item 9" comes before "Item 10"
    // because the digits are compared as numbers.
    const QList<Case> cases{
        {"fitting beats cheaper", options(true, true), {refused, batch, keeps, cheapUnfit, unpricedFit, dearFit}, dearFit},
        {"cheapest when nothing is asked", options(false, false), {dearFit, cheapUnfit, unpricedFit}, cheapUnfit},
        {"a price beats none", options(false, false), {unpricedFit, dearFit}, dearFit},
        {"equal prices go by name", options(true, true), {dearFitToo, dearFit}, dearFit},
        {"names compare numbers by value", options(true, true), {item10, item9}, item9},
        {"never the refused nor a variant", options(true, true), {refused, batch}, std::nullopt},
        {"none without alternatives", options(true, true), {}, std::nullopt},
        {"none that keeps no data", options(true, true), {keeps}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenRouterSpeechEngine::zeroRetentionModel(kModel, c.options, c.alternatives), c.expected) << c.what;
}
