#pragma once
// The "--transcription" self-check suite: titled sections that drive how Gemini's answers are
// read, Gemini's client and uploads, words aligned, lines built, speakers linked, the person at
// the microphone named, recordings sliced, whole transcriptions against a fake Gemini and a
// scripted engine, and cancels, offline; with "--keychain" and "--live" also the keyring and a
// real transcription. Prints a line per check and one summary; holds the toolkit its sections
// (and suites that add theirs) count, wait and describe through. Owns its private working
// folder, removed on every way out of a run, and its run of checks. Main thread; only the work
// handed to waitFor (and a cancelled transcription's own thread) runs elsewhere.

#include "Foundation/AppError.h"
#include "SelfTests/Frame/BlockingWait.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/TemporaryRoot.h"
#include "SelfTests/Transcription/Recorder.h"
#include "SelfTests/Transcription/WaitOutcome.h"
#include "Transcription/ScriptedSpeech.h"
#include "Transcription/ScriptedSpeechEngine.h"
#include "Transcription/SliceTranscription.h"
#include "Transcription/Transcript.h"
#include "Transcription/TranscriptionOptions.h"
#include "Transcription/TranscriptionProgress.h"
#include "Transcription/TranscriptionService.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace pm {

class GeminiClient;
class GeminiSpeechEngine;
class HTTPTransport;
struct HTTPPacing;

class TranscriptionChecks : public SelfTest::Checks {
public:
    struct Section {
        QString title;
        std::function<void(TranscriptionChecks&)> body;  // without a title: a suite titling its own sections
        QString onlyWith;  // a flag the arguments must hold for the section to run; empty: always
    };

    // A wait that ran out of time; its work may still be running.
    class TimedOut : public AppError {
    public:
        explicit TimedOut(double seconds) : m_seconds(seconds) {}
        QString localizedDescription() const override;

    private:
        double m_seconds;
    };

    using Utterance = ScriptedSpeech::Utterance;

    // Seconds from one scripted word to the next.
    static constexpr double kWordStep = 0.35;
    // The limit every wait of the suite is given.
    static constexpr double kTimeout = 60;
    // The API key the fakes expect and the clients under test are given.
    static const QString& key();

    // The suite's entry: 0 when no check failed, else 1.
    static int runTranscriptionChecks(const QStringList& arguments);

    // The sections in their fixed order; suites that add sections add them here.
    static QList<Section> sections();

    // Nothing is made on disk until run() makes the folder.
    TranscriptionChecks();
    TranscriptionChecks& operator=(const TranscriptionChecks&) = delete;

    // Makes the folder, runs every section whatever the earlier ones found, prints the summary
    // and removes the folder, on every way out.
    void run(const QStringList& arguments, const QList<Section>& sections = TranscriptionChecks::sections());

    qint64 passed() const { return suiteRun().passed(); }
    qint64 failed() const { return suiteRun().failed(); }
    // "Parleyminder-transcription-checks-<UUID>" in the temporary folder; private to the user.
    const QString& folder() const { return m_root.path(); }


    // Runs the work on a worker with a stop source of its own while the main loop turns in 5 ms
    // steps; its value or error, or TimedOut once the limit passes (the work's token is then
    // stopped and the work left to end on its own: it must own what it touches).
    template <typename Work>
    static auto waitFor(double timeout, Work work) -> WaitOutcome<std::invoke_result_t<Work&>>;
    // The work's value, or the error it throws, run here and now.
    template <typename Work>
    static auto outcome(Work& work) -> WaitOutcome<std::invoke_result_t<Work&>>;

    // "success", "cancelled", a transcription error's case with its message in parentheses,
    // else the error's type, ": " and its description.
    template <typename T>
    static QString describe(const WaitOutcome<T>& outcome)
    {
        return outcome.succeeded() ? QStringLiteral("success") : describe(outcome.error);
    }
    static QString describe(const std::exception_ptr& error);
    // "[a, b]": the items of a failure's detail.
    static QString listed(const QStringList& items);
    // "["a", "b"]": texts in double quotes.
    static QString quoted(const QStringList& texts);
    static QString numbers(const QList<double>& values);
    static QString progressList(const QList<TranscriptionProgress>& reports);
    // "[(text, speaker, start, end), …]": an answer's words or passages.
    static QString items(const QList<TranscribedWord>& words);
    static QString items(const QList<TranscribedSegment>& segments);
    // Where the produced text first differs from the expected one, line by line.
    static QString firstDifference(const QString& produced, const QString& expected);

