/*
 * Sends a fake transcription server slices of one generated recording and checks both its answers
 * and the state it keeps: the requests recorded, their order, the issues noted and how many were
 * under way. A slice is encoded to a file, read back, wrapped as Base64 in a JSON request and
 * handed to the fake by a direct call. Each test makes its own fake, so its state starts empty,
 * but the recording, the slices and the folder for received audio are shared by the suite. The
 * last test goes through the transport on a second thread, so that a held request can be cancelled
 * from outside.
 */
#include "Transcription/FakeOpenRouter.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"
#include "Transcription/AudioSlicer.h"
#include "Transcription/ClockRecording.h"
#include "Transcription/FakeOpenRouterTransport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <stop_token>
#include <thread>

using namespace pm;

namespace {

// Serves both as the address the fakes are given and as the URL post asks for. The two must agree:
// another path on the same host and port is answered as a bad request.
const QString kAddress = QStringLiteral("http://127.0.0.1:9/api/v1/audio/transcriptions");

class FakeOpenRouterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that TearDownTestSuite decides when it goes: deleting the
        // QTemporaryDir removes the recording, the slices and the received folder with it.
        s_folder = new QTemporaryDir;
        ClockRecording::write(s_folder->filePath("clock.m4a"), 60);
    }

    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    // The stretch of the clock recording as a slice file's bytes.
    static QByteArray cut(double from, double to, SliceFormat format = SliceFormat::flacMono16k)
    {
        // The bounds and the format make the name, so different slices don't overwrite each other:
        // cut(31.5, 40) writes cut-31.5-40 with the format's extension. The same slice cut again
        // writes to the same path.
        const QString path = s_folder->filePath(QStringLiteral("cut-%1-%2.%3").arg(from).arg(to).arg(fileExtension(format)));
        AudioFile file = AudioSlicer::openForReading(s_folder->filePath("clock.m4a"));
        AudioSlicer::encode(file, from, to, AudioSlicer::settings(format), path);
        QFile written(path);
        // ASSERT_TRUE can't stand in a function that returns a value. If the file doesn't open,
        // the failure is recorded and the test goes on with empty bytes.
        EXPECT_TRUE(written.open(QIODevice::ReadOnly));
        return written.readAll();
    }

    // The format is stated apart from the audio, so a test can name one that doesn't fit the
    // bytes. Extra fields are the caller's, but model and input_audio are inserted last and
    // replace any of the same name.
    static HTTPRequest post(const QByteArray& audio, const QString& format, QJsonObject fields = {})
    {
        fields.insert("model", "acme/whisper");
        fields.insert("input_audio", QJsonObject{{"data", QString::fromLatin1(audio.toBase64())}, {"format", format}});
        HTTPRequest request;
        request.method = "POST";
        request.url = QUrl(kAddress);
        // The fake notes a request without the right key or without a title as an issue, so both
        // are sent by default.
        request.headers = {{"Authorization", QStringLiteral("Bearer ") + FakeOpenRouter::kKey},
                           {"X-OpenRouter-Title", "Parleyminder"}};
        request.body = HTTPRequest::Body::fromData(QJsonDocument(fields).toJson());
        return request;
    }

    static QString receivedFolder()
    {
        // Succeeds when the folder is already there, so each test may call this again.
        QDir(s_folder->path()).mkpath("received");
        return s_folder->filePath("received");
    }

    FakeOpenRouter fake(FakeOpenRouter::Behavior behavior = {})
    {
        // Replaces any address the caller set. The fake returned below is built directly in the
        // caller's variable, with no copy or move.
        behavior.address = kAddress;
        return FakeOpenRouter(receivedFolder(), behavior);
    }

    static QString messageOf(const HTTPResponse& response)
    {
        // A missing object or message reads as an empty string, which is why a successful answer
        // can be compared with "" below.
        return QJsonDocument::fromJson(response.body).object().value("error").toObject().value("message").toString();
    }

    static inline QTemporaryDir* s_folder = nullptr;
};

} // namespace

TEST_F(FakeOpenRouterTest, APartTellsWhereInTheCallItStarts)
{
    FakeOpenRouter server = fake();
    // No field of the request says where the slice starts, so the 31.5 expected below has to come
    // from the audio itself. The duration is 40 - 31.5 = 8.5 seconds, within a hundredth.
    const HTTPResponse answer = server.send(post(cut(31.5, 40), "flac"));
    EXPECT_EQ(answer.status, 200);
    const FakeOpenRouter::State state = server.state();
    ASSERT_EQ(state.requests.size(), 1);
    EXPECT_EQ(state.requests[0].audioStart, 31.5);
    EXPECT_NEAR(state.requests[0].duration, 8.5, 0.01);
    EXPECT_TRUE(state.requests[0].isMono16k && state.requests[0].isFLAC);
    // The recorded fields keep the format but not the Base64 audio.
    EXPECT_EQ(state.requests[0].fields.value("input_audio").toObject(), (QJsonObject{{"format", "flac"}}));
    EXPECT_EQ(state.order, QList<double>{31.5});
    EXPECT_EQ(state.issues, QStringList());
    EXPECT_EQ(QDir(s_folder->filePath("received")).entryList(QDir::Files), QStringList());
}

