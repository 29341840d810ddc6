#pragma once
// The application's one mirror of the app model's answer states, for the views: whether an
// answer is being written for a recording, or for one of its prompts, and which prompts'
// answers are under way or failed. Owns the latest copy of the states and its subscription
// to the source it is made over. Main thread only.

#include "Analysis/AnalysisPrompt.h"
#include "App/AppModel.h"
#include "Foundation/ChangeSignal.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>

namespace pm {

class AnalysisStates : public QObject {
    Q_OBJECT

public:
    using States = QHash<AppModel::AnalysisKey, AppModel::AnalysisState>;

    struct Pending {
        AnalysisPrompt prompt;
        AppModel::AnalysisState state;
        bool operator==(const Pending&) const = default;
    };

    // The table as it is now and its changes: the app model's, or one a check sends.
    struct Source {
        std::function<States()> read;
        ChangeSignal::Source changes;

        static Source of(const AppModel& model);
    };

    // Empty, following nothing: a window whose answers no check writes.
    explicit AnalysisStates(QObject* parent = nullptr);
    // Takes the source's states as they are now and follows each change while both exist.
    explicit AnalysisStates(const Source& source, QObject* parent = nullptr);
    explicit AnalysisStates(const AppModel& model, QObject* parent = nullptr)
        : AnalysisStates(Source::of(model), parent)
    {
    }

    const States& states() const { return m_states; }
    // Recordings in any spelling: they are standardized, as the model's keys are.
    bool isRunning(const QUuid& promptID, const QString& recording) const;
    bool isRunning(const QString& recording) const;
    // For each given prompt, in the given order, its running or failed state for the
    // recording; done, cancelled and absent ones are left out.
    QList<Pending> pending(const QString& recording, const QList<AnalysisPrompt>& prompts) const;

Q_SIGNALS:
    void statesChanged();

private:
    void update(const States& states);

    States m_states;
};

} // namespace pm
