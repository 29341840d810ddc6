/*
 * Runs whole transcriptions with a scripted engine and synthetic recordings, and checks the
 * transcript file, log lines, usage reports, progress and the audio of the slices. A test writes a
 * recording, builds an engine from limits and canned answers, and calls the fixture's
 * transcribe(), which runs the service on a worker thread while the main thread turns its event
 * loop. The service's callbacks and the engine's observer fill lists guarded by one mutex, and
 * tests read copies of them. A test that checks slices must call listen() before transcribe(). The
 * lists keep growing when one test transcribes several times, unless it clears them.
 */
#include "Transcription/TranscriptionService.h"

#include "Foundation/AppError.h"
#include "Foundation/Cancellation.h"
#include "Foundation/FilePaths.h"
#include "Library/EventLoopWaiting.h"
#include "Support/QtPrinters.h"
#include "Transcription/AudioSlicer.h"
#include "Transcription/ScriptedSpeechEngine.h"
#include "Transcription/SyntheticRecording.h"
#include "Transcription/TranscriptionError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>

using namespace pm;

namespace {

using Level = ActivityEntry::Level;
using Progress = TranscriptionProgress;

constexpr double kLength = 150;
// Uneven gaps, so that the beeps heard in a slice tell where its audio begins.
const QList<double> kBeeps = {3, 31, 47, 57, 83, 97, 109, 137};
// The dot in "14.03" belongs to the name: the expected transcript is this whole name plus ".txt",
// so only the real extension may be replaced.
const QString kName = QStringLiteral("2026-09-26 14.03 Test Call");

// One activity entry as the service logged it. The defaulted comparison covers level, message and
// details, so a test that compares lines pins down all three.
struct Line {
    Level level;
    QString message;
    std::optional<QString> details;

    bool operator==(const Line&) const = default;
};

// Lets a failed comparison print both lines readably. Missing details appear as "(none)", which
// keeps them apart from details that are present but empty.
std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << int(line.level) << " " << line.message.toStdString() << " | "
               << line.details.value_or(QStringLiteral("(none)")).toStdString();
}

// What a slice file held while its engine call ran.
struct Heard {
    int part = 0;
    double seconds = 0;
    QList<double> onsets;
    mode_t fileMode = 0;
    mode_t folderMode = 0;
};

// One usage report from the service. A null outcome stands for success; after a failure it holds
// the exception that ended the transcription.
struct Usage {
    ModelChoice model;
    std::exception_ptr outcome;
    QString audioPath;
};

// Limits that plan 50 s spans: the automatic slice of 70 s includes the 20 s lead-in, so 70 - 20 =
// 50 s of new audio per part. The 1800 s limits are far above that and don't interfere unless a
// test lowers them.
SpeechLimits grokLimits(int slicesAtOnce = 3)
{
    SpeechLimits limits;
    limits.longestAnnotatedSlice = 1800;
    limits.longestPlainSlice = 1800;
    limits.automaticSlice = 70;
    limits.slicesAtOnce = slicesAtOnce;
    limits.audioFormat = SliceFormat::flacMono16k;
    limits.wordTimestamps = true;
    limits.segmentTimestamps = true;
    return limits;
}

// Word timestamps are on, which is what lets the parts overlap; diarization is off. The model
// names here reappear in the expected log lines and transcript header, so changing them breaks
// those checks.
TranscriptionOptions grokOptions()
{
    TranscriptionOptions options;
    options.model = {Route::openRouter, QStringLiteral("x-ai/grok-stt")};
    options.modelName = QStringLiteral("Grok STT 1.0");
    options.diarization = false;
    options.wordTimestamps = true;
    return options;
}

// Words one step apart from `start` (seconds of the slice's audio), optionally with a speaker.
SliceTranscription spoken(const QString& text, double start, std::optional<QString> speaker = std::nullopt)
{
    // For "Part 1 says hello" from 5, the words start at 5, 5.4, 5.8 and 6.2 and last 0.3 s,
    // leaving a gap of 0.1 s between them.
    SliceTranscription answer;
    answer.text = text;
    double at = start;
    for (const QString& word : text.split(' ')) {
        answer.words.append({word, speaker, at, at + 0.3});
        at += 0.4;
    }
    return answer;
}

// One answer per part; the words lie in the part's own span, past its lead-in.
SliceTranscription answerFor(int part)
{
    // Part 2's slice begins at 30 s of the recording, so its words start at 30 + 25 = 55 s, after
    // the boundary at 50 s. Part 3's start at 80 + 25 = 105 s, after the one at 100 s. Part 1 has
    // no lead-in, so 5 s is already its own audio.
    return spoken(QStringLiteral("Part %1 says hello").arg(part), part == 1 ? 5 : 25);
}