TEST_F(FakeOpenRouterTest, RequestsItCannotReadAreAnsweredAndNotRecorded)
{
    FakeOpenRouter server = fake();
    HTTPRequest get = post(cut(0, 10), "flac");
    get.method = "GET";
    HTTPRequest elsewhere = post(cut(0, 10), "flac");
    elsewhere.url = QUrl("http://127.0.0.1:9/api/v1/chat/completions");
    HTTPRequest fromFile = post({}, "flac");
    fromFile.body = HTTPRequest::Body::fromFile(s_folder->filePath("clock.m4a"));
    HTTPRequest notBase64 = post({}, "flac");
    // Valid JSON whose data holds no Base64 characters. The text "not audio" below is encoded
    // properly by post, so it gets past that step and is refused as audio instead.
    notBase64.body = HTTPRequest::Body::fromData(R"({"input_audio":{"data":"!!","format":"flac"}})");
    // A wrong method, address, kind of body or format name is a bad request; a well-formed request
    // whose audio is refused, such as the cuts of 0.5 and 1.2 seconds, gets the other message. The
    // length 6 keeps the null character and the x after it in the format, which would otherwise
    // end at "flac".
    const QList<std::pair<HTTPRequest, QString>> cases{
        {get, "Bad request"},
        {elsewhere, "Bad request"},
        {fromFile, "Bad request"},
        {notBase64, "Bad request"},
        {post(cut(0, 0.5), "flac"), "Unreadable audio"},
        {post(cut(20.9, 22.1), "flac"), "Unreadable audio"},
        {post("not audio", "flac"), "Unreadable audio"},
        {post(cut(0, 10), QString::fromUtf8("flac\0x", 6)), "Bad request"},
        {post(cut(0, 10), "../flac"), "Bad request"},
        {post(cut(0, 10), ""), "Bad request"},
    };
    for (const auto& [request, message] : cases) {
        const HTTPResponse answer = server.send(request);
        EXPECT_EQ(answer.status, 400) << message.toStdString();
        EXPECT_EQ(messageOf(answer), message);
    }
    EXPECT_EQ(server.state().requests.size(), 0);
    EXPECT_EQ(server.state().most, 0);
    EXPECT_EQ(QDir(s_folder->filePath("received")).entryList(QDir::Files | QDir::Hidden), QStringList());
    // A format such as ../flac has a path in it, so the parent folder is searched as well. Hidden
    // files are asked for because a plain listing leaves them out.
    EXPECT_EQ(QDir(s_folder->path()).entryList({"received-*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(FakeOpenRouterTest, RefusalsComeInTheirOrderAndCredentialsAreChecked)
{
    FakeOpenRouter::Behavior behavior;
    behavior.refusedFormats = {"wav"};
    // wav is in both lists, and the first case shows that the explained refusal wins; m4a is only
    // in this one and gets the bare message.
    behavior.unexplainedFormats = {"wav", "m4a"};
    behavior.unexplainedWordTimes = true;
    behavior.refusedFields = {{"diarize", "Speaker diarization is not supported"}};
    // The limit itself is allowed: a slice of 10 seconds is answered with 200, one of 10.5 with
    // 504.
    behavior.longestAudio = 10;
    FakeOpenRouter server = fake(behavior);
    const QByteArray flac = cut(0, 10);
    struct Case {
        HTTPRequest request;
        int status;
        QString message;
    };
    const QList<Case> cases{
        {post(cut(0, 10, SliceFormat::wavMono16k), "wav"), 400, "Unsupported audio format: wav"},
        {post(cut(0, 10, SliceFormat::aacMono16k), "m4a"), 400, "Provider returned 400"},
        {post(flac, "flac", {{"timestamp_granularities", QJsonArray{"segment", "word"}}}), 400, "Provider returned 400"},
        {post(flac, "flac", {{"diarize", true}}), 400, "Speaker diarization is not supported"},
        {post(cut(0, 10.5), "flac"), 504, "The operation was aborted due to timeout"},
        {post(flac, "flac", {{"timestamp_granularities", QJsonArray{"segment"}}}), 200, ""},
    };
    for (const Case& c : cases) {
        const HTTPResponse answer = server.send(c.request);
        EXPECT_EQ(answer.status, c.status) << c.message.toStdString();
        EXPECT_EQ(messageOf(answer), c.message);
    }
    HTTPRequest anonymous = post(flac, "flac");
    // Replaces all the headers, so the title goes too and both issues are expected. A wrong key is
    // noted just as a missing one would be.
    anonymous.headers = {{"authorization", "Bearer other"}};
    server.send(anonymous);
    EXPECT_EQ(server.state().issues, (QStringList{"no key", "no title"}));
    // The six cases and the anonymous request: refusals for format, fields or length are recorded,
    // unlike the unreadable requests of the test before.
    EXPECT_EQ(server.state().requests.size(), 7);
}

TEST_F(FakeOpenRouterTest, TheZeroRetentionRefusalStillRecordsTheRequest)
{
    FakeOpenRouter::Behavior behavior;
    behavior.zeroRetentionRefusal = true;
    FakeOpenRouter server = fake(behavior);
    const HTTPResponse answer = server.send(post(cut(0, 10), "flac"));
    EXPECT_EQ(answer.status, 404);
    EXPECT_TRUE(messageOf(answer).startsWith("No endpoints found matching your data policy (Zero data retention)."));
    EXPECT_EQ(server.state().requests.size(), 1);
}

TEST_F(FakeOpenRouterTest, EachBlockOfTheCallNumbersItsSpeakersAnew)
{
    FakeOpenRouter server = fake();
    // Asks for an answer directly, without audio; the arguments are the start and the duration in
    // seconds. Moving the start from 24.9 to 25 crosses into another block, and the first
    // speaker's number changes from 0 to 1.
    const auto firstSpeaker = [&](double from) {
        return server.answer(from, 20).value("words").toArray().first().toObject().value("speaker").toInt();
    };
    EXPECT_EQ(firstSpeaker(24.9), 0);
    EXPECT_EQ(firstSpeaker(25), 1);

    const QJsonObject opening = server.answer(0, 6);
    EXPECT_EQ(opening.value("text").toString(), "Hello everyone, thanks for joining. Hi Alice.");
    EXPECT_EQ(opening.value("words").toArray().first().toObject(),
              (QJsonObject{{"word", "Hello"}, {"start", 1}, {"end", 1.28}, {"speaker", 0}}));
    EXPECT_EQ(opening.value("words").toArray().last().toObject(),
              (QJsonObject{{"word", "Alice"}, {"start", 5.35}, {"end", 5.63}, {"speaker", 1}}));
    // JSON numbers are compared exactly, so the cost is written as a product and not as a rounded
    // decimal.
    EXPECT_EQ(opening.value("usage").toObject(), (QJsonObject{{"seconds", 6}, {"cost", 6 * 0.0001}}));
    EXPECT_EQ(server.answer(10, 9).value("words").toArray(), QJsonArray());
}

TEST_F(FakeOpenRouterTest, AHeldAnswerEndsWithTheCallersCancellation)
{
    // Both ways of holding an answer must give way to a cancellation, each tried on a transport of
    // its own.
    for (const bool hangs : {true, false}) {
        FakeOpenRouter::Behavior behavior;
        behavior.address = kAddress;
        behavior.hangs = hangs;
        behavior.outOfOrder = !hangs;
        FakeOpenRouterTransport transport(receivedFolder(), behavior);
        const HTTPRequest request = post(cut(0, 10), "flac");
        std::stop_source stop;
        std::atomic<bool> cancelled = false;
        std::atomic<bool> ended = false;
        // Declared after all it captures, so at the end of each round it is joined before they are
        // destroyed.
        std::jthread caller([&] {
            const Cancellation::Scope scope(stop.get_token());
            try {
                transport.send(request);
            } catch (const CancellationError&) {
                cancelled = true;
            }
            // Set last, so once the test sees it, cancelled has its final value: still false if
            // send returned normally.
            ended = true;
        });
        // Waits until the request is under way, so that the stop interrupts a held answer and not
        // a call yet to begin.
        ASSERT_TRUE(test::spinUntil([&] { return transport.state().now == 1; }));
        QElapsedTimer elapsed;
        elapsed.start();
        stop.request_stop();
        ASSERT_TRUE(test::spinUntil([&] { return ended.load(); }));
        EXPECT_LT(elapsed.elapsed(), 200) << (hangs ? "hangs" : "outOfOrder");
        EXPECT_TRUE(cancelled);
        // The cancelled request is no longer under way, but the peak of 1 remains. Its start is
        // missing from the order, where the answered request of the first test was listed.
        EXPECT_EQ(transport.state().now, 0);
        EXPECT_EQ(transport.state().most, 1);
        EXPECT_EQ(transport.state().order, QList<double>());
    }
    EXPECT_EQ(QDir(receivedFolder()).entryList(QDir::Files), QStringList());
}
