#pragma once
// The program's own diagnostic loggers in the system log, for problems that
// must not or can't go into the activity log.
// Made once, shared; any thread.

#include <QString>

namespace pm {

class Logger {
public:
    Logger(QString subsystem, QString category);
    void info(const QString& text) const;
    void error(const QString& text) const;

private:
    QString m_subsystem;
    QString m_category;
};

namespace Log {
inline constexpr char kSubsystem[] = "com.northwick.murmurcastle";
const Logger& app();
// The audio code: track writing, capture.
const Logger& audio();
} // namespace Log

} // namespace pm
