#include "MainWindow/TranscriptionStates.h"

#include "Foundation/FilePaths.h"

namespace pm {

TranscriptionStates::TranscriptionStates(AppModel& model, QObject* parent)
    : QObject(parent), m_states(model.transcriptions())
{
    // Each change is announced per recording; the whole table is read, and a table equal to
    // the one held is no change.
    connect(&model, &AppModel::transcriptionChanged, this, [this, &model] { update(model.transcriptions()); });
}

std::optional<AppModel::TranscriptionState> TranscriptionStates::state(const QString& recording) const
{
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