// Predicts where the beeps fall in a slice cut from audioStart to end. For 30 to 100 s, the beeps
// at 31, 47, 57, 83 and 97 s are expected at 1, 17, 27, 53 and 67 s.
QList<double> expectedOnsets(double audioStart, double end)
{
    QList<double> onsets;
    for (const double beep : kBeeps) {
        // A beep too close to the end of the slice is left out: 0.2 s must still fit after its
        // start.
        if (beep >= audioStart && beep + 0.2 <= end)
            onsets.append(beep - audioStart);
    }
    return onsets;
}

// Gives the permission bits without the file type, so a regular file with mode 0100600 yields
// 0600. A failed stat yields 0, which can't match the modes the tests expect.
mode_t modeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Holds everything one test shares: a temporary folder, a fixed clock, the service and the lists
// its callbacks fill. GoogleTest builds a new fixture for each test, so nothing recorded in one
// test reaches the next.
class TranscriptionServiceTest : public testing::Test {
protected:
    // How a run ended: the transcript's path when the service returned, or the exception it threw.
    // One of the two stays empty.
    struct Ending {
        std::optional<QString> transcript;
        std::exception_ptr error;
    };

    // The callbacks lock because the main thread may read the lists while the service is still
    // working, as the overlap test does when it waits for a warning.
    TranscriptionServiceTest()
        : m_service(m_temporary, [this](Level level, const QString& message, const std::optional<QString>& details) {
              std::lock_guard lock(m_mutex);
              m_lines.append({level, message, details});
          },
                    [this](const ModelChoice& model, std::exception_ptr outcome, const QString& audio, const QDateTime&) {
                        std::lock_guard lock(m_mutex);
                        m_usage.append({model, std::move(outcome), audio});
                    },
                    m_clock)
    {
    }

    // Writes a recording with the known beeps and returns its path. A second call with the same
    // name in one test uses the same path.
    QString recording(double seconds = kLength, const QString& name = kName + QStringLiteral(".m4a"))
    {
        const QString path = m_folder.filePath(name);
        QList<SyntheticRecording::Beep> beeps;
        for (const double beep : kBeeps)
            beeps.append({beep, 0});
        SyntheticRecording::writeRecording(path, seconds, 16000, 1, beeps);
        return path;
    }

    // Records the audio of every slice the engine is given.
    void listen(ScriptedSpeechEngine& engine)
    {
        engine.setObserver([this](const QString& audio, int part) {
            // The slice is measured here, during the call, and before the lock is taken, so that
            // parallel slices don't wait for each other's audio to be decoded.
            const Heard heard{part, AudioSlicer::duration(audio), SyntheticRecording::onsets(audio), modeOf(audio),
                              modeOf(QFileInfo(audio).path())};
            std::lock_guard lock(m_mutex);
            m_heard.append(heard);
        });
    }

