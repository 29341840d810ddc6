/*
 * Drives a GeminiClient through uploads, interactions, polls and deletions against scripted
 * answers, and checks the requests it sends, the pauses it makes, the lines it logs and the
 * sentences it fails with. Scripted ties together the client, a MockTransport, a manual clock and
 * a log. The inTurn() handlers feed it answers by request index, so the order of a case's answers
 * must match the order in which the client asks. Most tests are tables whose rows each get a fresh
 * Scripted, which keeps counts, sleeps and log lines from carrying over.
 */
#include "Transcription/GeminiClient.h"

#include "Foundation/URLError.h"
#include "GeminiTestKey.h"
#include "Network/MockTransport.h"
#include "Support/FailureOf.h"
#include "Support/Messages.h"
#include "Support/QtPrinters.h"
#include "Transcription/TranscriptionError.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace pm;
using test::failureOf;
using test::kGeminiKey;

namespace {

const QString kOrigin = "https://gemini.test";

// A completed interaction in a single model step. Its status ends the polling, so the tests use it
// as the last answer of a successful run.
const QByteArray kHelloWorld =
    R"({"id":"interactions/abc","status":"completed","steps":[{"type":"model_output","content":[{"type":"text",)"
    R"("text":"Hello world","annotations":[{"type":"word_info","text":"Hello","speaker":"spk_1","start_offset":"0.1s",)"
    R"("end_offset":"0.4s"},{"type":"word_info","text":"world","speaker":"spk_1","start_offset":"0.5s","end_offset":"0.8s"}]}]}]})";

struct LogLine {
    ActivityEntry::Level level;
    QString message;
    std::optional<QString> details;
};

// A client whose transport answers from a script and whose time passes only in its sleeps.
struct Scripted {
    // The client gets pointers into this object: the clock's address and a log callback that
    // captures this. A Scripted must therefore stay where it was built, as a copy's client would
    // still write to the first one's log and clock.
    explicit Scripted(MockTransport::Handler handler, HTTPPacing pacing = HTTPPacing::engines())
        : transport(std::make_shared<MockTransport>(std::move(handler)))
        , client({.baseURL = QUrl(kOrigin),
                  .token = kGeminiKey,
                  .transport = transport,
                  .pacing = pacing,
                  .log = [this](ActivityEntry::Level level, const QString& message,
                                const std::optional<QString>& details) { log.append({level, message, details}); },
                  .clock = &clock},
                 SliceFormat::aacMono16k, nullptr)
    {
    }

    // The paths of the requests sent with one method, in sending order and without host or query,
    // so that the POST which starts an interaction can be checked apart from the GETs that poll
    // it.
    QStringList paths(const QString& method) const
    {
        QStringList paths;
        for (const HTTPRequest& request : transport->requests()) {
            if (request.method == method)
                paths.append(request.url.path());
        }
        return paths;
    }

    QStringList messages() const { return test::messagesOf(log); }

    // Members are initialised in this order, whatever the constructor lists. The client comes last
    // because it is built from the transport and the clock and logs into log; it is also destroyed
    // first, while they still exist.
    ManualClock clock;
    QList<LogLine> log;
    std::shared_ptr<MockTransport> transport;
    GeminiClient client;
};

HTTPResponse ok(const QByteArray& body)
{
    return MockTransport::response(200, body, {{"content-type", "application/json"}});
}

// The answers in order; the last one repeats.
MockTransport::Handler inTurn(QList<HTTPResponse> answers)
{
    // The answers are captured by copy, so the handler outlives the caller's list. The index is
    // held at the last position: with two answers, requests 0, 1, 2 get answers 0, 1, 1. An empty
    // list has no valid index.
    return [answers](const HTTPRequest&, int index) { return answers.at(std::min<qsizetype>(index, answers.size() - 1)); };
}

// Successful JSON answers with these bodies, in order; the last one repeats.
MockTransport::Handler inTurn(const QList<QByteArray>& bodies)
{
    QList<HTTPResponse> answers;
    for (const QByteArray& body : bodies)
        answers.append(ok(body));
    return inTurn(answers);
}


// The status goes out twice, as the HTTP status and as the code in the body. The message is pasted
// into the JSON unescaped, so it must hold no quotes or backslashes.
HTTPResponse googleError(int status, const QByteArray& message)
{
    return MockTransport::response(status, R"({"error":{"code":)" + QByteArray::number(status) + R"(,"message":")" + message
                                               + R"("}})");
}


