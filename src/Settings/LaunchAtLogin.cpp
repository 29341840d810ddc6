/*
 * Keeps the autostart entry in step with the last state asked for, without holding up the caller.
 * set() records the wish and starts one background job, which writes until the wish it wrote is
 * still the current one, then reads the entry back. finish() takes that outcome, logs the failures
 * and announces the state. The wish and the running flag are shared with the job and touched only
 * under their mutex.
 */
#include "Settings/LaunchAtLogin.h"

#include "Activity/ActivityLog.h"
#include "Foundation/AppError.h"
#include "Platform/FileError.h"
#include "Platform/Paths.h"
#include "Platform/ProgramFiles.h"
#include "Platform/TextFiles.h"
#include "Settings/AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace pm {

// Held by shared_ptr from both the object and its job.
struct LaunchAtLogin::Wishes {
    std::mutex mutex;
    bool wanted = false;
    bool writing = false;  // a job runs, and writes what is wanted before it ends
};

QString LaunchAtLogin::standardEntryPath()
{
    return Paths::configHome() + QStringLiteral("/autostart/") + QLatin1String(AutostartEntry::kFileName);
}

QString LaunchAtLogin::standardProgramPath()
{
    // The launcher, not the application behind it: a login while a copy runs only hands over.
    return ProgramFiles::launcher();
}

LaunchAtLogin::LaunchAtLogin(QString entryPath, QString programPath, ActivityLogFunction log, QObject* parent,
                             Write write)
    : QObject(parent)
    , m_entryPath(std::move(entryPath))
    , m_programPath(std::move(programPath))
    , m_log(std::move(log))
    , m_write(std::move(write))
    , m_isEnabled(read(m_entryPath))
    , m_wishes(std::make_shared<Wishes>())
{
}

LaunchAtLogin::LaunchAtLogin(QObject* parent)
    : LaunchAtLogin(standardEntryPath(), standardProgramPath(), ActivityLog::function(ActivityEntry::Category::app),
                    parent)
{
}

void LaunchAtLogin::set(bool on)
{
    {
        std::lock_guard lock(m_wishes->mutex);
        m_wishes->wanted = on;
        // A running job will see the new wish, so no second one starts. Off asked while on is
        // being written makes it write once more; off and then on again in that time adds no
        // write.
        if (std::exchange(m_wishes->writing, true))
            return;
    }
    // The job doesn't look at its token: a quit waits for the state last asked.
    m_work.start<Outcome>(
        [wishes = m_wishes, write = m_write, entry = m_entryPath, program = m_programPath](const std::stop_token&) {
            Outcome outcome;
            std::unique_lock lock(wishes->mutex);
            for (;;) {
                const bool wanted = wishes->wanted;
                // Unlocked while writing, so set() never waits for the disk.
                lock.unlock();
                try {
                    write(entry, program, wanted);
                } catch (const std::exception& error) {
                    // A failed write isn't repeated unless the wish has changed; the message
                    // travels back with the outcome.
                    outcome.failures.append(AppError::description(error));
                }
                lock.lock();
                // Compared under the same lock that clears writing below: a wish set before is
                // seen here, one set after starts a new job.
                if (wishes->wanted == wanted)
                    break;
            }
            wishes->writing = false;
            lock.unlock();
            // Read from the file, not taken from the wish, so a failed write reports the state
            // that really holds.
            outcome.isEnabled = read(entry);
            return outcome;
        },
        [this](const Outcome& outcome) { finish(outcome); });
}

void LaunchAtLogin::finish(const Outcome& outcome)
{
    for (const QString& failure : outcome.failures)
        m_log(ActivityEntry::Level::error, tr("Launch at login couldn't be changed"), failure);
    m_isEnabled = outcome.isEnabled;
    Q_EMIT isEnabledChanged(m_isEnabled);
}

bool LaunchAtLogin::read(const QString& entryPath)
{
    const std::optional<QByteArray> content = TextFiles::readBytes(entryPath);
    // An entry without readable content counts as off.
    return content && AutostartEntry::isEnabled(*content);
}

void LaunchAtLogin::writeEntry(const QString& entryPath, const QString& programPath, bool on)
{
    if (on) {
        // A folder that can't be made shows as the write's own failure.
        QDir().mkpath(QFileInfo(entryPath).absolutePath());
        TextFiles::writeAtomically(entryPath, AutostartEntry::text(programPath));
        return;
    }
    // Removing an entry that is already gone (ENOENT) succeeds; any other error is thrown.
    if (::unlink(QFile::encodeName(entryPath).constData()) != 0 && errno != ENOENT)
        throw FileError(FileError::Operation::write, entryPath, errno);
}

} // namespace pm
