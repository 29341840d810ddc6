/*
 * Signals only real changes of the model: setting an equal one does nothing, and follow()
 * overwrites the choice after a failure but leaves it alone otherwise.
 */
#include "UI/TranscriptionModelChoice.h"

namespace pm {

TranscriptionModelChoice::TranscriptionModelChoice(QObject* parent)
    : QObject(parent)
{
}

void TranscriptionModelChoice::setModel(const std::optional<ModelChoice>& model)
{
    if (model == m_model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void TranscriptionModelChoice::follow(const std::optional<AppModel::TranscriptionState>& state)
{
    if (state && state->kind == AppModel::TranscriptionState::Kind::failed)
        setModel(state->model);
}

} // namespace pm