    // Test doubles.
    // A Gemini client on the transport with the suite's key, fast pacing and AAC slices, logging
    // into the recorder.
    static std::shared_ptr<GeminiClient> client(std::shared_ptr<HTTPTransport> transport,
                                                const std::shared_ptr<Recorder<LogLine>>& log);
    // An engine answering each part from the map after 0.4 s for part 1 and 0.05 s for the
    // others (so part 1 ends last of parts started together); a missing part fails.
    static std::shared_ptr<ScriptedSpeechEngine> fakeEngine(SpeechLimits limits, QMap<int, SliceTranscription> answers);
    // Retries, polls and rate-limit waits of 10 ms.
    static HTTPPacing testPacing();
    // Gemini's engine with the suite's key and the test pacing on the transport.
    static std::shared_ptr<GeminiSpeechEngine> geminiEngine(std::shared_ptr<HTTPTransport> transport);
    // A service whose working folders go under the folder, logging into the recorder.
    static TranscriptionService service(const QString& temporaryDirectory, const std::shared_ptr<Recorder<LogLine>>& log);

    // Fixtures.
    // The utterances' answer (times from 0, step in seconds) assembled as one part with word
    // times and a 10 s overlap.
    static QList<Transcript::Segment> assemble(const QList<Utterance>& utterances, bool diarization, double step);
    // The segment's line as the transcript file shows it.
    static QString line(const Transcript::Segment& segment);
    static QStringList lines(const QList<Transcript::Segment>& segments);
    // Today as transcript headers write it ("d MMM yyyy", C locale, local time).
    static QString today();
    // A completed Gemini interaction answer carrying the slice's text and words.
    static QByteArray interactionJSON(const SliceTranscription& slice, const QString& id, const QString& status);
    // The scripted call's answer for each of its three overlapping parts, by part number.
    static QMap<int, SliceTranscription> dialogTranscriptions(bool speakers);
    static QMap<int, QByteArray> dialogAnswers();
    // The 413-byte completed interaction of Gemini's documentation: "Hello world", two words of spk_1.
    static const QByteArray& exampleAnswer();
    // Gemini 3.5 Transcribe with diarization and word times and no languages, vocabulary or attendees.
    static TranscriptionOptions geminiOptions(std::optional<double> sliceDuration);
    // A 150 s, 48 kHz stereo call without beeps at the name in the folder: written once per run,
    // then copied, as every copy holds the same bytes.
    QString callRecording(const QString& name);

    // What runs left behind.
    // Whether some line's whole message is the text.
    static bool logged(const QList<LogLine>& lines, const QString& message);
    // A folder that can be listed and holds nothing at all.
    static bool isEmptyFolder(const QString& path);
    // The file's UTF-8 text; empty when it can't be read.
    static QString readText(const QString& path);

protected:
    // A section's checks share the suite's run, folder and call recording.
    TranscriptionChecks(const TranscriptionChecks& suite) = default;

private:
    SelfTest::TemporaryRoot m_root;
    // The first call recording written; empty until then.
    std::shared_ptr<QString> m_callRecording = std::make_shared<QString>();
};

template <typename Work>
auto TranscriptionChecks::waitFor(double timeout, Work work) -> WaitOutcome<std::invoke_result_t<Work&>>
{
    using Outcome = WaitOutcome<std::invoke_result_t<Work&>>;
    try {
        // The work's own errors travel inside the outcome, so one thrown by the wait is its limit.
        return SelfTest::blocking(timeout, [work = std::move(work)]() mutable { return outcome(work); });
    } catch (const CancellationError&) {
        return Outcome::failure(std::make_exception_ptr(TimedOut(timeout)));
    }
}

template <typename Work>
auto TranscriptionChecks::outcome(Work& work) -> WaitOutcome<std::invoke_result_t<Work&>>
{
    using Outcome = WaitOutcome<std::invoke_result_t<Work&>>;
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
            work();
            return Outcome::success({});
        } else {
            return Outcome::success(work());
        }
    } catch (...) {
        return Outcome::failure(std::current_exception());
    }
}

} // namespace pm
