#include "Settings/LaunchAtLogin.h"

#include "Activity/ActivityLog.h"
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
#include <unistd.h>

namespace pm {

QString LaunchAtLogin::standardEntryPath()
{
    return Paths::configHome() + QStringLiteral("/autostart/") + QLatin1String(AutostartEntry::kFileName);
}

QString LaunchAtLogin::standardProgramPath()
{
    // The launcher, not the application behind it: a login while a copy runs only hands over.
    return ProgramFiles::launcher();
}

LaunchAtLogin::LaunchAtLogin(QString entryPath, QString programPath, ActivityLogFunction log, QObject* parent)
    : QObject(parent)
    , m_entryPath(std::move(entryPath))
    , m_programPath(std::move(programPath))
    , m_log(std::move(log))
    , m_isEnabled(read())
{
}

LaunchAtLogin::LaunchAtLogin(QObject* parent)
    : LaunchAtLogin(standardEntryPath(), standardProgramPath(), ActivityLog::function(ActivityEntry::Category::app),
                    parent)
{
}

void LaunchAtLogin::set(bool on)
{
    try {
        write(on);
    } catch (const FileError& error) {
        m_log(ActivityEntry::Level::error, tr("Launch at login couldn't be changed"), error.localizedDescription());
    }
    m_isEnabled = read();
    Q_EMIT isEnabledChanged(m_isEnabled);
}

bool LaunchAtLogin::read() const
{
    const std::optional<QByteArray> content = TextFiles::readBytes(m_entryPath);
    return content && AutostartEntry::isEnabled(*content);
}

void LaunchAtLogin::write(bool on) const
{
    if (on) {
        // A folder that can't be made shows as the write's own failure.
        QDir().mkpath(QFileInfo(m_entryPath).absolutePath());
        TextFiles::writeAtomically(m_entryPath, AutostartEntry::text(m_programPath));
        return;
    }
    if (::unlink(QFile::encodeName(m_entryPath).constData()) != 0 && errno != ENOENT)
        throw FileError(FileError::Operation::write, m_entryPath, errno);
}

} // namespace pm
