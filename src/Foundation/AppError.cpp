#include "Foundation/AppError.h"

namespace pm {

const char* AppError::what() const noexcept
{
    try {
        m_what = localizedDescription().toUtf8();
    } catch (...) {
        return "AppError";
    }
    return m_what.constData();
}

QString AppError::description(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

QString CancellationError::localizedDescription() const
{
    return QStringLiteral("The operation was cancelled.");
}

} // namespace pm
