#pragma once
// Small fixtures of the activity checks: entries with chosen dates, the captured system
// log, file reading, and the bounded turn of the main event loop they share with other checks.
// Main thread of the test executable.

#include "Core/ActivityEntry.h"
#include "Platform/SystemLog.h"
#include "Support/CapturedSystemLog.h"
#include "Support/SpinUntil.h"
#include "Support/TimeZoneScope.h"

#include <QFile>
#include <QObject>
#include <functional>
#include <mutex>

namespace pm::activitytest {

// The date the checks' entries are dated from, in milliseconds since the epoch.
inline constexpr qint64 kStart = 1790000000000;

inline ActivityEntry makeEntry(const QString& message, qint64 msecsSinceEpoch,
                               ActivityEntry::Level level = ActivityEntry::Level::info,
                               ActivityEntry::Category category = ActivityEntry::Category::app,
                               std::optional<QString> details = std::nullopt)
{
    return ActivityEntry{QUuid::createUuid(), QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC), level, category,
                         message, std::move(details)};
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

using pm::test::spinUntil;

using test::TimeZoneScope;

// Counts the emissions of one signal while it lives.
class SignalCounter {
public:
    template <typename Sender, typename Signal>
    SignalCounter(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, &m_context, [this] { ++m_count; });
    }
    int count() const { return m_count; }

private:
    QObject m_context;
    int m_count = 0;
};

using test::CapturedSystemLog;

} // namespace pm::activitytest
