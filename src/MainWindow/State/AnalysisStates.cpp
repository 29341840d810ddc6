/*
 * Keeps a copy of the answer-state table and answers the views' questions from that copy. The
 * source is read whole at construction and again at each change it signals; update() compares the
 * tables and emits only when they differ. Lookups standardize the recording's path first, so its
 * spelling doesn't matter.
 */
#include "MainWindow/State/AnalysisStates.h"

#include "Foundation/FilePaths.h"

namespace pm {

namespace {

using Kind = AppModel::AnalysisState::Kind;

} // namespace

AnalysisStates::AnalysisStates(QObject* parent) : QObject(parent) {}

AnalysisStates::AnalysisStates(const Source& source, QObject* parent) : QObject(parent)
{
    // A table equal to the one held is no change.
    source.changes(this, [this, read = source.read] { update(read()); });
    // The held table starts empty, so a source that is empty too emits nothing here.
    update(source.read());
}

AnalysisStates::Source AnalysisStates::Source::of(const AppModel& model)
{
    // Each change is announced per key; the whole table is read.
    return {[&model] { return model.analyses(); }, ChangeSignal::of(&model, &AppModel::analysisChanged)};
}

bool AnalysisStates::isRunning(const QUuid& promptID, const QString& recording) const
{
    const auto found = m_states.constFind({FilePaths::standardized(recording), promptID});
    return found != m_states.cend() && found->kind == Kind::running;
}

bool AnalysisStates::isRunning(const QString& recording) const
{
    const QString path = FilePaths::standardized(recording);
    // Keys pair a recording with a prompt, so without a prompt the table is walked until a running
    // entry matches.
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it) {
        if (it.key().recording == path && it->kind == Kind::running)
            return true;
    }
    return false;
}

QList<AnalysisStates::Pending> AnalysisStates::pending(const QString& recording,
                                                       const QList<AnalysisPrompt>& prompts) const
{
    const QString path = FilePaths::standardized(recording);
    QList<Pending> listed;
    // The order comes from the prompts, not from the hash, whose order is arbitrary.
    for (const AnalysisPrompt& prompt : prompts) {
        const auto found = m_states.constFind({path, prompt.id});
        if (found != m_states.cend() && (found->kind == Kind::running || found->kind == Kind::failed))
            listed.append({prompt, *found});
    }
    return listed;
}

void AnalysisStates::update(const States& states)
{
    if (states == m_states)
        return;
    // Stored before the signal, so a slot that reads states() gets the new table.
    m_states = states;
    Q_EMIT statesChanged();
}

} // namespace pm