    // Runs the transcription on a worker while this (the main) thread turns its event loop;
    // `meanwhile` runs on the main thread once the worker has started.
    Ending transcribe(const QString& audio, const TranscriptionOptions& options, SpeechEngine& engine,
                      const std::function<void()>& meanwhile = {})
    {
        Ending ending;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            // Makes m_stop's token the one the service sees on this thread, so a test cancels a
            // run by calling m_stop.request_stop().
            const Cancellation::Scope scope(m_stop.get_token());
            try {
                ending.transcript = m_service.transcribe(audio, options, engine,
                                                         [this](const Progress& progress) { m_progress.append(progress); });
            } catch (...) {
                // An exception that left the thread's function would terminate the whole test
                // program, so it is kept here for the test to look at.
                ending.error = std::current_exception();
            }
            // Set last, after the result or the error is stored, so that whoever sees it true
            // finds the ending complete.
            done = true;
        });
        if (meanwhile)
            meanwhile();
        // A run that hangs is cancelled after two minutes, so that the test can fail instead of
        // blocking forever.
        if (!test::waitUntil([&] { return done.load(); }, 120000))
            m_stop.request_stop();
        // Gives a cancelled run time to wind down with the event loop still turning, since join()
        // below blocks this thread and nothing posted to it would run. When the worker is already
        // done, this returns at once.
        test::waitUntil([&] { return done.load(); }, 120000);
        worker.join();
        return ending;
    }

    // Returns a copy made under the lock, so the caller can go through it while the service keeps
    // logging.
    QList<Line> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

    // Finds the first line whose message starts with `start`, or nothing. It works on a copy, so
    // it can be polled from waitUntil() while the service runs.
    std::optional<Line> lineBeginning(const QString& start) const
    {
        for (const Line& line : lines()) {
            if (line.message.startsWith(start))
                return line;
        }
        return std::nullopt;
    }

    QList<Usage> usage() const
    {
        std::lock_guard lock(m_mutex);
        return m_usage;
    }

    QList<Heard> heard() const
    {
        std::lock_guard lock(m_mutex);
        return m_heard;
    }

    // By part, and within a part in the order heard.
    QList<Heard> heardByPart() const
    {
        QList<Heard> slices = heard();
        // Parallel slices can be heard in any order, so they are sorted by part. The sort must be
        // stable: a part that was sent twice keeps its first sending before its second.
        std::stable_sort(slices.begin(), slices.end(), [](const Heard& a, const Heard& b) { return a.part < b.part; });
        return slices;
    }

    // Lists what is left of the service's working folders, hidden ones included. Tests expect none
    // once a transcription has ended, whether it succeeded, failed or was cancelled.
    QStringList workingFolders() const
    {
        return QDir(m_temporary).entryList({QStringLiteral("Parleyminder-*")}, QDir::AllEntries | QDir::Hidden);
    }

    // Turns the stored exception into the sentence AppError gives for it. Rethrowing is the way to
    // get at the object behind an exception_ptr; the null check matters because rethrowing a null
    // one is undefined.
    static QString failure(const Ending& ending)
    {
        try {
            if (ending.error)
                std::rethrow_exception(ending.error);
        } catch (const std::exception& error) {
            return AppError::description(error);
        }
        return QStringLiteral("no failure");
    }

    // The slices' audio as (start, end), from what was heard in each: its length and where the
    // first beep came.
    void expectHeard(const Heard& heard, double audioStart, double end) const
    {
        SCOPED_TRACE(heard.part);
        // Length and onsets together fix the slice's place: the length alone would be the same for
        // 30–100 and 80–150 s, but their first beeps come at 1 s and 3 s.
        EXPECT_NEAR(heard.seconds, end - audioStart, 0.03);
        const QList<double> expected = expectedOnsets(audioStart, end);
        // Must stop here on a mismatch, or the loop would index past the shorter list. It leaves
        // only this function; the calling test goes on.
        ASSERT_EQ(heard.onsets.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(heard.onsets[i], expected[i], 0.05);
    }

    QTemporaryDir m_folder;
    QString m_temporary = m_folder.filePath(QStringLiteral("tmp"));
    // The transcript's header takes its date from here: "8 Oct 2026", not the September day in the
    // recording's name.
    ManualClock m_clock{QDateTime(QDate(2026, 10, 8), QTime(9, 30))};
    // Guards m_lines, m_usage and m_heard. It is mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    QList<Line> m_lines;
    QList<Usage> m_usage;
    QList<Heard> m_heard;
    QList<Progress> m_progress;  // main thread
    std::stop_source m_stop;
    // Declared last because it is built from m_temporary and m_clock and its callbacks use the
    // mutex and lists. It is therefore also destroyed first, while they still exist.
    TranscriptionService m_service;
};

} // namespace

