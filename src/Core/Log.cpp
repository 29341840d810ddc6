/*
 * Hands each text to the system log with the logger's subsystem and category; info and error
 * differ only in the priority.
 */
#include "Core/Log.h"

#include "Platform/SystemLog.h"

namespace pm {

Logger::Logger(QString subsystem, QString category)
    : m_subsystem(std::move(subsystem))
    , m_category(std::move(category))
{
}

void Logger::info(const QString& text) const
{
    SystemLog::write({m_subsystem, m_category, SystemLog::Priority::standard, text});
}

void Logger::error(const QString& text) const
{
    SystemLog::write({m_subsystem, m_category, SystemLog::Priority::error, text});
}

const Logger& Log::app()
{
    // Made at the first call, which C++ guards against concurrent callers; later calls return the
    // same object.
    static const Logger logger(QLatin1String(kSubsystem), QStringLiteral("app"));
    return logger;
}

const Logger& Log::audio()
{
    static const Logger logger(QLatin1String(kSubsystem), QStringLiteral("audio"));
    return logger;
}

} // namespace pm
