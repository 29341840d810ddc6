#include "AudioSystem/AudioSystemError.h"

#include <QCoreApplication>

namespace pm {

namespace {

QString statusText(AudioSystemError::Status status)
{
    switch (status) {
    case AudioSystemError::Status::unspecified: return QStringLiteral("'what'");
    case AudioSystemError::Status::badDevice: return QStringLiteral("'!dev'");
    case AudioSystemError::Status::notRunning: return QStringLiteral("'stop'");
    case AudioSystemError::Status::unsupported: return QStringLiteral("'unop'");
    }
    return {};
}

} // namespace

AudioSystemError::AudioSystemError(Status status, QString operation)
    : m_status(status)
    , m_operation(std::move(operation))
{
}

AudioSystemError::AudioSystemError(int code, QString operation)
    : m_code(code)
    , m_operation(std::move(operation))
{
}

QString AudioSystemError::localizedDescription() const
{
    //: An audio failure in the recorder's warnings. %1 is what was being done
    //: ("Creating the system audio tap"), %2 the status ('!dev' or -111).
    return QCoreApplication::translate("AudioSystemError", "%1 failed (%2)")
        .arg(m_operation, m_status ? statusText(*m_status) : QString::number(m_code));
}

} // namespace pm
