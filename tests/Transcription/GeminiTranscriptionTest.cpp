/*
 * Sends a 600-second recording through TranscriptionService and GeminiSpeechEngine to a fake
 * Gemini on a loopback server, and follows it from the cutting into parts to the text of the
 * written transcript. The service runs on a worker thread while the main thread waits in
 * waitUntil(), since progress is delivered on the main thread. Part 2 fails once and part 3 is
 * rate limited once, so one run covers the plain path and both kinds of repeat. The request list,
 * the progress steps and the final text are each compared as a whole, which fixes their order too.
 */
#include "Transcription/GeminiSpeechEngine.h"

#include "Foundation/AppError.h"
#include "GeminiTestKey.h"
#include "Library/EventLoopWaiting.h"
#include "Network/CurlTransport.h"
#include "Network/NetworkPathWatch.h"
#include "Support/FakeGeminiServer.h"
#include "Support/QtPrinters.h"
#include "Transcription/SyntheticRecording.h"
#include "Transcription/Transcript.h"
#include "Transcription/TranscriptionService.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace pm;
using Progress = TranscriptionProgress;
using test::kGeminiKey;

namespace {

// The recording's file name without its suffix; the warning about a failed attempt is expected to
// carry it as its details.
const QString kWeeklyCallName = "2026-09-26 14.03 Weekly Call";

// Part n's interaction: "Part n says hello", its words a second apart from `start`
// (seconds of the part's own audio).
QByteArray interaction(int part, double start)
{
    QJsonArray words;
    const QStringList said = QStringLiteral("Part %1 says hello").arg(part).split(' ');
    for (qsizetype i = 0; i < said.size(); ++i) {
        // For part 2 with start 25 the four words begin at 25, 26, 27 and 28 s and last half a
        // second each, so the first is written as "25s" to "25.5s".
        const double at = start + double(i);
        words.append(QJsonObject{{"type", "word_info"},
                                 {"text", said[i]},
                                 {"speaker", "spk_1"},
                                 {"start_offset", QString::number(at) + "s"},
                                 {"end_offset", QString::number(at + 0.5) + "s"}});
    }
    const QJsonObject content{{"type", "text"}, {"text", said.join(' ')}, {"annotations", words}};
    const QJsonObject step{{"type", "model_output"}, {"content", QJsonArray{content}}};
    const QJsonObject body{{"id", QStringLiteral("interactions/job-%1").arg(part)},
                           {"status", "completed"},
                           {"steps", QJsonArray{step}}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

struct LoggedLine {
    ActivityEntry::Level level;
    QString message;
    std::optional<QString> details;

    bool operator==(const LoggedLine&) const = default;
};

} // namespace

TEST(GeminiTranscription, ARecordingGoesToGeminiOnePartAtATimeEachDeletedBeforeTheNext)
{
    QTemporaryDir folder;
    const QString audio = folder.filePath(kWeeklyCallName + ".m4a");
    // 600 s cut at a sliceDuration of 200 gives three parts. The later ones start 20 s early, so
    // part 2 covers 180 to 400 s and part 3 covers 380 to 600 s.
    SyntheticRecording::writeRecording(audio, 600, 16000, 1, {});

    FakeGemini::Behavior behavior;
    // Both sets hold part numbers: attempt 1 of part 2 gets a 503 and attempt 1 of part 3 a rate
    // limit, while part 1 succeeds at once.
    behavior.failingFirstAttempt = {2};
    behavior.rateLimitedFirstAttempt = {3};
    // Past the 20 s that each later part repeats of the one before.
    test::FakeGeminiServer server(kGeminiKey, {{1, interaction(1, 5)}, {2, interaction(2, 25)}, {3, interaction(3, 25)}},
                                  behavior);
    NetworkPathWatch watch;
    ManualClock clock;
    GeminiSpeechEngine engine(
        EngineConnection{.baseURL = QUrl(server.apiOrigin()),
                         .token = kGeminiKey,
                         .transport = std::make_shared<CurlTransport>(server.transportOptions(), nullptr, &watch),
                         .pacing = HTTPPacing{3, 0.01, 0.01, 0.01, 30},
                         .clock = &clock});

    // Guards `lines` alone, because the service may log from a thread other than the one that
    // reads them.
    std::mutex mutex;
    QList<LoggedLine> lines;
    const TranscriptionService service(
        folder.filePath("tmp"),
        [&](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            std::lock_guard lock(mutex);
            lines.append({level, message, details});
        },
        [](const ModelChoice&, std::exception_ptr, const QString&, const QDateTime&) {}, clock);
    TranscriptionOptions options;
    options.model = {Route::gemini, "gemini-3.5-transcribe"};
    options.modelName = "Gemini 3.5 Transcribe";
    options.sliceDuration = 200;

    QList<Progress> progress;  // main thread
    std::optional<QString> transcript;
    std::optional<QString> failure;
    // Set as the worker's last step, after `transcript` or `failure` is written, so whoever sees
    // it true finds the outcome in place.
    std::atomic<bool> done = false;
    std::thread worker([&] {
        try {
            transcript = service.transcribe(audio, options, engine, [&](const Progress& step) { progress.append(step); });
        } catch (const std::exception& error) {
            failure = AppError::description(error);
        }
        done = true;
    });
    // Waiting here rather than in join() keeps the main thread free to receive the progress steps;
    // join() then has almost nothing left to wait for.
    EXPECT_TRUE(test::waitUntil([&] { return done.load(); }, 110000));
    worker.join();
    ASSERT_TRUE(transcript) << failure.value_or("").toStdString();

    const FakeGemini::State state = server.fake().state();
    // Part 2 should give its start, its transfer, two interactions and one deletion. Comparing the
    // whole list shows that a repeat reuses the upload and that no part begins before the one
    // before it is deleted. The number of interactions is taken from the fake itself, so the
    // counts for parts 2 and 3 are checked on their own below.
    QStringList expected;
    for (int part = 1; part <= 3; ++part) {
        expected << "POST /upload/v1beta/files" << QString("POST /uploads/%1").arg(part);
        for (int attempt = 0; attempt < server.fake().transcriptionAttempts(part); ++attempt)
            expected << "POST /v1beta/interactions";
        expected << QString("DELETE /v1beta/files/part-%1").arg(part);
    }
    QStringList requests;
    for (const HTTPRequest& request : state.requests)
        requests.append(request.method + ' ' + request.url.path());
    EXPECT_EQ(requests, expected);
    EXPECT_EQ(server.fake().transcriptionAttempts(2), 2);
    EXPECT_EQ(server.fake().transcriptionAttempts(3), 2);
    EXPECT_EQ(state.keyProblems, QStringList());
    // Fatal on purpose, as the durations below index into this list.
    ASSERT_EQ(state.uploads.size(), 3);
    for (const FakeGemini::Upload& upload : state.uploads) {
        EXPECT_TRUE(upload.isMono16kAAC && upload.sizeMatches) << upload.description().toStdString();
    }
    EXPECT_NEAR(state.uploads[0].duration, 200, 0.05);
    // 200 s of its own plus the 20 s repeated from part 1.
    EXPECT_NEAR(state.uploads[1].duration, 220, 0.05);

    // The 503 on part 2 leaves no trace in the progress, only a warning in the log. The rate limit
    // on part 3 does show, and its end brings transcribing(3, 3) back.
    EXPECT_EQ(progress, (QList<Progress>{Progress::preparing(), Progress::uploading(1, 3), Progress::transcribing(1, 3),
                                         Progress::uploading(2, 3), Progress::transcribing(2, 3), Progress::uploading(3, 3),
                                         Progress::transcribing(3, 3), Progress::rateLimited(3, 3, "Gemini"),
                                         Progress::transcribing(3, 3), Progress::finishing()}));
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(lines.contains(LoggedLine{ActivityEntry::Level::warning,
                                              "Transcribing failed (503 The model is overloaded); retrying in 1 s",
                                              kWeeklyCallName}));
    }

    QFile written(*transcript);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QStringList said;
    // Joining the segments first keeps the check independent of how the words were grouped. A word
    // lost or doubled where two parts meet would show up in the joined text.
    for (const Transcript::Segment& segment : Transcript::parse(QString::fromUtf8(written.readAll())).segments)
        said.append(segment.text);
    EXPECT_EQ(said.join(' '), "Part 1 says hello Part 2 says hello Part 3 says hello");
}