TEST_F(TranscriptionServiceTest, RunsOverlappingSlicesInParallelIntoTheTranscript)
{
    const QString audio = recording();
    ScriptedSpeechEngine engine(grokLimits(), QMap<int, SliceTranscription>{{1, answerFor(1)}, {2, answerFor(2)}, {3, answerFor(3)}});
    listen(engine);
    // Keeps the calls from answering until released. Only if three calls are waiting at the same
    // time does running() reach 3, which proves that the parts run in parallel.
    engine.hold();
    const Ending ending = transcribe(audio, grokOptions(), engine, [&] {
        // An EXPECT, not an ASSERT: the release below must happen even if the wait fails, or the
        // held calls would stay held until the time limit.
        EXPECT_TRUE(test::waitUntil([&] { return engine.running() == 3; }, 60000));
        engine.releaseAll();
    });
    ASSERT_TRUE(ending.transcript) << failure(ending).toStdString();
    EXPECT_EQ(*ending.transcript, m_folder.filePath(kName + QStringLiteral(".txt")));
    EXPECT_EQ(engine.most(), 3);
    EXPECT_EQ(engine.running(), 0);

    const QList<Heard> slices = heardByPart();
    ASSERT_EQ(slices.size(), 3);
    // Part 1 starts the recording and has no lead-in. Parts 2 and 3 own 50–100 and 100–150 s and
    // begin 20 s earlier.
    expectHeard(slices[0], 0, 50);
    expectHeard(slices[1], 30, 100);
    expectHeard(slices[2], 80, 150);
    for (const Heard& slice : slices) {
        // The slice files and their folder must be open to the owner alone, as they hold the
        // recording's audio.
        EXPECT_EQ(slice.fileMode, mode_t(0600));
        EXPECT_EQ(slice.folderMode, mode_t(0700));
    }
    QStringList names;
    for (const ScriptedSpeechEngine::Call& call : engine.calls())
        names.append(call.name);
    // Parallel calls may be logged in any order, so the names are sorted before comparing.
    names.sort();
    EXPECT_EQ(names, (QStringList{kName + " (part 1 of 3)", kName + " (part 2 of 3)", kName + " (part 3 of 3)"}));

    EXPECT_EQ(lineBeginning("Transcribing “"),
              (Line{Level::info, "Transcribing “2026-09-26 14.03 Test Call” (3 min, cut into 3 parts)",
                    "Grok STT 1.0 via OpenRouter · parts of 50 s, each re-including the last 20 s of the previous one, 3 at a time"}));
    EXPECT_EQ(lineBeginning("Transcribing part 2"), (Line{Level::info, "Transcribing part 2 of 3", kName}));
    EXPECT_EQ(lines().last(), (Line{Level::success, "Transcript written: 2026-09-26 14.03 Test Call.txt", std::nullopt}));
    // With several parts at once, progress counts the finished parts, from 0 to 3, and doesn't
    // name the part being worked on.
    EXPECT_EQ(m_progress, (QList<Progress>{Progress::preparing(), Progress::transcribingParts(0, 3),
                                           Progress::transcribingParts(1, 3), Progress::transcribingParts(2, 3),
                                           Progress::transcribingParts(3, 3), Progress::finishing()}));

    const QStringList text = QString::fromUtf8([&] {
                                 QFile file(*ending.transcript);
                                 return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                             }())
                                 .split('\n');
    ASSERT_GE(text.size(), 3);
    EXPECT_EQ(text[0], kName);
    EXPECT_EQ(text[1], Transcript::signature() + " and Grok STT 1.0 via OpenRouter · 8 Oct 2026 · 3 min · 3 parts");
    const Transcript written = Transcript::parse(text.join('\n'));
    QStringList said;
    for (const Transcript::Segment& segment : written.segments)
        said.append(segment.text);
    // The segments' texts are joined first, so the check is on the order and completeness of the
    // words, not on where the segments are split.
    EXPECT_EQ(said.join(' '), "Part 1 says hello Part 2 says hello Part 3 says hello");

    ASSERT_EQ(usage().size(), 1);
    EXPECT_FALSE(usage().first().outcome);
    EXPECT_EQ(usage().first().model, grokOptions().model);
    EXPECT_EQ(usage().first().audioPath, audio);
    EXPECT_TRUE(workingFolders().isEmpty());
}

// With one slice at a time, progress names the part being transcribed instead of counting finished
// ones, and the log's details leave out "at a time".
TEST_F(TranscriptionServiceTest, ASerialEngineReportsEachPartAsItsEngineDoes)
{
    const QString audio = recording();
    ScriptedSpeechEngine engine(grokLimits(1), QMap<int, SliceTranscription>{{1, answerFor(1)}, {2, answerFor(2)}, {3, answerFor(3)}});
    const Ending ending = transcribe(audio, grokOptions(), engine);
    ASSERT_TRUE(ending.transcript) << failure(ending).toStdString();
    EXPECT_EQ(engine.most(), 1);
    EXPECT_EQ(m_progress, (QList<Progress>{Progress::preparing(), Progress::transcribing(1, 3), Progress::transcribing(2, 3),
                                           Progress::transcribing(3, 3), Progress::finishing()}));
    EXPECT_EQ(lineBeginning("Transcribing “")->details,
              "Grok STT 1.0 via OpenRouter · parts of 50 s, each re-including the last 20 s of the previous one");
}

