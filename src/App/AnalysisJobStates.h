#pragma once
// The analysis jobs' published state: each answer to a prompt about a recording, and whether
// the automatic prompt's model could answer. Written by the analysis jobs alone, which it
// follows as their recordings move; the app model shows it read-only. Each value signals only
// a change, then changed(). Main thread.

#include "App/SettingsNavigation.h"
#include "Models/AccountLink.h"
#include "Models/ModelChoice.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace pm {

class MovedPaths;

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

class AnalysisJobStates : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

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
    void analysisChanged(const pm::AnalysisKey& key);
    void promptModelReadyChanged();

private:
    QHash<AnalysisKey, AnalysisState> m_analyses;
    std::optional<bool> m_promptModelReady;
};

} // namespace pm

Q_DECLARE_METATYPE(pm::AnalysisKey)
