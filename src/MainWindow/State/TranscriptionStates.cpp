/*
 * Keeps a copy of the transcription table and compares each announced table with it. Views are
 * told through `statesChanged`, then the finish handler hears of each newly finished recording.
 * Both run after the copy is replaced, so `state()` already answers from the new table.
 */
#include "MainWindow/State/TranscriptionStates.h"

#include "Foundation/FilePaths.h"

namespace pm {

TranscriptionStates::Source TranscriptionStates::Source::of(const AppModel& model)
{
    // Each change is announced per recording; the whole table is read.
    return {[&model] { return model.transcriptions(); }, ChangeSignal::of(&model, &AppModel::transcriptionChanged)};
}

TranscriptionStates::TranscriptionStates(Source source, FinishHandler onFinish, QObject* parent)
    : QObject(parent)
    , m_states(source.read())
    , m_onFinish(std::move(onFinish))
{
    // A table equal to the one held is no change.
    source.changes(this, [this, read = source.read] { update(read()); });
}

std::optional<AppModel::TranscriptionState> TranscriptionStates::state(const QString& recording) const
{
    // Standardizing first lets another spelling of the same path find its entry.
    const auto found = m_states.constFind(FilePaths::standardized(recording));
    if (found == m_states.cend())
        return std::nullopt;
    return *found;
}

void TranscriptionStates::update(const States& states)
{
    if (states == m_states)
        return;
    QStringList finished;
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        if (it->kind != AppModel::TranscriptionState::Kind::done)
            continue;
        // Measured against the old table, so this must run before the assignment below: running to
        // done counts, done to an equal done doesn't.
        const auto held = m_states.constFind(it.key());
        if (held == m_states.cend() || *held != *it)
            finished.append(it.key());
    }
    m_states = states;
    Q_EMIT statesChanged();
    if (!m_onFinish)
        return;
    for (const QString& recording : finished)
        m_onFinish(recording);
}

} // namespace pm
