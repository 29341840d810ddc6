/*
 * Cancels a transcription twice, once while the fake Gemini holds back an answer and once right
 * after the start, and checks that it ends promptly and cleans up after itself. The work runs on a
 * detached thread whose stop token is put in scope for it, and its outcome comes back through a
 * shared future. Meanwhile the checks' thread turns the main loop while it waits for the fake to
 * reach a certain state. Both runs share one fake, one log and one work folder, so the second
 * relies on the first having left the folder empty.
 */
#include "SelfTests/Transcription/TranscriptionCancellationChecks.h"

#include "Foundation/Cancellation.h"
#include "Foundation/RunLoop.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Transcription/FakeGeminiTransport.h"
#include "Transcription/GeminiSpeechEngine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <future>
#include <stop_token>
#include <thread>

namespace pm {

namespace {

// A transcription on a thread of its own, cancelled through that thread's stop source. The
// thread owns what it uses and is left to end on its own, as a cancel that doesn't reach it
// must not hold the checks up.
class CancellableTranscription {
public:
    explicit CancellableTranscription(std::function<QString()> transcribe)
    {
        // Shared with the thread, which may outlive this object: the promise has to exist until
        // the thread has set it.
        auto finished = std::make_shared<std::promise<QString>>();
        m_value = finished->get_future().share();
        // The thread gets a copy of the token, which stays valid after the stop source is gone.
        // Destroying the source doesn't request a stop; only cancel() does.
        std::thread([token = m_stop.get_token(), finished, transcribe = std::move(transcribe)] {
            const Cancellation::Scope scope(token);
            try {
                finished->set_value(transcribe());
            } catch (...) {
                // An exception that left the thread's function would end the whole process. Stored
                // here, it is thrown again by get() on the future.
                finished->set_exception(std::current_exception());
            }
        }).detach();
    }

    void cancel() { m_stop.request_stop(); }
    // Its transcript's path, or what it threw.
    std::shared_future<QString> value() const { return m_value; }

private:
    std::stop_source m_stop;
    std::shared_future<QString> m_value;
};

// Turns the main loop in 5 ms steps until the condition holds or the seconds pass.
void turnUntil(double seconds, const std::function<bool()>& condition)
{
    // Seconds become whole milliseconds, so 0.5 gives 500. The condition is tested before the
    // deadline, and running out of time isn't reported: callers test the condition again.
    const QDeadlineTimer deadline(qint64(seconds * 1000));
    while (!condition() && !deadline.hasExpired())
        RunLoop::turn(5);
}

} // namespace

void TranscriptionCancellationChecks::checkCancellation()
{
    const QString recording = callRecording(QStringLiteral("Cancelled Call.m4a"));
    const QString transcriptPath = Transcript::textURL(recording);
    // An earlier transcript at the path the run would write to, to show that a cancelled run
    // doesn't replace it.
    TextFiles::writeAtomically(transcriptPath, QStringLiteral("Keep me\n"));
    const QString work = QDir(folder()).filePath(QStringLiteral("cancelled-work"));
    Files::makeFolder(work);

    FakeGemini::Behavior behavior;
    behavior.hanging = 2;
    const auto gemini = std::make_shared<FakeGeminiTransport>(key(), dialogAnswers(), behavior);
    const auto log = std::make_shared<Recorder<LogLine>>();
    // Everything is captured by value, as the detached thread may still be running after this
    // function has returned.
    const auto transcribe = [service = service(work, log), recording, options = geminiOptions(60),
                             engine = geminiEngine(gemini)] {
        return service.transcribe(recording, options, *engine, [](const TranscriptionProgress&) {});
    };

    CancellableTranscription first(transcribe);
    const FakeGemini& fake = gemini->fake();
    turnUntil(kTimeout, [&fake] { return fake.transcriptionAttempts(2) > 0; });
    check(fake.transcriptionAttempts(2) > 0, QStringLiteral("part 2 is being transcribed when the task is cancelled"));

    // Part 2's answer is held for 60 s: a cancel that waited it out would take that long.
    constexpr double kPromptly = 30;
    // Started before the cancel, so the measured time covers all of the stopping.
    QElapsedTimer timer;
    timer.start();
    first.cancel();
    const QString described = describe(waitFor(kTimeout, [value = first.value()] { return value.get(); }));
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    check(described == QLatin1String("cancelled") && elapsed < kPromptly,
           QStringLiteral("throws CancellationError without waiting for the held answer"),
           [&] { return described + QStringLiteral(" after ") + QString::asprintf("%.2f s", elapsed); });

    // Uploads may still be being deleted when the cancellation is reported, so this gives them
    // time before the state is read.
    turnUntil(kPromptly, [&fake] { return fake.state().deleted.size() >= 2; });
    const FakeGemini::State state = fake.state();
    // Sorted because the order of deletion isn't fixed; a failure shows the order as it happened.
    QStringList deleted = state.deleted;
    std::sort(deleted.begin(), deleted.end());
    check(deleted == QStringList{QStringLiteral("files/part-1"), QStringLiteral("files/part-2")},
           QStringLiteral("deletes the parts already uploaded"), [&] { return listed(state.deleted); });
    check(state.uploads.size() == 2, QStringLiteral("uploads nothing more"));
    check(isEmptyFolder(work), QStringLiteral("removes its temporary files"));
    check(TextFiles::readUTF8(transcriptPath) == QStringLiteral("Keep me\n"), QStringLiteral("leaves the existing transcript alone"));
    const QList<LogLine> lines = log->collected();
    check(logged(lines, QStringLiteral("Transcription of \u201CCancelled Call\u201D cancelled"))
               && std::none_of(lines.begin(), lines.end(),
                               [](const LogLine& line) { return line.level == ActivityEntry::Level::error; }),
           QStringLiteral("logs the cancellation, not an error"));

    // A stop request stays set, so it takes effect even if the thread hasn't begun its work when
    // cancel() is called.
    CancellableTranscription second(transcribe);
    second.cancel();
    const QString secondDescribed = describe(waitFor(kTimeout, [value = second.value()] { return value.get(); }));
    check(secondDescribed == QLatin1String("cancelled") && isEmptyFolder(work),
           QStringLiteral("cancelled before uploading: CancellationError, temporary files removed"),
           [&] { return secondDescribed; });
}

} // namespace pm
