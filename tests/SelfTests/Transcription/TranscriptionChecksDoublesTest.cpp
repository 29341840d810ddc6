// The transcription suite's doubles and fixtures: the recorder and its logging function, the
// scripted engine's timing and bookkeeping, the Gemini client it builds, scripted answers and
// the scripted call as the suite splits it.

#include "SelfTests/Transcription/TranscriptionChecks.h"

#include "Core/AppInfo.h"
#include "Foundation/Cancellation.h"
#include "Network/MockTransport.h"
#include "Network/RequestHeader.h"
#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"
#include "Transcription/GeminiClient.h"
#include "Transcription/GeminiInteraction.h"
#include "Transcription/TranscriptionError.h"

#include <QDate>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <gtest/gtest.h>
#include <thread>

namespace pm {
namespace {

SliceTranscription said(const QString& text)
{
    return ScriptedSpeech::transcription({{std::nullopt, 0, text}}, 0, false, 0.35);
}

// Both callbacks drop what they get, for calls whose progress and log lines don't matter to the
// test.
SpeechReport quietReport()
{
    return {[](const SpeechStatus&) {}, [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {}};
}

TEST(TranscriptionChecksDoubles, ARecorderCollectsEverythingAppendedFromManyThreadsAndLogLines)
{
    auto recorder = std::make_shared<Recorder<LogLine>>();
    const ActivityLogFunction log = recorder->logger();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is copied, because the loop changes its variable while earlier threads
        // still run. The log function is copied too, so four copies append to one recorder.
        threads.emplace_back([log, t] {
            for (int i = 0; i < 50; ++i)
                log(ActivityEntry::Level::warning, QStringLiteral("%1-%2").arg(t).arg(i), std::nullopt);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Logged after the joins, so this line must be the last one collected.
    log(ActivityEntry::Level::error, "last", QStringLiteral("details"));

    const QList<LogLine> lines = recorder->collected();
    // Four threads with 50 lines each, and the one after them, make 201.
    ASSERT_EQ(lines.size(), 201);
    EXPECT_EQ(lines.last(), (LogLine{ActivityEntry::Level::error, "last", QStringLiteral("details")}));
    // 201 lines with 201 different messages mean that no line was lost or stored twice.
    QSet<QString> messages;
    for (const LogLine& line : lines)
        messages.insert(line.message);
    EXPECT_TRUE(messages.contains("0-49") && messages.contains("3-0"));
    EXPECT_EQ(messages.size(), 201);
}

TEST(TranscriptionChecksDoubles, TheFakeEngineAnswersPartOneLastAndFailsAPartWithoutAnAnswer)
{
    const SpeechLimits limits{60, 60, 60, 2};
    auto engine = TranscriptionChecks::fakeEngine(limits, {{1, said("first")}, {2, said("second")}});
    EXPECT_EQ(engine->limits(), limits);

    // Part 1 takes at least 0.4 s and the others 0.05 s, so among parts started together part 1
    // answers last. That lets the suite see whether results are put in order by part and not by
    // arrival.
    const struct {
        QString file;
        double atLeast;
        std::optional<QString> text;
    } cases[] = {
        {"/tmp/part-1.m4a", 0.4, QStringLiteral("first")},
        {"/tmp/part-2.m4a", 0.05, QStringLiteral("second")},
        {"/tmp/part-3.m4a", 0.05, std::nullopt},
        {"/tmp/slice.m4a", 0.05, std::nullopt},  // no number: part 0
    };
    for (const auto& each : cases) {
        QElapsedTimer timer;
        timer.start();
        try {
            const SliceTranscription answer = engine->transcribe(each.file, "name", {}, quietReport());
            // When no answer is expected, the fallback text makes this comparison fail if the call
            // returns instead of throwing.
            EXPECT_EQ(answer.text, each.text.value_or("(no answer expected)")) << each.file.toStdString();
        } catch (const TranscriptionError& error) {
            EXPECT_FALSE(each.text) << each.file.toStdString();
            // The number in the message comes from the file's name, so "slice.m4a" must be
            // reported as part 0.
            EXPECT_EQ(error.detail(), QStringLiteral("no answer for part %1").arg(ScriptedSpeechEngine::partNumber(each.file)));
        }
        // The timer counts whole milliseconds, so one is allowed for: part 1 passes from 399 ms
        // on.
        EXPECT_GE(timer.elapsed(), qint64(each.atLeast * 1000) - 1) << each.file.toStdString();
        // Checked after failed calls as well, since a call that throws must also be taken off the
        // count.
        EXPECT_EQ(engine->running(), 0);
    }
    EXPECT_EQ(engine->calls().size(), 4);
}

TEST(TranscriptionChecksDoubles, TheFakeEngineCountsCallsUnderWayAtOnceAndACancelledCallStaysRecorded)
{
    auto engine = TranscriptionChecks::fakeEngine({60, 60, 60, 2}, {{1, said("first")}, {2, said("second")}});
    // Must come before the threads start. Without it the first call could end before the second
    // begins, and two would not be seen under way at once.
    engine->hold();
    std::vector<std::thread> threads;
    for (int part : {1, 2})
        threads.emplace_back([engine, part] { engine->transcribe(QStringLiteral("/tmp/part-%1.m4a").arg(part), "n", {}, quietReport()); });
    // A failure here must not leave the test, because destroying threads that aren't joined ends
    // the whole program. The calls are therefore released and joined in either case.
    EXPECT_TRUE(test::spinUntil([&] { return engine->running() == 2; }));
    engine->releaseAll();
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(engine->most(), 2);
    EXPECT_EQ(engine->running(), 0);


    std::stop_source stopped;
    stopped.request_stop();
    // Makes the token current for this thread until the test ends. Stop was requested beforehand,
    // so the call below finds itself cancelled and throws, although part 1 has an answer.
    const Cancellation::Scope scope(stopped.get_token());
    EXPECT_THROW(engine->transcribe("/tmp/part-1.m4a", "n", {}, quietReport()), CancellationError);
    EXPECT_EQ(engine->running(), 0);
    // The two released calls and the cancelled one.
    EXPECT_EQ(engine->calls().size(), 3);
}

TEST(TranscriptionChecksDoubles, TheClientSendsTheSuitesKeyToGeminiAndLogsIntoTheRecorder)
{
    // Each request is answered with status 500. The deletion must still return normally, and the
    // failure shows up in the log instead.
    auto transport = std::make_shared<MockTransport>([](const HTTPRequest&, int) { return MockTransport::response(500); });
    auto log = std::make_shared<Recorder<LogLine>>();
    TranscriptionChecks::client(transport, log)->deleteFile("files/abc");

    const QList<HTTPRequest> requests = transport->requests();
    // The first request is read below, which an empty list doesn't allow.
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.first().method, "DELETE");
    EXPECT_EQ(requests.first().url.toString(), QLatin1String(AppInfo::kGeminiOrigin) + "/v1beta/files/abc");
    EXPECT_EQ(requestHeader(requests.first(), "x-goog-api-key"), TranscriptionChecks::key());
    EXPECT_FALSE(log->collected().isEmpty());
}

TEST(TranscriptionChecksDoubles, InteractionAnswersCarryOnlyWhatTheWordsHaveAndReadBackAlike)
{
    SliceTranscription slice;
    slice.text = "Hi you";
    // One word has nothing but its text, the other a speaker and both times, so the optional
    // fields are tested both absent and present.
    slice.words = {{"Hi", std::nullopt, std::nullopt, std::nullopt}, {"you", QStringLiteral("spk_1"), 1.28, 3.63}};
    const QJsonObject answer = QJsonDocument::fromJson(TranscriptionChecks::interactionJSON(slice, "interactions/x", "completed")).object();
    const QJsonArray steps = answer["steps"].toArray();
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].toObject()["type"], "user_input");
    const QJsonArray annotations = steps[1].toObject()["content"].toArray()[0].toObject()["annotations"].toArray();
    // Qt returns an object's keys sorted, so the whole list can be compared. A speaker or time
    // written as null would show up as an extra key.
    EXPECT_EQ(annotations[0].toObject().keys(), (QStringList{"text", "type"}));
    // Offsets are written as seconds with three decimals and an "s", so 1.28 becomes "1.280s".
    EXPECT_EQ(annotations[1].toObject()["start_offset"], "1.280s");
    EXPECT_EQ(GeminiInteraction::decode(TranscriptionChecks::interactionJSON(slice, "i", "completed")).transcription(), slice);

    // Without words the key itself is left out, not written as an empty list.
    const QJsonObject plain = QJsonDocument::fromJson(TranscriptionChecks::interactionJSON(said(""), "i", "completed")).object();
    EXPECT_FALSE(plain["steps"].toArray()[1].toObject()["content"].toArray()[0].toObject().contains("annotations"));
}

TEST(TranscriptionChecksDoubles, TheScriptedCallsPartsPlaceTheirWordsLateAndLabelPeopleDifferently)
{
    const QMap<int, SliceTranscription> labeled = TranscriptionChecks::dialogTranscriptions(true);
    const QMap<int, SliceTranscription> unlabeled = TranscriptionChecks::dialogTranscriptions(false);
    ASSERT_EQ(labeled.keys(), (QList<int>{1, 2, 3}));
    const TranscribedWord great = labeled[2].words.first();
    EXPECT_EQ(great.text, "Great");
    EXPECT_NEAR(*great.start, 11.12, 1e-9);
    EXPECT_EQ(great.speaker, QStringLiteral("spk_2"));
    EXPECT_EQ(labeled[1].words.first().speaker, QStringLiteral("spk_1"));
    EXPECT_TRUE(labeled[3].text.endsWith("Thanks. I agree with the new date."));
    for (int part : labeled.keys()) {
        // Removing the speakers from a copy of the labeled words must give the unlabeled ones,
        // which proves that texts and times don't depend on the labels.
        QList<TranscribedWord> stripped = labeled[part].words;
        for (TranscribedWord& word : stripped)
            word.speaker.reset();
        EXPECT_EQ(unlabeled[part].words, stripped) << part;
        EXPECT_EQ(GeminiInteraction::decode(TranscriptionChecks::dialogAnswers()[part]).transcription(), labeled[part]) << part;
    }
}

TEST(TranscriptionChecksDoubles, TodayReadsBackAsTodaysDate)
{
    // The date is taken before and after the call, so a run across midnight passes with either
    // day.
    const QDate before = QDate::currentDate();
    const QDate read = QLocale::c().toDate(TranscriptionChecks::today(), "d MMM yyyy");
    EXPECT_TRUE(read == before || read == QDate::currentDate()) << TranscriptionChecks::today().toStdString();
}

TEST(TranscriptionChecksDoubles, ALineIsTheSegmentAsTheTranscriptShowsIt)
{
    // 6.2 s is shown as the whole second 00:00:06. Without a time and speaker, brackets, colon and
    // leading blank go too.
    EXPECT_EQ(TranscriptionChecks::line({6.2, QStringLiteral("Speaker 2"), "Fine."}), "[00:00:06] Speaker 2: Fine.");
    EXPECT_EQ(TranscriptionChecks::line({std::nullopt, std::nullopt, "Plain."}), "Plain.");
}

} // namespace
} // namespace pm
