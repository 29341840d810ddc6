#pragma once
// The one error of the audio code: what was being done, and the audio layer's status.
// Owns its operation text.
// A value; thrown and caught on any thread.

#include "AudioSystem/AudioProperty.h"
#include "Foundation/AppError.h"

#include <QString>

namespace pm {

class CoreAudioError : public AppError {
public:
    CoreAudioError(OSStatus status, QString operation);

    OSStatus status() const { return m_status; }
    const QString& operation() const { return m_operation; }
    // "<operation> failed (<status as a four-char code or decimal>)"
    QString localizedDescription() const override;

private:
    OSStatus m_status;
    QString m_operation;
};

} // namespace pm
