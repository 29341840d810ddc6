#pragma once
// The readiness of the default transcription model, as last worked out from the app model:
// views that warn about a model they can't use follow it instead of asking the factory on
// every redraw. Owns only that value. Main thread.

#include "Analysis/EngineFactory.h"

#include <QObject>

namespace pm {

class AppModel;

class TranscriptionReadiness : public QObject {
    Q_OBJECT

public:
    explicit TranscriptionReadiness(QObject* parent = nullptr);

    // Ready until the first refresh.
    const EngineFactory::Readiness& readiness() const { return m_readiness; }

    // Works the readiness out again from the model's engines and settings; tells observers
    // only when it differs from the one held.
    void refresh(const AppModel& model);

Q_SIGNALS:
    void readinessChanged();

private:
    EngineFactory::Readiness m_readiness = EngineFactory::Readiness::ready();
};

} // namespace pm
