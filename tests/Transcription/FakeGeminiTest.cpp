/*
 * Passes hand-built requests straight to FakeGemini's answer() and checks both the responses and
 * the record it keeps in state(). A fake remembers uploads, attempts and key problems from one
 * request to the next, so the order of the calls within a test is part of what is tested. The
 * helpers build the requests of an upload and a transcription: a start that yields an upload
 * address, the transfer of the file to it, then an interaction that names the stored part.
 */
#include "Transcription/FakeGemini.h"

#include "GeminiTestAudio.h"
#include "GeminiTestKey.h"
#include "Support/QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pm;
using test::kGeminiKey;

namespace {

// Both name the same machine and port but differ in the host, so an expected address shows which
// of the two bases it was built from.
const QUrl kAPI("http://127.0.0.1:8123");
const QUrl kUploads("http://localhost:8123");

HTTPRequest request(const QString& method, const QString& address, QMap<QString, QString> headers = {},
                    std::optional<HTTPRequest::Body> body = std::nullopt)
{
    return {method, QUrl(address), std::move(headers), std::move(body), 60};
}

// Without a size the header is left out altogether, which differs from declaring a wrong one.
HTTPRequest start(std::optional<QString> size = "100")
{
    QMap<QString, QString> headers{{"x-goog-api-key", kGeminiKey}};
    if (size)
        headers.insert("X-Goog-Upload-Header-Content-Length", *size);
    return request("POST", "http://127.0.0.1:8123/upload/v1beta/files", headers);
}

// Carries no API key: the fake notes a key sent to the upload address as a problem.
HTTPRequest transfer(int upload, const QString& file)
{
    return request("POST", QString("http://localhost:8123/uploads/%1").arg(upload),
                   {{"X-Goog-Upload-Command", "upload, finalize"}, {"X-Goog-Upload-Offset", "0"}},
                   HTTPRequest::Body::fromFile(file));
}

HTTPRequest interactionFor(int part)
{
    // The slashes are written as "\/", which JSON allows and a parser reads as "/". The part is
    // therefore found only if the body is parsed, not by searching its raw bytes for
    // "files/part-".
    const QByteArray body = R"({"input":[{"type":"audio","uri":"http:\/\/127.0.0.1:8123\/v1beta\/files\/part-)"
        + QByteArray::number(part) + R"("}]})";
    return request("POST", "http://127.0.0.1:8123/v1beta/interactions", {{"x-goog-api-key", kGeminiKey}},
                   HTTPRequest::Body::fromData(body));
}

// The answer to a transfer wraps the file's description in "file", while a GET of the file gives
// it bare; both are read here. A missing state comes out as an empty string.
QString stateIn(const HTTPResponse& response)
{
    const QJsonObject top = QJsonDocument::fromJson(response.body).object();
    return (top.contains("file") ? top.value("file").toObject() : top).value("state").toString();
}

QString writeStereo48k()
{
    const QString path = QDir::temp().filePath("stereo.m4a");
    // One second: 48,000 frames of two samples each. append() below is given the count of frames,
    // not of samples.
    std::vector<float> silence(48000 * 2, 0.0f);
    AudioFileWriter writer = AudioFileWriter::create(
        path, {.container = AudioEncoding::Container::m4a, .sampleRate = 48000, .channels = 2, .bitRate = 128000});
    writer.append(silence.data(), 48000);
    writer.finish();
    return path;
}

} // namespace

TEST(FakeGemini, NumbersUploadsByTheirStartAndRecordsWhatArrived)
{
    FakeGemini::Behavior behavior;
    behavior.processingFirst = true;
    FakeGemini fake(kGeminiKey, {}, behavior, kAPI, kUploads);
    const QString slice = test::geminiTestSlice();

    const HTTPResponse started = fake.answer(start(std::nullopt)).response;
    EXPECT_EQ(started.header("x-goog-upload-url"), "http://localhost:8123/uploads/1");
    // The number is still 1, as the start before it used none up. This one declares the slice's
    // true size, so the first upload is recorded without a remark.
    EXPECT_EQ(fake.answer(start(QString::number(QFileInfo(slice).size()))).response.header("x-goog-upload-url"),
              "http://localhost:8123/uploads/1")
        << "a start without a declared size stores nothing";
    // The first file is PROCESSING when it arrives and ACTIVE when asked about; the second,
    // further down, is ACTIVE at once under the same behaviour.
    EXPECT_EQ(stateIn(fake.answer(transfer(1, slice)).response), "PROCESSING");
    EXPECT_EQ(stateIn(fake.answer(request("GET", "http://127.0.0.1:8123/v1beta/files/part-1",
                                          {{"x-goog-api-key", kGeminiKey}})).response),
              "ACTIVE");
    // Declares 7 bytes for a much larger stereo file, to get both remarks into one description.
    fake.answer(start("7"));
    EXPECT_EQ(stateIn(fake.answer(transfer(2, writeStereo48k())).response), "ACTIVE");
    // Upload 3 was never started and its file doesn't exist. The request is refused and adds no
    // upload, yet it counts among the seven requests.
    EXPECT_EQ(fake.answer(transfer(3, QDir::temp().filePath("missing.m4a"))).response.status, 400);

    const FakeGemini::State state = fake.state();
    ASSERT_EQ(state.uploads.size(), 2);
    EXPECT_EQ(state.uploads[0].description(), "1.00 s");
    EXPECT_EQ(state.uploads[1].description(), "1.00 s (wrong format) (wrong size)");
    EXPECT_EQ(state.requests.size(), 7);
}

