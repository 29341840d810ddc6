/*
 * Keeps the log lines of an answer run: a callback appends each line as it arrives, and the
 * messages can be listed afterwards.
 */
#include "SelfTests/Analysis/LoggedLines.h"

namespace pm {

ActivityLogFunction LoggedLines::function()
{
    return [this](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
        m_lines.append({level, message, details});
    };
}

QStringList LoggedLines::messages() const
{
    QStringList messages;
    for (const Line& line : m_lines)
        messages.append(line.message);
    return messages;
}

} // namespace pm
