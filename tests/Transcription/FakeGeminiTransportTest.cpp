// The in-process Gemini fake: its API at Gemini's origin and its uploads at another host, so a
// key sent with the audio is noticed; a held answer ends at once when the task is cancelled.

#include "Transcription/FakeGeminiTransport.h"

#include "Core/AppInfo.h"
#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Support/QtPrinters.h"
#include "Transcription/GeminiAPI.h"

#include <QElapsedTimer>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace pm;

namespace {

const QString kTransportKey = QStringLiteral("fake-transport-key");

// Builds a request without a body. The key goes in the header by default; passing std::nullopt
// leaves the header out altogether instead of sending it empty, which is how the test below asks
// without a key.
HTTPRequest transportRequest(const QString& method, const QString& url, const std::optional<QString>& key = kTransportKey)
{
    HTTPRequest made;
    made.method = method;
    made.url = QUrl(url);
    if (key)
        made.headers.insert(GeminiAPI::kKeyHeader, *key);
    return made;
}

QString apiAddress(const QString& path)
{
    return QLatin1String(AppInfo::kGeminiOrigin) + path;
}

} // namespace

TEST(FakeGeminiTransport, HandsOutUploadAddressesOnItsOwnHostAndNoticesAKeySentThere)
{
    FakeGeminiTransport transport(kTransportKey, {});
    HTTPRequest start = transportRequest("POST", apiAddress("/upload/v1beta/files"));
    start.headers.insert(GeminiAPI::kUploadLengthHeader, "1234");
    const HTTPResponse started = transport.send(start);
    EXPECT_EQ(started.header(GeminiAPI::kUploadURLHeader), QStringLiteral("https://uploads.example.test/uploads/1"));

    // The upload address with the key: answered all the same, but listed.
    transport.send(transportRequest("POST", "https://uploads.example.test/uploads/1"));
    // The opposite mistake, an API address asked without the key, is listed too. The start request
    // above took the key to the API's own origin, so it is not among the problems, which are
    // expected in the order sent.
    transport.send(transportRequest("GET", apiAddress("/v1beta/files/part-1"), std::nullopt));
    EXPECT_EQ(transport.fake().state().keyProblems,
              (QStringList{"POST https://uploads.example.test/uploads/1", "GET " + apiAddress("/v1beta/files/part-1")}));
}

TEST(FakeGeminiTransport, AHeldAnswerEndsAtOnceWhenTheTaskIsCancelled)
{
    FakeGemini::Behavior behavior;
    behavior.hanging = 1;
    FakeGeminiTransport transport(kTransportKey, {}, behavior);
    HTTPRequest transcribe = transportRequest("POST", apiAddress("/v1beta/interactions"));
    transcribe.body = HTTPRequest::Body::fromData(R"({"input": [{"uri": "https://x.example.test/files/part-1"}]})");

    std::stop_source stop;
    // Brings the outcome back to the test's thread: null if send returned, else what it threw. An
    // exception that left the thread's function would end the whole program through
    // std::terminate.
    std::promise<std::exception_ptr> ended;
    std::thread sender([&] {
        // Opened on the sender's own thread and around the call, so that the stop requested from
        // the test's thread reaches this send.
        const Cancellation::Scope scope(stop.get_token());
        try {
            transport.send(transcribe);
            ended.set_value(nullptr);
        } catch (...) {
            ended.set_value(std::current_exception());
        }
    });
    // The stop must not come before the request has reached the fake, so this waits until the
    // attempt for part 1 is counted.
    while (transport.fake().transcriptionAttempts(1) == 0)
        std::this_thread::yield();
    QElapsedTimer timer;
    timer.start();
    stop.request_stop();
    // Blocks until the sender has set the promise, so the time measured runs from the stop to the
    // end of send.
    const std::exception_ptr error = ended.get_future().get();
    sender.join();
    EXPECT_LT(timer.elapsed(), 10000);  // the hold is 60 s
    // Must be fatal, since std::rethrow_exception may not be given a null pointer.
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), CancellationError);
}