TEST(FakeGemini, NotesEveryKeyThatIsWrongMissingOrSentWithTheAudio)
{
    FakeGemini fake(kGeminiKey, {}, {}, kAPI, kUploads);
    // In order: the right key under a header name in other letter case, which is accepted; a wrong
    // key; no key; a key sent along with the audio; and an upload without one, which is as it
    // should be. So the second, third and fourth are noted.
    const HTTPRequest requests[] = {
        request("GET", "http://127.0.0.1:8123/v1beta/files/part-1", {{"X-Goog-Api-Key", kGeminiKey}}),
        request("GET", "http://127.0.0.1:8123/v1beta/files/part-2", {{"x-goog-api-key", "other"}}),
        request("DELETE", "http://127.0.0.1:8123/v1beta/files/part-3"),
        request("POST", "http://localhost:8123/uploads/4", {{"x-goog-api-key", kGeminiKey}}),
        request("POST", "http://localhost:8123/uploads/5"),
    };
    for (const HTTPRequest& asked : requests)
        fake.answer(asked);
    EXPECT_EQ(fake.state().keyProblems,
              (QStringList{"GET http://127.0.0.1:8123/v1beta/files/part-2", "DELETE http://127.0.0.1:8123/v1beta/files/part-3",
                           "POST http://localhost:8123/uploads/4"}));
    // The deletion is recorded although its request had no key.
    EXPECT_EQ(fake.state().deleted, QStringList{"files/part-3"});
}

TEST(FakeGemini, AnswersEachPartsTranscriptionAsItsBehaviourSays)
{
    FakeGemini::Behavior behavior;
    // Part 1 is in both sets, and its first attempt is answered 503, so failing goes before rate
    // limiting. Second attempts succeed.
    behavior.failingFirstAttempt = {1};
    behavior.rateLimitedFirstAttempt = {1, 2};
    behavior.pending = {3};
    FakeGemini fake(kGeminiKey, {{1, "one"}, {2, "two"}, {3, "three"}}, behavior, kAPI, kUploads);
    struct Case {
        HTTPRequest request;
        int status;
        QByteArray body;  // empty: not compared
    };
    // The rows run in order against one fake, so a repeated row is a second attempt. Posting
    // pending part 3 again names the same job, and its text comes only from the GET of that job.
    // Part 4 has no text and the last body names no part, so both get 400.
    const Case cases[] = {
        {interactionFor(1), 503, {}},
        {interactionFor(1), 200, "one"},
        {interactionFor(2), 429, {}},
        {interactionFor(2), 200, "two"},
        {interactionFor(3), 200, R"({"id":"interactions\/job-3","status":"in_progress"})"},
        {interactionFor(3), 200, R"({"id":"interactions\/job-3","status":"in_progress"})"},
        {request("GET", "http://127.0.0.1:8123/v1beta/interactions/job-3", {{"x-goog-api-key", kGeminiKey}}), 200, "three"},
        {request("GET", "http://127.0.0.1:8123/v1beta/interactions/job-9", {{"x-goog-api-key", kGeminiKey}}), 404, {}},
        {interactionFor(4), 400, {}},
        {request("POST", "http://127.0.0.1:8123/v1beta/interactions", {{"x-goog-api-key", kGeminiKey}},
                 HTTPRequest::Body::fromData(R"({"input":[]})")),
         400, {}},
    };
    for (const Case& c : cases) {
        const HTTPResponse response = fake.answer(c.request).response;
        EXPECT_EQ(response.status, c.status) << c.request.url.toString().toStdString();
        if (!c.body.isEmpty()) {
            EXPECT_EQ(response.body, c.body);
        }
    }
    EXPECT_EQ(fake.transcriptionAttempts(1), 2);
    EXPECT_EQ(fake.transcriptionAttempts(2), 2);
    // Two posts; fetching the job isn't an attempt.
    EXPECT_EQ(fake.transcriptionAttempts(3), 2);
    EXPECT_EQ(fake.state().transcriptionBodies.size(), 7);
    EXPECT_EQ(fake.state().keyProblems, QStringList());
}
