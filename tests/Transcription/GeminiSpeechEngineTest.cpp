/*
 * Runs GeminiSpeechEngine over the real CurlTransport against a fake Gemini on a loopback server,
 * and checks the traffic as well as the result. A test builds an Engine, calls transcribe(), then
 * compares the fake's recorded requests and deletions, the statuses and the log with exact lists.
 * Behavior switches on rate limits and hangs, and an Alter callback swaps single answers of the
 * fake. Waits go to a ManualClock, which records them. A deletion can outlast a failed or
 * cancelled call, so those tests destroy the engine before they read what was deleted.
 */
#include "Transcription/GeminiSpeechEngine.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "GeminiTestAudio.h"
#include "GeminiTestKey.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Support/FakeGeminiServer.h"
#include "Support/FailureOf.h"
#include "Support/QtPrinters.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace pm;
using test::failureOf;
using test::FakeGeminiServer;
using test::kGeminiKey;

namespace {

const QByteArray kTwoSpeakersHelloWorld =
    R"({"id":"interactions/job-1","status":"completed","steps":[{"type":"model_output","content":[{"type":"text",)"
    R"("text":"Hello world","annotations":[{"type":"word_info","text":"Hello","speaker":"spk_1","start_offset":"0.100s",)"
    R"("end_offset":"0.450s"},{"type":"word_info","text":"world","speaker":"spk_2","start_offset":"0.500s",)"
    R"("end_offset":"0.850s"}]}]}]})";

// The engine on the real transport against the fake on a loopback server; what it reports
// is collected from whichever thread reports it.
struct Engine {
    // `answers` maps a part's number to the interaction JSON the fake returns for it. The
    // initialiser of `engine` uses server, watch and clock, so these must stay declared before it:
    // members are initialised in declaration order, whatever order the list has.
    explicit Engine(FakeGemini::Behavior behavior = {}, FakeGeminiServer::Alter alter = {},
                    QMap<int, QByteArray> answers = {{1, kTwoSpeakersHelloWorld}})
        : server(kGeminiKey, std::move(answers), std::move(behavior), std::move(alter))
        , engine(std::make_unique<GeminiSpeechEngine>(EngineConnection{
              .baseURL = QUrl(server.apiOrigin()),
              .token = kGeminiKey,
              .transport = std::make_shared<CurlTransport>(server.transportOptions(), nullptr, &watch),
              .clock = &clock}))
    {
    }

    // Both callbacks capture `this`, so the Engine has to outlive whatever still reports through
    // them. The log's level and details are dropped; the tests compare messages alone.
    SpeechReport report()
    {
        return {[this](const SpeechStatus& status) {
                    std::lock_guard lock(mutex);
                    statuses.append(status);
                },
                [this](ActivityEntry::Level, const QString& message, const std::optional<QString>&) {
                    std::lock_guard lock(mutex);
                    log.append(message);
                }};
    }

    SliceTranscription transcribe()
    {
        TranscriptionOptions options;
        options.model = {Route::gemini, "gemini-3.5-transcribe"};
        return engine->transcribe(test::geminiTestSlice(), "Weekly call (part 1 of 3)", options, report());
    }

    // Every request as "<method> <path>", in arrival order.
    QStringList requests() const
    {
        QStringList lines;
        for (const HTTPRequest& request : server.fake().state().requests)
            lines.append(request.method + ' ' + request.url.path());
        return lines;
    }

    FakeGeminiServer server;
    NetworkPathWatch watch;
    ManualClock clock;
    std::mutex mutex;
    QList<SpeechStatus> statuses;
    QStringList log;
    // Declared last, so it is destroyed first: its destructor waits for a deletion still on its
    // way, which may yet log through the mutex and the list above and needs the server running.
    std::unique_ptr<GeminiSpeechEngine> engine;
};

} // namespace

TEST(GeminiSpeechEngine, ASliceIsUploadedTranscribedAndDeletedBeforeItsAnswerReturns)
{
    Engine engine;
    const SliceTranscription answer = engine.transcribe();

    // Read straight after transcribe(), with the engine still alive: the DELETE must have reached
    // the fake before the answer was returned, not merely before the engine was destroyed.
    EXPECT_EQ(engine.requests(), (QStringList{"POST /upload/v1beta/files", "POST /uploads/1", "POST /v1beta/interactions",
                                              "DELETE /v1beta/files/part-1"}));
    EXPECT_EQ(engine.server.fake().state().deleted, QStringList{"files/part-1"});
    EXPECT_EQ(engine.statuses, (QList<SpeechStatus>{SpeechStatus::uploading(), SpeechStatus::transcribing()}));
    // The offsets arrive as text with a unit and come out as seconds: "0.100s" becomes 0.1 and
    // "0.450s" becomes 0.45. Speaker ids pass through unchanged.
    EXPECT_EQ(answer, (SliceTranscription{"Hello world",
                                          {{"Hello", QString("spk_1"), 0.1, 0.45}, {"world", QString("spk_2"), 0.5, 0.85}},
                                          {}, std::nullopt, false}));
    EXPECT_EQ(engine.server.fake().state().keyProblems, QStringList());
    EXPECT_EQ(engine.log, QStringList());
}

