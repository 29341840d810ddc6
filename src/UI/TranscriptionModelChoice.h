#pragma once
// The model one shown recording is transcribed with, owned by the view that shows the recording;
// nil stands for the settings' transcription model. After a failed transcription it takes the
// model that failed. Main thread.

#include "App/AppModel.h"
#include "Models/ModelChoice.h"

#include <QObject>
#include <optional>

namespace pm {

class TranscriptionModelChoice : public QObject {
    Q_OBJECT

public:
    explicit TranscriptionModelChoice(QObject* parent = nullptr);

    const std::optional<ModelChoice>& model() const { return m_model; }
    void setModel(const std::optional<ModelChoice>& model);

    // Called with the recording's transcription state as it comes on screen and on each change.
    void follow(const std::optional<AppModel::TranscriptionState>& state);

Q_SIGNALS:
    void modelChanged();

private:
    std::optional<ModelChoice> m_model;
};

} // namespace pm
