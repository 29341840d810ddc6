#include "AudioSystem/CoreAudioError.h"

#include <QCoreApplication>

namespace pm {

CoreAudioError::CoreAudioError(OSStatus status, QString operation)
    : m_status(status)
    , m_operation(std::move(operation))
{
}

QString CoreAudioError::localizedDescription() const
{
    //: An audio failure in the recorder's warnings. %1 is what was being done
    //: ("Creating the system audio tap"), %2 the status code ('!dev' or -50).
    return QCoreApplication::translate("CoreAudioError", "%1 failed (%2)")
        .arg(m_operation, AudioCode::text(static_cast<uint32_t>(m_status)));
}

} // namespace pm