TEST(GeminiSpeechEngine, TheUploadIsDeletedWhateverHappensOnceGeminiHasIt)
{
    struct Case {
        const char* name;
        FakeGeminiServer::Alter alter;
        QMap<int, QByteArray> answers;
        std::optional<QString> failure;
        QStringList deleted;
        QStringList log;
    };
    // Replaces the fake's answer to one method and path and leaves its other answers alone. The
    // inner lambda copies its captures, because it is called long after this one has returned.
    const auto onRequest = [](const QString& method, const QString& path, HTTPResponse response) {
        return [=](const HTTPRequest& request, FakeGemini::Answer& answer) {
            if (request.method == method && request.url.path() == path)
                answer.response = response;
        };
    };
    // The file exists at Gemini once the transfer to /uploads/1 was answered, so a failure at the
    // start expects no deletion and the later ones expect one. A refused deletion only logs a
    // line: `failure` is empty there, as the transcript was already in hand.
    const Case cases[] = {
        {"the upload fails", onRequest("POST", "/upload/v1beta/files", FakeGemini::error(400, "Bad request")),
         {{1, kTwoSpeakersHelloWorld}}, "Gemini returned an error (400): Bad request", {}, {}},
        {"Gemini can't process the file",
         onRequest("POST", "/uploads/1",
                   HTTPResponse{200, {}, R"({"file":{"name":"files/part-1","state":"FAILED","error":{"message":"Unsupported audio"}}})"}),
         {{1, kTwoSpeakersHelloWorld}},
         "Gemini couldn't transcribe the recording: Gemini couldn't process the uploaded audio (Unsupported audio)",
         {"files/part-1"}, {}},
        {"the transcription is refused", onRequest("POST", "/v1beta/interactions", FakeGemini::error(401, "Unauthenticated")),
         {{1, kTwoSpeakersHelloWorld}}, "Gemini rejected the API key. Paste another key in Settings → Models.", {"files/part-1"}, {}},
        {"the transcript is incomplete", {}, {{1, R"({"status":"incomplete","outputs":[{"type":"text","text":"Hel"}]})"}},
         "Gemini couldn't transcribe the recording: the transcript of this part came back incomplete (status: incomplete)",
         {"files/part-1"}, {"Gemini flagged the transcript of this part as incomplete"}},
        {"the deletion is refused", onRequest("DELETE", "/v1beta/files/part-1", FakeGemini::error(404, "No such file")),
         {{1, kTwoSpeakersHelloWorld}}, std::nullopt, {"files/part-1"}, {"Couldn't delete the uploaded audio files/part-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine({}, c.alter, c.answers);
        EXPECT_EQ(failureOf([&] { engine.transcribe(); }), c.failure);
        engine.engine.reset();  // waits for a deletion still on its way
        EXPECT_EQ(engine.server.fake().state().deleted, c.deleted);
        // One DELETE request for each expected deletion, so the 404 in the last case must not be
        // tried again.
        EXPECT_EQ(engine.requests().filter("DELETE").size(), c.deleted.size());
        EXPECT_EQ(engine.log, c.log);
    }
}

TEST(GeminiSpeechEngine, ACancelWhileTheInteractionHangsStillDeletesTheUpload)
{
    std::promise<void> asked;
    // A second set_value() on the same promise would throw inside the fake's callback, so a
    // repeated interaction request must not reach it.
    std::once_flag once;
    FakeGemini::Behavior hanging;
    hanging.hanging = 1;
    Engine engine(hanging, [&](const HTTPRequest& request, FakeGemini::Answer&) {
        if (request.url.path() == "/v1beta/interactions")
            std::call_once(once, [&] { asked.set_value(); });
    });
    std::stop_source stop;
    std::exception_ptr outcome;
    std::thread worker([&] {
        // Opened on the worker, the thread that runs transcribe(), so that the stop requested
        // below from the test's thread reaches that call.
        const Cancellation::Scope scope(stop.get_token());
        try {
            engine.transcribe();
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is carried out
            // and looked at after join().
            outcome = std::current_exception();
        }
    });
    // Once the interaction request has arrived, the upload is complete and the answer is pending.
    // Stopping earlier could cancel the upload itself and leave nothing to delete.
    ASSERT_EQ(asked.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    stop.request_stop();
    worker.join();
    EXPECT_THROW(std::rethrow_exception(outcome), CancellationError);
    // The CancellationError may surface before the deletion has finished; destroying the engine
    // waits for it, so the list read next is final.
    engine.engine.reset();
    EXPECT_EQ(engine.server.fake().state().deleted, QStringList{"files/part-1"});
}

TEST(GeminiSpeechEngine, ARateLimitIsReportedWhileItIsWaitedOut)
{
    FakeGemini::Behavior rateLimited;
    rateLimited.rateLimitedFirstAttempt = {1};
    Engine engine(rateLimited);
    EXPECT_EQ(engine.transcribe().text, "Hello world");
    // The engine reports the end of the wait but no second transcribing(), and no second
    // uploading(): the file already at Gemini is used again for attempt 2.
    EXPECT_EQ(engine.statuses, (QList<SpeechStatus>{SpeechStatus::uploading(), SpeechStatus::transcribing(),
                                                    SpeechStatus::rateLimited("Gemini"), SpeechStatus::rateLimitOver()}));
    EXPECT_EQ(engine.clock.sleeps(), QList<double>{65});
    EXPECT_EQ(engine.server.fake().transcriptionAttempts(1), 2);
}

TEST(GeminiSpeechEngine, HasTheLimitsOfGeminisTranscriptionModel)
{
    // There is no transport or clock in this connection, so limits() has to answer without a
    // request.
    const GeminiSpeechEngine engine(EngineConnection{.token = "key"});
    EXPECT_EQ(engine.limits(), (SpeechLimits{1800, 3600, 240, 1, SliceFormat::aacMono16k, true, true, false}));
}
