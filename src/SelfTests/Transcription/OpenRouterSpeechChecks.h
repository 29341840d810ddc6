#pragma once
// The OpenRouter speech checks inside the "--transcription" suite: what each speech model is
// asked, how its answers are read, slice formats and plans, speakers linked over many short
// slices, transcript headers, and whole transcriptions through the OpenRouter engine against
// the fake transcription endpoint. Counts and prints through the transcription suite; owns its
// working folder inside the suite's. Main thread; the transcriptions run on workers.

#include "Models/ModelInfo.h"
#include "Models/OpenRouterAPI.h"
#include "Models/SpeechModel.h"
#include "SelfTests/Transcription/TranscriptionChecks.h"
#include "Transcription/FakeOpenRouterTransport.h"
#include "Transcription/SpeechOption.h"
#include "Transcription/TranscriptionOptions.h"
#include "Transcription/TranscriptionService.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

namespace pm {

class OpenRouterSpeechEngine;
class SpeechOptionRefusals;
class UserDefaults;

class OpenRouterSpeechChecks : public SelfTest::Checks {
public:
    // A refusal store over a defaults suite of its own, "com.northwick.parleyminder.self-test."
    // and a UUID, so that nothing a check makes a model refuse reaches another check or the
    // user's settings. The suite's file is deleted by remove(), or at the latest when the
    // value goes.
    class IsolatedRefusals {
    public:
        IsolatedRefusals();
        ~IsolatedRefusals();
        IsolatedRefusals(const IsolatedRefusals&) = delete;
        IsolatedRefusals& operator=(const IsolatedRefusals&) = delete;

        SpeechOptionRefusals& store() const { return *m_store; }
        const std::shared_ptr<UserDefaults>& defaults() const { return m_defaults; }
        void remove();

    private:
        std::shared_ptr<UserDefaults> m_defaults;
        std::unique_ptr<SpeechOptionRefusals> m_store;
    };

    // The prefix of every throw-away defaults suite the checks make.
    static constexpr char kSuitePrefix[] = "com.northwick.parleyminder.self-test.";

    // The transcription suite's step: the checks below in "openrouter" inside its folder.
    static void runWithin(TranscriptionChecks& checks);

    OpenRouterSpeechChecks(TranscriptionChecks& checks, QString folder);

    // Makes the folder and runs every section in its order.
    void run();

    // One transcription: its outcome (the transcript's path) and the transcript's text, empty
    // when it failed or can't be read.
    struct Run {
        WaitOutcome<QString> result;
        QString text;
    };

    // Shared: an engine keeps its store alive while a transcription that outlived its wait ends.
    static std::shared_ptr<IsolatedRefusals> isolatedRefusals();

    // A speech-table entry with these facts, the others absent.
    static SpeechModel speechModel(std::optional<bool> speakers, std::optional<SpeechModel::Timestamps> timestamps,
                                   std::optional<bool> keyterms = {}, std::optional<QStringList> formats = {});
    // Speakers, word times, a vocabulary, and WAV, MP3, Ogg, FLAC and M4A.
    static SpeechModel fullSpeechModel();

protected:
    // A section's checks share the suite's run and folder.
    OpenRouterSpeechChecks(const OpenRouterSpeechChecks& suite) = default;

    // The OpenRouter checks' folder inside the suite's.
    const QString& workingFolder() const { return m_folder; }


    // The clock recording of `duration` s under the name in the folder: each length is written
    // once per run and copied, as the sections only need its sound.
    QString clockRecording(const QString& name, double duration);
    // The fake endpoint taking only the transcription address under `base`.
    std::shared_ptr<FakeOpenRouterTransport> endpoint(FakeOpenRouter::Behavior behavior,
                                                      const QUrl& base = OpenRouterAPI::address()) const;
    // The engine as the application builds it, with fast pacing and the fake's key; it keeps the
    // refusals alive.
    static std::shared_ptr<OpenRouterSpeechEngine> engine(const QString& model, std::optional<SpeechModel> entry,
                                                          const std::shared_ptr<IsolatedRefusals>& refusals,
                                                          std::shared_ptr<HTTPTransport> transport,
                                                          const QUrl& base = OpenRouterAPI::address(),
                                                          QList<ModelInfo> alternatives = {});
    TranscriptionService service(const std::shared_ptr<Recorder<LogLine>>& log) const;
    // Diarization and word times on; nothing else asked.
    static TranscriptionOptions options(const QString& model, std::optional<QString> modelName,
                                        std::optional<double> sliceDuration);
    // Transcribes on a worker, waiting up to the suite's limit.
    static Run transcribe(const TranscriptionService& service, const QString& recording, const TranscriptionOptions& options,
                          const std::shared_ptr<OpenRouterSpeechEngine>& engine,
                          TranscriptionService::Progress progress = [](const TranscriptionProgress&) {});

    // Requests sorted by the second of the call their audio starts at.
    static QList<FakeOpenRouter::Sent> byStart(QList<FakeOpenRouter::Sent> requests);
    static QList<double> startsOf(const QList<FakeOpenRouter::Sent>& requests);
    static QStringList formatsOf(const QList<FakeOpenRouter::Sent>& requests);
    // Each request's "timestamp_granularities" as texts; missing, or not a list of texts: empty.
    static QList<QStringList> granularitiesOf(const QList<FakeOpenRouter::Sent>& requests);
    // The options' names, sorted, as a list.
    static QString optionsText(const QSet<SpeechOption>& options);
    // Each to the nearest tenth, halves away from zero.
    static QList<double> tenths(const QList<double>& values);
    static QStringList messages(const QList<LogLine>& lines);
    static QList<LogLine> warnings(const QList<LogLine>& lines);
    // The segments' texts joined by blanks.
    static QString segmentText(const Transcript& transcript);
    // The scripted call's texts, one a line, and joined by blanks.
    static QStringList dialogLines();
    static QString dialogText();
    // "success", or the error's description.
    static QString errorText(const WaitOutcome<QString>& result);

    // Between the log lines of a check's detail.
    inline static const QString kLogSeparator = QStringLiteral(" | ");

private:
    TranscriptionChecks& m_checks;
    const QString m_folder;
};

} // namespace pm
