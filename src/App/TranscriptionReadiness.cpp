/*
 * Asks the model's engines about the transcription model chosen in the settings and keeps the
 * answer.
 */
#include "App/TranscriptionReadiness.h"

#include "App/AppModel.h"

namespace pm {

TranscriptionReadiness::TranscriptionReadiness(QObject* parent)
    : QObject(parent)
{
}

void TranscriptionReadiness::refresh(const AppModel& model)
{
    const EngineFactory::Readiness now =
        model.engines().readiness(model.settings().transcriptionModel(), Capability::transcription);
    if (now == m_readiness)
        return;
    // Stored before the signal, so an observer that calls readiness() gets the new value.
    m_readiness = now;
    Q_EMIT readinessChanged();
}

} // namespace pm
