/*
 * Supplies the files, engines and readers with which a test decides what a job hears and when it
 * gets its answer. RecordingsFolder writes real files, helloEngine holds the scripted answer, and
 * EngineSource turns that engine into the factory a rig takes. The job owns what the factory
 * returns, so it receives a thin forwarder while the test keeps the engine itself.
 * TranscriptionHistory, transcriptionOf and transcriptionEnded read the outcome back from the
 * model.
 */
#pragma once
// What the checks of the app model's jobs share: a recordings folder made at test time with
// a 2 s recording "2025-03-04 10.30 Call.m4a", a scripted speech engine that answers it, a
// transcript and the history of one recording's transcription states.
// Main thread; the engines are called on the jobs' workers.

#include "AppModelRig.h"
#include "Analysis/TextResult.h"
#include "Foundation/AppError.h"
#include "Foundation/FilePaths.h"
#include "Support/SpinUntil.h"
#include "Transcription/ScriptedSpeechEngine.h"
#include "Transcription/SyntheticRecording.h"

#include <QFile>
#include <QTemporaryDir>
#include <mutex>

namespace pm::test {

inline const QString kCallName = QStringLiteral("2025-03-04 10.30 Call");
// The call's name in curly quotes, as the log messages show it. The name is written out again
// here, so it has to change together with kCallName.
inline const QString kQuotedCall = QStringLiteral("\u201C2025-03-04 10.30 Call\u201D");
inline const ModelChoice kWhisper{Route::openRouter, QStringLiteral("openai/whisper-large-v3")};
inline const ModelChoice kGrok{Route::openRouter, QStringLiteral("x-ai/grok-stt")};

// An error with a sentence of the check's own.
class ScriptedFailure : public AppError {
public:
    explicit ScriptedFailure(QString sentence) : m_sentence(std::move(sentence)) {}
    QString localizedDescription() const override { return m_sentence; }

private:
    QString m_sentence;
};

inline TextResult said(const QString& text)
{
    TextResult result;
    result.text = text;
    return result;
}

// The slice lengths lie far above the recording's 2 s, so it goes to the engine in one piece and
// the single answer in helloEngine is enough.
inline SpeechLimits scriptedLimits()
{
    SpeechLimits limits;
    limits.longestAnnotatedSlice = 1800;
    limits.longestPlainSlice = 1800;
    limits.automaticSlice = 600;
    limits.audioFormat = SliceFormat::flacMono16k;
    limits.wordTimestamps = true;
    limits.segmentTimestamps = true;
    return limits;
}

inline SliceTranscription heardHello()
{
    SliceTranscription answer;
    answer.text = QStringLiteral("Hello there");
    // The words' times rise, don't overlap and end at 0.9, inside the recording's 2 s.
    answer.words = {{QStringLiteral("Hello"), std::nullopt, 0.2, 0.5}, {QStringLiteral("there"), std::nullopt, 0.6, 0.9}};
    return answer;
}

inline std::shared_ptr<ScriptedSpeechEngine> helloEngine()
{
    return std::make_shared<ScriptedSpeechEngine>(scriptedLimits(), QMap<int, SliceTranscription>{{1, heardHello()}});
}

// Hands a job the shared engine, so that the check keeps hold of it; notes the models asked.
class EngineSource {
public:
    explicit EngineSource(std::shared_ptr<ScriptedSpeechEngine> engine) : m_engine(std::move(engine)) {}

    // The returned function points back to this object, so the EngineSource has to live for as
    // long as a job may still ask for an engine.
    std::function<std::unique_ptr<SpeechEngine>(const ModelChoice&)> builder()
    {
        return [this](const ModelChoice& choice) -> std::unique_ptr<SpeechEngine> {
            // Jobs call this on their workers, possibly while the test reads models().
            std::lock_guard lock(m_mutex);
            m_models.append(choice);
            return std::make_unique<Forwarding>(m_engine);
        };
    }