TEST_F(TranscriptionServiceTest, OnePartIsSentUnderTheRecordingsOwnName)
{
    // 40 s fit in one slice, so there is nothing to number: the call's name, the log lines and the
    // length carry no "part 1 of 1".
    const QString audio = recording(40);
    TranscriptionOptions options = grokOptions();
    options.wordTimestamps = false;
    ScriptedSpeechEngine engine(grokLimits(1), QMap<int, SliceTranscription>{{1, answerFor(1)}});
    const Ending ending = transcribe(audio, options, engine);
    ASSERT_TRUE(ending.transcript) << failure(ending).toStdString();
    ASSERT_EQ(engine.calls().size(), 1);
    EXPECT_EQ(engine.calls().first().name, kName);
    EXPECT_EQ(lineBeginning("Transcribing “"),
              (Line{Level::info, "Transcribing “2026-09-26 14.03 Test Call” (40 s)", "Grok STT 1.0 via OpenRouter"}));
    EXPECT_EQ(lineBeginning("Transcribing the"), (Line{Level::info, "Transcribing the recording", kName}));
    EXPECT_EQ(m_progress, (QList<Progress>{Progress::preparing(), Progress::transcribing(1, 1), Progress::finishing()}));
}

// Each row gives what the engine supports, then what it should be asked for when the user wants
// both. Speakers are requested only if supported. Timestamps are requested if the engine has
// either kind: the second row has segment times only and still gets them.
TEST_F(TranscriptionServiceTest, TheEngineGetsOnlyTheOptionsItCanHonour)
{
    const QString audio = recording(40);
    const struct {
        bool speakers;
        bool wordTimestamps;
        bool segmentTimestamps;
        bool diarization;
        bool timestamps;
    } cases[] = {
        {false, false, false, false, false},
        {true, false, true, true, true},
        {false, true, false, false, true},
    };
    for (const auto& c : cases) {
        SpeechLimits limits = grokLimits(1);
        limits.speakers = c.speakers;
        limits.wordTimestamps = c.wordTimestamps;
        limits.segmentTimestamps = c.segmentTimestamps;
        TranscriptionOptions options = grokOptions();
        options.diarization = true;
        ScriptedSpeechEngine engine(limits, QMap<int, SliceTranscription>{{1, answerFor(1)}});
        const Ending ending = transcribe(audio, options, engine);
        ASSERT_TRUE(ending.transcript) << failure(ending).toStdString();
        ASSERT_EQ(engine.calls().size(), 1);
        EXPECT_EQ(engine.calls().first().options.diarization, c.diarization);
        EXPECT_EQ(engine.calls().first().options.wordTimestamps, c.timestamps);
    }
}

// Part 1 covers 0–50 s and is refused, so that stretch is halved into 0–25 and 25–50 s. With its
// lead-in the second piece is sent as 5–50 s. The other parts keep their slices, and one success
// is reported at the end despite the refusal.
TEST_F(TranscriptionServiceTest, APartTooLongIsCutShorterAndSentAgain)
{
    const QString audio = recording();
    const TranscriptionError refusal =
        TranscriptionError::sliceTooLong("OpenRouter", "504: The operation was aborted due to timeout");
    ScriptedSpeechEngine engine(grokLimits(), [&](int part) {
        if (part == 1)
            throw refusal;
        return answerFor(part);
    });
    listen(engine);
    const Ending ending = transcribe(audio, grokOptions(), engine);
    ASSERT_TRUE(ending.transcript) << failure(ending).toStdString();
    EXPECT_EQ(lineBeginning("Part "),
              (Line{Level::warning, "Part 1 of 3 was too long for OpenRouter: cutting the rest into parts of about 25 s",
                    kName + ": 504: The operation was aborted due to timeout"}));
    const QList<Heard> slices = heardByPart();
    ASSERT_EQ(slices.size(), 5);
    // The replacement pieces get new numbers after the existing three, so sorting by part puts
    // them last.
    EXPECT_EQ(slices[3].part, 4);
    expectHeard(slices[3], 0, 25);
    expectHeard(slices[4], 5, 50);
    ASSERT_EQ(usage().size(), 1);
    EXPECT_FALSE(usage().first().outcome);
}