// Name and address are the same for any state and match the bodies that the tests script, so a
// file returned after polling can be compared whole with uploaded("ACTIVE"). The last member,
// empty here, is the reason that decodeFile() reads from an error.
GeminiClient::UploadedFile uploaded(std::optional<QString> state)
{
    return {"files/part-1", kOrigin + "/v1beta/files/part-1", std::move(state), std::nullopt};
}

TranscriptionOptions geminiOptions()
{
    TranscriptionOptions options;
    options.model = {Route::gemini, "gemini-3.5-transcribe"};
    return options;
}

} // namespace

TEST(GeminiClient, WaitsWhileGeminiProcessesTheUploadedFile)
{
    // sleeps also gives the number of expected reads, because the client pauses before each read.
    // A file that needs no waiting is returned without a request, and its scripted answer goes
    // unused.
    struct Case {
        const char* name;
        std::optional<QString> stateAfterTransfer;
        QList<QByteArray> reads;  // the answers to the client's reads of the file, the last repeating
        QList<double> sleeps;
        std::optional<QString> failure;
        std::optional<QString> endState;  // of the file returned
    };
    const QByteArray processing = R"({"name":"files/part-1","uri":"https://gemini.test/v1beta/files/part-1","state":"PROCESSING"})";
    const QByteArray active = R"({"name":"files/part-1","uri":"https://gemini.test/v1beta/files/part-1","state":"ACTIVE"})";
    // A missing state counts as ready, just like ACTIVE, and comes back still missing. The pauses
    // grow by half: 2, then 3, then 4.5 seconds. An ACTIVE answer without a uri is still a
    // failure, since the file then has no address to use.
    const Case cases[] = {
        {"active at once", "ACTIVE", {active}, {}, {}, "ACTIVE"},
        {"no state at all", std::nullopt, {active}, {}, {}, std::nullopt},
        {"processing, then active", "PROCESSING", {active}, {2}, {}, "ACTIVE"},
        {"processing for three reads", "PROCESSING", {processing, processing, active}, {2, 3, 4.5}, {}, "ACTIVE"},
        {"failed on a read", "PROCESSING",
         {R"({"name":"files/part-1","state":"FAILED","error":{"code":3,"message":"Unsupported audio"}})"}, {2},
         "Gemini couldn't transcribe the recording: Gemini couldn't process the uploaded audio (Unsupported audio)", {}},
        {"active without an address", "PROCESSING", {R"({"name":"files/part-1","state":"ACTIVE"})"}, {2},
         "Unexpected answer from Gemini: the uploaded file has no address", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripted scripted(inTurn(c.reads));
        GeminiClient::UploadedFile file;
        const std::optional<QString> failure =
            failureOf([&] { file = scripted.client.waitUntilActive(uploaded(c.stateAfterTransfer)); });
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(scripted.clock.sleeps(), c.sleeps);
        // One GET of the file per pause. Comparing the total count as well, on the next line,
        // rules out requests with another method.
        EXPECT_EQ(scripted.paths("GET"), QStringList(c.sleeps.size(), "/v1beta/files/part-1"));
        EXPECT_EQ(scripted.transport->count(), c.sleeps.size());
        // On failure nothing was assigned to file, so there is no result to compare.
        if (!c.failure) {
            EXPECT_EQ(file, uploaded(c.endState));
        }
    }
}

TEST(GeminiClient, GivesUpWaitingAfterTheLongestWait)
{
    struct Case {
        const char* name;
        HTTPResponse answer;
        // Both waits, for a file and for an interaction, run through the same checks below, so
        // they must keep the same pauses and the same limit.
        std::function<void(const GeminiClient&)> work;
        QString failure;
    };
    const Case cases[] = {
        {"a file always processing",
         ok(R"({"name":"files/part-1","uri":"https://gemini.test/v1beta/files/part-1","state":"PROCESSING"})"),
         [](const GeminiClient& client) { client.waitUntilActive(uploaded("PROCESSING")); },
         "Gemini couldn't transcribe the recording: the uploaded audio was still being processed after 45 minutes"},
        {"an interaction always in progress", ok(R"({"id":"interactions/abc","status":"in_progress"})"),
         [](const GeminiClient& client) { client.transcribe(uploaded("ACTIVE"), geminiOptions()); },
         "Gemini couldn't transcribe the recording: still not finished after 45 minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripted scripted(inTurn({c.answer}));
        EXPECT_EQ(failureOf([&] { c.work(scripted.client); }), c.failure);
        const QList<double> sleeps = scripted.clock.sleeps();
        // Guards the slicing below, and makes sure that at least one pause follows the five
        // growing ones.
        ASSERT_GT(sleeps.size(), 5);
        // Each pause is 1.5 times the one before. The next would be 10.125 * 1.5 = 15.1875, which
        // the limit of 15 seconds cuts, and it stays at 15 from there.
        EXPECT_EQ(sleeps.first(5), (QList<double>{2, 3, 4.5, 6.75, 10.125}));
        EXPECT_EQ(sleeps.mid(5), QList<double>(sleeps.size() - 5, 15.0));
        const double waited = std::accumulate(sleeps.begin(), sleeps.end(), 0.0);
        // 45 minutes are 2700 seconds. The first five pauses make 26.375, and 179 more of 15 bring
        // the sum to 2711.375. Without the last it is 2696.375, still under the limit, so the
        // client stops at the first pause that reaches it.
        EXPECT_GE(waited, 2700);
        EXPECT_LT(waited - sleeps.last(), 2700) << "one pause too many";
    }
}

TEST(GeminiClient, PollsARunningInteractionUntilItEnds)
{
    struct Case {
        const char* name;
        QList<QByteArray> answers;  // to the POST, then to each poll; the last repeats
        QStringList polls;
        QList<double> sleeps;
        std::optional<QString> failure;
    };
    // An id is polled under /v1beta/interactions/ whether or not it already carries the
    // interactions/ prefix, which must not be doubled. A running answer with a missing or empty id
    // fails at once, without a pause or a GET, as there is nothing to poll. The failed poll shows
    // that a later answer needs no id once it has ended.
    const Case cases[] = {
        {"finished at once", {kHelloWorld}, {}, {}, {}},
        {"an id with its prefix", {R"({"id":"interactions/abc","status":"in_progress"})", kHelloWorld},
         {"/v1beta/interactions/abc"}, {2}, {}},
        {"a bare id", {R"({"id":"v1_ChdXS0l4","status":"queued"})", kHelloWorld},
         {"/v1beta/interactions/v1_ChdXS0l4"}, {2}, {}},
        {"two polls",
         {R"({"id":"interactions/abc","status":"queued"})", R"({"id":"interactions/abc","status":"in_progress"})",
          kHelloWorld},
         {"/v1beta/interactions/abc", "/v1beta/interactions/abc"}, {2, 3}, {}},
        {"running without an id", {R"({"status":"in_progress"})"}, {}, {},
         "Unexpected answer from Gemini: the transcription isn't finished and has no id to check it with"},
        {"running with an empty id", {R"({"id":"","status":"queued"})"}, {}, {},
         "Unexpected answer from Gemini: the transcription isn't finished and has no id to check it with"},
        {"failed on a poll",
         {R"({"id":"interactions/abc","status":"in_progress"})",
          R"({"status":"failed","errors":[{"code":3,"message":"Audio is too long"}]})"},
         {"/v1beta/interactions/abc"}, {2}, "Gemini couldn't transcribe the recording: Audio is too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripted scripted(inTurn(c.answers));
        SliceTranscription answer;
        EXPECT_EQ(failureOf([&] { answer = scripted.client.transcribe(uploaded("ACTIVE"), geminiOptions()); }), c.failure);
        // The interaction is posted once, however many polls follow; a second POST would start
        // another transcription.
        EXPECT_EQ(scripted.paths("POST"), QStringList{"/v1beta/interactions"});
        EXPECT_EQ(scripted.paths("GET"), c.polls);
        EXPECT_EQ(scripted.clock.sleeps(), c.sleeps);
        // The polls must carry the key in the header just as the POST does. With the path removed,
        // a query would remain in the text, so this comparison also shows that nothing is added
        // there.
        for (const HTTPRequest& request : scripted.transport->requests()) {
            EXPECT_EQ(request.headers.value("x-goog-api-key"), kGeminiKey) << request.url.toString().toStdString();
            EXPECT_EQ(request.url.toString(QUrl::RemovePath), kOrigin);
        }
        if (!c.failure) {
            EXPECT_EQ(answer.text, "Hello world");
        }
    }
}

TEST(GeminiClient, AnIncompleteTranscriptIsFlaggedAndFails)
{
    // Both statuses bring some text along, yet the call fails rather than return part of a
    // transcript as if it were whole. The status appears in the error and in the log's details,
    // while the log message stays the same.
    for (const QString status : {"incomplete", "budget_exceeded"}) {
        const QByteArray body = R"({"status":")" + status.toUtf8()
            + R"(","steps":[{"type":"model_output","content":[{"type":"text","text":"Only the start"}]}]})";
        Scripted scripted(inTurn({ok(body)}));
        EXPECT_EQ(failureOf([&] { scripted.client.transcribe(uploaded("ACTIVE"), geminiOptions()); }),
                  "Gemini couldn't transcribe the recording: the transcript of this part came back incomplete (status: "
                      + status + ")");
        // Stops the test before log[0] is read from an empty log.
        ASSERT_EQ(scripted.log.size(), 1);
        EXPECT_EQ(scripted.log[0].level, ActivityEntry::Level::warning);
        EXPECT_EQ(scripted.log[0].message, "Gemini flagged the transcript of this part as incomplete");
        EXPECT_EQ(scripted.log[0].details, "status: " + status);
    }
}

TEST(GeminiClient, ATransientFailureIsRetriedUnderTheLabelOfItsStep)
{
    struct Case {
        const char* name;
        std::function<void(const GeminiClient&)> work;
        // One answer per expected request, with the 503 placed at the step under test. For the
        // poll it comes second, after the POST was answered with an interaction in progress.
        QList<HTTPResponse> answers;
        QString line;
    };
    const HTTPResponse overloaded = googleError(503, "The model is overloaded");
    const Case cases[] = {
        {"the interaction's request",
         [](const GeminiClient& client) { client.transcribe(uploaded("ACTIVE"), geminiOptions()); },
         {overloaded, ok(kHelloWorld)}, "Transcribing failed (503 The model is overloaded); retrying in 2 s"},
        {"a poll of the interaction",
         [](const GeminiClient& client) { client.transcribe(uploaded("ACTIVE"), geminiOptions()); },
         {ok(R"({"id":"interactions/abc","status":"in_progress"})"), overloaded, ok(kHelloWorld)},
         "Checking the transcription failed (503 The model is overloaded); retrying in 2 s"},
        {"a read of the uploaded file", [](const GeminiClient& client) { client.waitUntilActive(uploaded("PROCESSING")); },
         {overloaded, ok(R"({"name":"files/part-1","uri":"u","state":"ACTIVE"})")},
         "Checking the uploaded audio failed (503 The model is overloaded); retrying in 2 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripted scripted(inTurn(c.answers));
        EXPECT_EQ(failureOf([&] { c.work(scripted.client); }), std::nullopt);
        // Comparing the whole list shows that the retry is logged once and that the ordinary
        // pauses between polls leave no line.
        EXPECT_EQ(scripted.messages(), QStringList{c.line});
        // Equal counts mean that each scripted answer was used once, so the failed request was
        // repeated a single time and the last answer never had to repeat.
        EXPECT_EQ(scripted.transport->count(), c.answers.size());
    }
}

TEST(GeminiClient, ADeletionIsSentOnceAndItsFailureOnlyLogged)
{
    struct Case {
        const char* name;
        // A whole handler rather than a list of answers, because the case without a connection has
        // to throw instead of answering.
        MockTransport::Handler handler;
        QList<LogLine> log;
    };
    const Case cases[] = {
        {"deleted", inTurn({ok("{}")}), {}},
        {"not found", inTurn({googleError(404, "File not found")}),
         {{ActivityEntry::Level::warning, "Couldn't delete the uploaded audio files/part-1",
           QString("404 File not found")}}},
        {"overloaded, never retried", inTurn({googleError(503, "The model is overloaded")}),
         {{ActivityEntry::Level::warning, "Couldn't delete the uploaded audio files/part-1",
           QString("503 The model is overloaded")}}},
        {"no connection",
         [](const HTTPRequest&, int) -> HTTPResponse { throw URLError(URLError::notConnectedToInternet); },
         {{ActivityEntry::Level::warning, "Couldn't delete the uploaded audio files/part-1",
           URLError(URLError::notConnectedToInternet).localizedDescription()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scripted scripted(c.handler);
        // Called without failureOf(), so an exception escaping from deleteFile() would fail the
        // test. A deletion that goes wrong must reach the caller as no more than a warning in the
        // log.
        scripted.client.deleteFile("files/part-1");
        // The request counts even when its handler throws. A single one, also after the 503 that
        // other steps retry, shows that deletions bypass the retries.
        ASSERT_EQ(scripted.transport->count(), 1);
        const HTTPRequest request = scripted.transport->requests().first();
        EXPECT_EQ(request.method, "DELETE");
        EXPECT_EQ(request.url, QUrl(kOrigin + "/v1beta/files/part-1"));
        EXPECT_EQ(request.headers.value("x-goog-api-key"), kGeminiKey);
        EXPECT_FALSE(request.body);
        ASSERT_EQ(scripted.log.size(), c.log.size());
        // LogLine has no comparison of its own, so its fields are compared one by one; the size
        // check above keeps the indexes valid.
        for (qsizetype i = 0; i < c.log.size(); ++i) {
            EXPECT_EQ(scripted.log[i].level, c.log[i].level);
            EXPECT_EQ(scripted.log[i].message, c.log[i].message);
            EXPECT_EQ(scripted.log[i].details, c.log[i].details);
        }
    }
}

TEST(GeminiClient, APathIsPercentEncodedBehindTheOrigin)
{
    Scripted scripted(inTurn({ok("{}")}));
    // Left as they are, # would start a fragment and ? a query, and the path would be cut short at
    // "files/a b". The slash stays a separator, and the lone % becomes %25.
    scripted.client.deleteFile("files/a b#c?d%");
    // The encoded form is compared because toString() may show some escapes, such as the space,
    // decoded again.
    EXPECT_EQ(scripted.transport->requests().first().url.toEncoded(), kOrigin + "/v1beta/files/a%20b%23c%3Fd%25");
}

TEST(GeminiClient, ReadsAFileResourceBareOrWrappedInFile)
{
    struct Case {
        QByteArray body;
        std::optional<GeminiClient::UploadedFile> file;
        QString failure;
    };
    // The resource is taken from "file" when that is an object and from the top level otherwise.
    // Optional fields of the wrong type read as absent, such as the uri 7 or an error that is a
    // plain text. The name is required: missing, empty or numeric, it makes the answer unexpected.
    // A JSON array is refused with the same sentence as a body that isn't JSON.
    const Case cases[] = {
        {R"({"file":{"name":"files/up1","uri":"https://x.test/up1","mimeType":"audio/m4a","state":"ACTIVE"}})",
         GeminiClient::UploadedFile{"files/up1", QString("https://x.test/up1"), QString("ACTIVE"), std::nullopt}, {}},
        {R"({"name":"files/up1","uri":"https://x.test/up1","state":"PROCESSING"})",
         GeminiClient::UploadedFile{"files/up1", QString("https://x.test/up1"), QString("PROCESSING"), std::nullopt}, {}},
        {R"({"file":"not an object","name":"files/top","uri":7,"state":null})",
         GeminiClient::UploadedFile{"files/top", std::nullopt, std::nullopt, std::nullopt}, {}},
        {R"({"file":{"name":"files/bad","state":"FAILED","error":{"code":3,"message":"Unsupported audio"}}})",
         GeminiClient::UploadedFile{"files/bad", std::nullopt, QString("FAILED"), QString("Unsupported audio")}, {}},
        {R"({"name":"files/bad","error":"Unsupported audio"})",
         GeminiClient::UploadedFile{"files/bad", std::nullopt, std::nullopt, std::nullopt}, {}},
        {"not JSON", std::nullopt, "Unexpected answer from Gemini: the Files API's answer isn't JSON"},
        {R"(["files/up1"])", std::nullopt, "Unexpected answer from Gemini: the Files API's answer isn't JSON"},
        {R"({"file":{"uri":"https://x.test/up1"}})", std::nullopt,
         "Unexpected answer from Gemini: the Files API didn't name the uploaded file"},
        {R"({"name":""})", std::nullopt, "Unexpected answer from Gemini: the Files API didn't name the uploaded file"},
        {R"({"name":12})", std::nullopt, "Unexpected answer from Gemini: the Files API didn't name the uploaded file"},
    };
    for (const Case& c : cases) {
        // Stays empty when decodeFile() throws, which is what the failing cases expect.
        std::optional<GeminiClient::UploadedFile> file;
        const std::optional<QString> failure = failureOf([&] { file = GeminiClient::decodeFile(c.body); });
        // No failure is turned into an empty string, so the cases that succeed can leave their
        // failure as {}.
        EXPECT_EQ(failure.value_or(QString()), c.failure) << c.body.constData();
        EXPECT_EQ(file, c.file) << c.body.constData();
    }
}