    QList<ModelChoice> models() const
    {
        // The list is copied under the lock, so the caller's copy doesn't change when another job
        // asks.
        std::lock_guard lock(m_mutex);
        return m_models;
    }

private:
    // Passes each call on to the shared engine. A job can destroy its forwarder when it ends, and
    // the test can still hold, release or question the engine behind it.
    class Forwarding : public SpeechEngine {
    public:
        explicit Forwarding(std::shared_ptr<ScriptedSpeechEngine> engine) : m_engine(std::move(engine)) {}
        SpeechLimits limits() const override { return m_engine->limits(); }
        SliceTranscription transcribe(const QString& audio, const QString& name, const TranscriptionOptions& options,
                                      const SpeechReport& report) override
        {
            return m_engine->transcribe(audio, name, options, report);
        }

    private:
        std::shared_ptr<ScriptedSpeechEngine> m_engine;
    };

    std::shared_ptr<ScriptedSpeechEngine> m_engine;
    mutable std::mutex m_mutex;
    QList<ModelChoice> m_models;
};

// A recordings folder with the call's 2 s recording.
class RecordingsFolder {
public:
    // Writes the recording but no transcript, so a transcription test starts without one; an
    // analysis test adds it with writeTranscript.
    RecordingsFolder()
    {
        SyntheticRecording::writeRecording(audio(), 2, 48000, 1, {{0.5, 0}});
    }

    QString path() const { return m_folder.path(); }
    QString audio() const { return file(kCallName + QStringLiteral(".m4a")); }
    QString transcript() const { return file(kCallName + QStringLiteral(".txt")); }
    // Joins the path without looking at the disk, so it also names files that a job has yet to
    // write.
    QString file(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }

    void writeTranscript() const
    {
        QFile file(transcript());
        file.open(QIODevice::WriteOnly);
        // Converted to UTF-8 because the heading contains a character outside ASCII.
        file.write((kCallName + QStringLiteral("\nTranscribed with Whisper · 4 March 2025\n\n"
                                                "[00:00:01] Speaker 1: Hello everyone.\n"))
                       .toUtf8());
    }

private:
    // Deletes the folder and its contents when the object goes, including what jobs wrote there.
    QTemporaryDir m_folder;
};

// Every state one recording's transcription went through, as published.
class TranscriptionHistory {
public:
    // Has to be built before the job starts, as earlier states aren't collected. The path is
    // compared as given, so it must be spelled the way the model reports it; transcriptionOf
    // standardizes it instead.
    TranscriptionHistory(AppModel& model, const QString& recording)
    {
        QObject::connect(&model, &AppModel::transcriptionChanged, &m_context,
                         [this, &model, recording](const QString& changed) {
                             if (changed != recording)
                                 return;
                             const auto state = model.transcriptions().constFind(recording);
                             // A change can also be the removal of the state; then there is
                             // nothing to add.
                             if (state != model.transcriptions().cend())
                                 m_states.append(*state);
                         });
    }

    const QList<AppModel::TranscriptionState>& states() const { return m_states; }
    QList<AppModel::TranscriptionState::Kind> kinds() const
    {
        QList<AppModel::TranscriptionState::Kind> kinds;
        for (const auto& state : m_states)
            kinds.append(state.kind);
        return kinds;
    }

private:
    // The connection's context: when the history is destroyed the connection goes with it, and the
    // lambda isn't called on a dead object.
    QObject m_context;
    QList<AppModel::TranscriptionState> m_states;
};

// Accepts other spellings of the path and returns an empty optional when the recording has no
// state.
inline std::optional<AppModel::TranscriptionState> transcriptionOf(const AppModel& model, const QString& recording)
{
    const auto state = model.transcriptions().constFind(FilePaths::standardized(recording));
    return state == model.transcriptions().cend() ? std::nullopt : std::optional(*state);
}

// A countdown counts as not yet ended, and so does a missing state, so a wait can begin before the
// job runs. Failure counts as an end; check the kind afterwards.
inline bool transcriptionEnded(const AppModel& model, const QString& recording)
{
    const auto state = transcriptionOf(model, recording);
    return state && state->kind != AppModel::TranscriptionState::Kind::running
           && state->kind != AppModel::TranscriptionState::Kind::countdown;
}

} // namespace pm::test
