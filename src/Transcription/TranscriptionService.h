#pragma once
// Transcribes a recording into its transcript file: measures it, fits the options to the
// speech engine, plans overlapping slices and has the engine transcribe them, then puts the
// answers together and writes the transcript beside the recording; progress goes to the main
// thread, every step to the activity log, every outcome but a cancel to the usage report. Also
// the one way the application writes a duration of audio. Holds where working folders go, the
// log and the usage report. transcribe() blocks a worker thread, never the main one; several
// may run at once.

#include "Core/ActivityEntry.h"
#include "Foundation/Clock.h"
#include "Models/ModelChoice.h"
#include "Transcription/OwnVoiceReport.h"
#include "Transcription/SpeakerLinker.h"
#include "Transcription/SpeechEngine.h"
#include "Transcription/Transcript.h"
#include "Transcription/TranscriptAssembler.h"
#include "Transcription/TranscriptionOptions.h"
#include "Transcription/TranscriptionProgress.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace pm {

class ProgressRelay;

class TranscriptionService {
public:
    using Progress = std::function<void(const TranscriptionProgress& progress)>;
    // The usage event of a transcription: the model, the error it ended with (none on
    // success), the recording and when the transcription began. Returns at once.
    using UsageReport = std::function<void(const ModelChoice& model, std::exception_ptr outcome,
                                           const QString& audioPath, const QDateTime& started)>;

    struct LogLine {
        ActivityEntry::Level level = ActivityEntry::Level::info;
        QString message;
        std::optional<QString> details;

        bool operator==(const LogLine&) const = default;
    };

    // `log` and `usageReport` are called from the transcribing threads.
    TranscriptionService(QString temporaryDirectory, ActivityLogFunction log, UsageReport usageReport,
                         const Clock& clock = Clock::system());

    // The transcript's path: the recording's with the extension "txt". `progress` is called on
    // the main thread, which must be free to run it. Throws the run's failure, or
    // CancellationError when the current task is cancelled; the working folder is gone either way.
    QString transcribe(const QString& audioPath, const TranscriptionOptions& options, SpeechEngine& engine,
                       const Progress& progress) const;

    // Seconds each part re-includes of the one before when parts overlap: 20 for parts of five
    // minutes or less, 10 for longer ones.
    static double overlap(double partLength);

    // "42 s", "4 min", "2 h", "1 h 5 min"; never localized. Needs a finite number.
    static QString format(double seconds);

    // The second header line of a new transcript: the signature, the model and its
    // provider, today's date, the duration and, above one, the number of parts.
    static QString headerLine(const TranscriptionOptions& options, double duration, int parts,
                              const Clock& clock = Clock::system());

    // The details of the speaker-linking log line: each joint between parts, then how many
    // speakers the segments name.
    static QString describe(const SpeakerLinker::Report& report, const QList<Transcript::Segment>& speakers);
    // The log line that tells how the user's own lines were labelled.
    static LogLine describe(const OwnVoiceReport& report, const QString& model);

private:
    QString run(const QString& audioPath, const TranscriptionOptions& options, SpeechEngine& engine,
                ProgressRelay& relay, const QString& folder) const;
    // (slice length, longest slice the engine takes), seconds; warns when the chosen length can't be kept.
    std::pair<double, double> sliceLength(const TranscriptionOptions& options, const SpeechLimits& limits) const;
    void logStart(const QString& name, const TranscriptionOptions& options, double duration, int parts, double overlap,
                  int slicesAtOnce) const;
    void logEnd(const QString& name, const std::exception& error) const;

    QString writeTranscript(const QList<TranscriptAssembler::Part>& parts, double overlap,
                            const TranscriptionOptions& options, double duration, const QString& name,
                            const QString& audioPath) const;
    void logSpeakers(const TranscriptAssembler::Result& result, qsizetype parts) const;
    void logCost(const QList<TranscriptAssembler::Part>& parts, const QString& name, const QString& provider) const;

    void log(ActivityEntry::Level level, const QString& message, const std::optional<QString>& details = {}) const;

    QString m_temporaryDirectory;
    ActivityLogFunction m_log;
    UsageReport m_usageReport;
    const Clock& m_clock;
};

} // namespace pm