// The first refusal, at 50 s, leads to one more try at 25 s. When that is refused too, the run
// ends, so the engine sees two calls and the log has one warning followed by one error.
TEST_F(TranscriptionServiceTest, APartRefusedEvenShortEndsTheTranscription)
{
    const QString audio = recording();
    ScriptedSpeechEngine engine(grokLimits(1), [](int) -> SliceTranscription {
        throw TranscriptionError::sliceTooLong("OpenRouter", "504: The operation was aborted due to timeout");
    });
    const Ending ending = transcribe(audio, grokOptions(), engine);
    ASSERT_FALSE(ending.transcript);
    const QString sentence = "OpenRouter couldn't take even a short part of the recording (504: The operation was aborted "
                             "due to timeout). Try again later, or choose another model in Settings → Transcription.";
    EXPECT_EQ(failure(ending), sentence);
    QList<Line> warningsAndErrors;
    for (const Line& line : lines()) {
        if (line.level == Level::warning || line.level == Level::error)
            warningsAndErrors.append(line);
    }
    EXPECT_EQ(warningsAndErrors,
              (QList<Line>{{Level::warning, "Part 1 of 3 was too long for OpenRouter: cutting the rest into parts of about 25 s",
                            kName + ": 504: The operation was aborted due to timeout"},
                           {Level::error, "Couldn't transcribe “" + kName + "”: " + sentence, std::nullopt}}));
    EXPECT_EQ(engine.calls().size(), 2);
    ASSERT_EQ(usage().size(), 1);
    // A failure is reported as usage too, with its exception.
    EXPECT_TRUE(usage().first().outcome);
    EXPECT_TRUE(workingFolders().isEmpty());
}

// Without word times, text transcribed twice around a boundary can't be matched, so overlapping
// must end in mid-run. The engine is held so that parts 2 and 3 are already under way, with their
// lead-in, when part 1's answer arrives.
TEST_F(TranscriptionServiceTest, AnAnswerWithoutWordTimesEndsTheOverlap)
{
    const QString audio = recording();
    SpeechLimits limits = grokLimits();
    limits.speakers = true;
    ScriptedSpeechEngine engine(limits, [](int part) {
        SliceTranscription answer = spoken(QStringLiteral("Part %1 says hello").arg(part), 10, QStringLiteral("spk_1"));
        if (part == 1)
            answer.lacksWordTimes = true;
        return answer;
    });
    TranscriptionOptions options = grokOptions();
    options.diarization = true;
    listen(engine);
    engine.hold();
    const Ending ending = transcribe(audio, options, engine, [&] {
        // A failed ASSERT in this lambda leaves only the lambda. The calls then stay held until
        // transcribe() reaches its time limit and requests the stop.
        ASSERT_TRUE(test::waitUntil([&] { return engine.running() == 3; }, 60000));
        engine.release(1);
        // The overlapped parts come back only once the overlap is gone: their answers are thrown away.
        ASSERT_TRUE(test::waitUntil([&] { return lineBeginning("Grok STT 1.0 didn't").has_value(); }, 60000));
        engine.releaseAll();
    });
    ASSERT_TRUE(ending.transcript) << failure(ending).toStdString();
    EXPECT_EQ(lineBeginning("Grok STT 1.0 didn't"),
              (Line{Level::warning, "Grok STT 1.0 didn't time the words of part 1 of 3: the parts no longer overlap",
                    kName + ": without word times, the words both parts transcribe around a boundary can't be matched. "
                            "The parts that re-included the end of the previous one are sent again from their own "
                            "start, and speakers aren't matched across parts."}));
    // In the order heard within each part: the later parts were sent with their lead-in, then
    // again from their own start.
    const QList<Heard> slices = heardByPart();
    // One slice for part 1 and two each for parts 2 and 3: the second sending begins at 50 instead
    // of 30 s, and at 100 instead of 80 s.
    ASSERT_EQ(slices.size(), 5);
    expectHeard(slices[0], 0, 50);
    expectHeard(slices[1], 30, 100);
    expectHeard(slices[2], 50, 100);
    expectHeard(slices[3], 80, 150);
    expectHeard(slices[4], 100, 150);
    EXPECT_EQ(lineBeginning("Speakers"),
              (Line{Level::info, "Speakers aren't matched across the 3 parts",
                    "Without word timestamps there are no words to match them by: “Speaker 1” in one part may be "
                    "someone else in the next."}));
}

TEST_F(TranscriptionServiceTest, AnEngineErrorStopsTheOtherPartsAndEndsTheTranscription)
{
    const QString audio = recording();
    ScriptedSpeechEngine engine(grokLimits(), [](int part) -> SliceTranscription {
        if (part == 2)
            throw TranscriptionError::api("Fake", 400, "the audio couldn't be decoded");
        return answerFor(part);
    });
    engine.hold();
    const Ending ending = transcribe(audio, grokOptions(), engine, [&] {
        ASSERT_TRUE(test::waitUntil([&] { return engine.running() == 3; }, 60000));
        // Only the failing part is let go. Parts 1 and 3 are still held, so the run can end only
        // if the failure stops them; running() must be 0 afterwards.
        engine.release(2);
    });
    ASSERT_FALSE(ending.transcript);
    EXPECT_EQ(failure(ending), "Fake returned an error (400): the audio couldn't be decoded");
    EXPECT_EQ(lines().last(), (Line{Level::error, "Couldn't transcribe “" + kName + "”: Fake returned an error (400): the audio couldn't be decoded",
                                    std::nullopt}));
    EXPECT_EQ(engine.running(), 0);
    EXPECT_EQ(engine.calls().size(), 3);
    ASSERT_EQ(usage().size(), 1);
    try {
        std::rethrow_exception(usage().first().outcome);
    } catch (const TranscriptionError& error) {
        EXPECT_EQ(error, TranscriptionError::api("Fake", 400, "the audio couldn't be decoded"));
    }
    EXPECT_TRUE(workingFolders().isEmpty());
}

