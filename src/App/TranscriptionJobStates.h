#pragma once
// The transcription jobs' published state: each recording's transcription (a countdown,
// running with its progress, done, failed or cancelled) and the transcriptions paid with
// account credit. Written by the transcription jobs alone, which it follows as their
// recordings move; the app model shows it read-only. Each value signals only a change, then
// changed(). Main thread.

#include "App/SettingsNavigation.h"
#include "Models/AccountLink.h"
#include "Models/ModelChoice.h"
#include "Transcription/TranscriptionProgress.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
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

class TranscriptionJobStates : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QHash<QString, TranscriptionState>& transcriptions() const { return m_transcriptions; }
    // None removes the recording's entry.
    void setTranscription(const QString& recording, const std::optional<TranscriptionState>& state);
    int creditTranscriptions() const { return m_creditTranscriptions; }
    void setCreditTranscriptions(int count);

    // The states follow their recordings to their new keys, a done state's file with them.
    void followMoves(const MovedPaths& places);

Q_SIGNALS:
    // After each value's own signal.
    void changed();
    void transcriptionChanged(const QString& recording);
    void creditTranscriptionsChanged();

private:
    QHash<QString, TranscriptionState> m_transcriptions;
    int m_creditTranscriptions = 0;
};

} // namespace pm
