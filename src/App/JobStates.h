#pragma once
// The recordings' job states, a part of their own that the app model shows through its
// signals: each recording's transcription (a countdown, running with its progress, done,
// failed or cancelled), the transcriptions paid with account credit, each answer to a prompt
// about a recording, and whether the automatic prompt's model could answer. Written by the
// parts that change them (the transcription and analysis jobs, the recorder's discard), and
// following their recordings as they move; each signals only a change, then changed().
// Main thread.

#include "App/SettingsNavigation.h"
#include "Models/AccountLink.h"
#include "Models/ModelChoice.h"
#include "Transcription/TranscriptionProgress.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace pm {

class MovedPaths;

struct TranscriptionState {
    enum class Kind { countdown, running, done, failed, cancelled };
    Kind kind = Kind::cancelled;
    QDateTime until;                       // countdown
    TranscriptionProgress progress;        // running
    QString url;                           // done: the transcript
    QString message;                       // failed
    std::optional<ModelChoice> model;      // failed
    std::optional<SettingsNavigation::Tab> settingsTab;
    std::optional<AccountLink> accountLink;
    std::optional<ModelChoice> suggestion;
    // Done, failed or cancelled; a countdown or a running transcription hasn't ended.
    bool hasEnded() const { return kind == Kind::done || kind == Kind::failed || kind == Kind::cancelled; }
    bool operator==(const TranscriptionState&) const = default;
};

struct AnalysisState {
    enum class Kind { running, done, failed, cancelled };
    Kind kind = Kind::cancelled;
    std::optional<ModelChoice> model;  // running: the answering model; failed: the one that failed
    QString url;                       // done: the answer file
    QString message;                   // failed
    std::optional<SettingsNavigation::Tab> settingsTab;
    std::optional<AccountLink> accountLink;
    bool operator==(const AnalysisState&) const = default;
};

struct AnalysisKey {
    QString recording;  // standardized path
    QUuid promptID;
    bool operator==(const AnalysisKey&) const = default;
};

size_t qHash(const AnalysisKey& key, size_t seed = 0);

class JobStates : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QHash<QString, TranscriptionState>& transcriptions() const { return m_transcriptions; }
    // None removes the recording's entry.
    void setTranscription(const QString& recording, const std::optional<TranscriptionState>& state);
    int creditTranscriptions() const { return m_creditTranscriptions; }
    void setCreditTranscriptions(int count);
    const QHash<AnalysisKey, AnalysisState>& analyses() const { return m_analyses; }
    // None removes the entry.
    void setAnalysis(const AnalysisKey& key, const std::optional<AnalysisState>& state);
    std::optional<bool> promptModelReady() const { return m_promptModelReady; }
    void setPromptModelReady(std::optional<bool> ready);

    // The states follow their recordings to their new keys, a done state's file with them.
    void followMoves(const MovedPaths& places);

Q_SIGNALS:
    // After each value's own signal.
    void changed();
    void transcriptionChanged(const QString& recording);
    void creditTranscriptionsChanged();
    void analysisChanged(const pm::AnalysisKey& key);
    void promptModelReadyChanged();

private:
    QHash<QString, TranscriptionState> m_transcriptions;
    int m_creditTranscriptions = 0;
    QHash<AnalysisKey, AnalysisState> m_analyses;
    std::optional<bool> m_promptModelReady;
};

} // namespace pm

Q_DECLARE_METATYPE(pm::AnalysisKey)