// A cancel is not a failure: it is logged at info level, and no usage is reported, where an engine
// error would report one. The stop is requested while three calls are held, so it must also end
// those.
TEST_F(TranscriptionServiceTest, ACancelEndsWithoutAUsageReportOrAWorkingFolder)
{
    const QString audio = recording();
    ScriptedSpeechEngine engine(grokLimits(), QMap<int, SliceTranscription>{{1, answerFor(1)}, {2, answerFor(2)}, {3, answerFor(3)}});
    engine.hold();
    const Ending ending = transcribe(audio, grokOptions(), engine, [&] {
        ASSERT_TRUE(test::waitUntil([&] { return engine.running() == 3; }, 60000));
        m_stop.request_stop();
    });
    ASSERT_TRUE(ending.error);
    EXPECT_THROW(std::rethrow_exception(ending.error), CancellationError);
    EXPECT_EQ(lines().last(), (Line{Level::info, "Transcription of “" + kName + "” cancelled", std::nullopt}));
    EXPECT_TRUE(usage().isEmpty());
    EXPECT_TRUE(workingFolders().isEmpty());
    EXPECT_EQ(engine.running(), 0);
}

// Both recordings fail before a slice is sent, so the engine sees no call. The error reaches the
// caller and the log in the same words.
TEST_F(TranscriptionServiceTest, ARecordingThatCantBePreparedFailsWithItsReason)
{
    const QString silent = m_folder.filePath("Empty.aiff");
    SyntheticRecording::writeRecording(silent, 0, 16000, 1, {});
    const struct {
        QString path;
        QString sentence;
    } cases[] = {
        {silent, "The recording couldn't be prepared: it has no audio"},
        {m_folder.filePath("Missing.m4a"), "The recording couldn't be prepared: the file is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ScriptedSpeechEngine engine(grokLimits(), QMap<int, SliceTranscription>{});
        const Ending ending = transcribe(c.path, grokOptions(), engine);
        EXPECT_EQ(failure(ending), c.sentence);
        EXPECT_EQ(lines().last(), (Line{Level::error, QStringLiteral("Couldn't transcribe “%1”: %2")
                                                          .arg(FilePaths::nameWithoutExtension(c.path), c.sentence),
                                        std::nullopt}));
        EXPECT_TRUE(engine.calls().isEmpty());
        EXPECT_TRUE(workingFolders().isEmpty());
    }
    // One report per case; this list isn't cleared between them.
    EXPECT_EQ(usage().size(), 2);
}

// A chosen length counts new audio, without the lead-in, as the expected parts show: 90 s gives
// 0–90 and 90–150 s, two parts. Where the limit is 60 s, the lead-in has to fit inside it, leaving
// 40 s per part and so four parts.
TEST_F(TranscriptionServiceTest, AChosenSliceLengthIsKeptWithinWhatTheEngineTakes)
{
    const QString audio = recording();
    const struct {
        std::optional<double> chosen;
        double annotatedLimit;
        double plainLimit;
        std::optional<Line> warning;
        int parts;
    } cases[] = {
        {1200, 60, 60,
         Line{Level::warning, "Slices of 20 min aren't possible, using 1 min", "Grok STT 1.0 takes up to 1 min per request."},
         4},
        {30, 1800, 600,
         Line{Level::warning, "Slices of 30 s aren't possible, using 1 min",
              "Grok STT 1.0 takes up to 30 min per request with speaker identification or word timestamps, and 10 min without."},
         3},
        {std::nullopt, 60, 60, std::nullopt, 4},
        {90, 1800, 1800, std::nullopt, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.value_or(0));
        // Without this, lineBeginning() would find the warning of an earlier case, since it
        // returns the first match.
        m_lines.clear();
        SpeechLimits limits = grokLimits();
        limits.longestAnnotatedSlice = c.annotatedLimit;
        limits.longestPlainSlice = c.plainLimit;
        TranscriptionOptions options = grokOptions();
        options.sliceDuration = c.chosen;
        ScriptedSpeechEngine engine(limits, [](int part) { return answerFor(part); });
        const Ending ending = transcribe(audio, options, engine);
        ASSERT_TRUE(ending.transcript) << failure(ending).toStdString();
        EXPECT_EQ(lineBeginning("Slices of"), c.warning);
        EXPECT_EQ(engine.calls().size(), c.parts);
    }
}

// Taking the 20 s lead-in from a 10 s limit would leave less than nothing, so the span has a floor
// of 15 s, and 45 s make three parts.
TEST_F(TranscriptionServiceTest, ALimitNoLongerThanTheLeadInStillPlansFifteenSecondSpans)
{
    const QString audio = recording(45);
    SpeechLimits limits = grokLimits(1);
    limits.longestAnnotatedSlice = 10;
    limits.longestPlainSlice = 10;
    ScriptedSpeechEngine engine(limits, [](int part) { return answerFor(part); });
    listen(engine);
    const Ending ending = transcribe(audio, grokOptions(), engine);
    ASSERT_TRUE(ending.transcript) << failure(ending).toStdString();
    EXPECT_EQ(lineBeginning("Transcribing “")->details,
              "Grok STT 1.0 via OpenRouter · parts of 15 s, each re-including the last 20 s of the previous one");
    const QList<Heard> slices = heard();
    ASSERT_EQ(slices.size(), 3);
    expectHeard(slices[0], 0, 15);
    // This part owns 15–30 s. A full lead-in would begin at -5 s, so it is cut off at the
    // recording's start.
    expectHeard(slices[1], 0, 30);
    expectHeard(slices[2], 10, 45);
}

// Covers the log lines and header that depend on the answers: no speech, the cost and the
// attendees. At 100 s the recording makes two parts.
TEST_F(TranscriptionServiceTest, ReportsWhatTheRunFound)
{
    const QString audio = recording(100);
    // An answer with no text and no words. The transcript is still written, with a header and
    // footer but no segments.
    SliceTranscription silence;
    SliceTranscription first = answerFor(1);
    first.cost = 0.01;
    SliceTranscription second = answerFor(2);
    second.cost = 0.009;
    const QList<CalendarEvent::Attendee> attendees{{"Ann Lee", "ann@example.com"}, {"", "bo@example.com"}};
    const struct {
        QMap<int, SliceTranscription> answers;
        QList<CalendarEvent::Attendee> attendees;
        QList<Line> lines;  // what the run found, in order
        QStringList header;
        bool speech;
    } cases[] = {
        {{{1, silence}, {2, silence}},
         {},
         {{Level::warning, "No speech was found in “" + kName + "”", std::nullopt}},
         {kName, "· 2 min · 2 parts"},
         false},
        {{{1, first}, {2, second}},
         attendees,
         {{Level::info, "Transcribing “" + kName + "” cost $0.019", "As OpenRouter reported it for 2 parts, in US dollars"}},
         {kName, "· 2 min · 2 parts", "Attendees: Ann Lee <ann@example.com> · bo@example.com"},
         true},
        {{{1, first}, {2, answerFor(2)}},
         {},
         {{Level::info, "Transcribing “" + kName + "” cost $0.010", "As OpenRouter reported it for 1 part, in US dollars"}},
         {kName, "· 2 min · 2 parts"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.size());
        m_lines.clear();
        TranscriptionOptions options = grokOptions();
        options.attendees = c.attendees;
        ScriptedSpeechEngine engine(grokLimits(), c.answers);
        const Ending ending = transcribe(audio, options, engine);
        ASSERT_TRUE(ending.transcript) << failure(ending).toStdString();
        QList<Line> found;
        for (const Line& line : lines()) {
            if (line.message.startsWith("No speech") || line.message.contains(" cost "))
                found.append(line);
        }
        EXPECT_EQ(found, c.lines);
        QFile file(*ending.transcript);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const Transcript written = Transcript::parse(QString::fromUtf8(file.readAll()));
        ASSERT_EQ(written.header.size(), c.header.size());
        EXPECT_EQ(written.header[0], c.header[0]);
        // Only the end is compared, as the line starts with the signature, the model and the date.
        EXPECT_TRUE(written.header[1].endsWith(c.header[1])) << written.header[1].toStdString();
        if (c.header.size() > 2) {
            EXPECT_EQ(written.header[2], c.header[2]);
        }
        EXPECT_EQ(!written.segments.isEmpty(), c.speech);
        EXPECT_EQ(written.footer, Transcript::signature());
    }
}
