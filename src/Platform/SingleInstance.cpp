/*
 * Lets one process at a time hold a named lock file, and derives a socket path beside it. The
 * constructor only prepares the folder and the paths; the lock is taken by acquire() and kept
 * until release() or destruction.
 */
#include "Platform/SingleInstance.h"

#include "Platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QLoggingCategory>
#include <cstring>

Q_LOGGING_CATEGORY(lcInstance, "parleyminder.platform.instance")

namespace pm {

namespace {

QString preparedDirectory(QString directory)
{
    if (directory.isEmpty())
        directory = Paths::runtimeDirectory();
    directory = QDir::cleanPath(directory);
    if (QDir().mkpath(directory))
        QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return directory;
}

} // namespace

// The initializers build on each other, so the members must stay declared in this order. With
// directory "/run/x" and name "app", the paths are "/run/x/app.lock" and "/run/x/app.socket".
SingleInstance::SingleInstance(QString name, QString directory)
    : m_lockPath(preparedDirectory(std::move(directory)) + QLatin1Char('/') + name + QStringLiteral(".lock"))
    , m_socketPath(m_lockPath.chopped(int(std::strlen(".lock"))) + QStringLiteral(".socket"))
    , m_lock(std::make_unique<QLockFile>(m_lockPath))
{
    // A held lock never goes stale: only a dead holder's lock is taken over.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance& SingleInstance::shared()
{
    static SingleInstance instance;
    return instance;
}

bool SingleInstance::acquire()
{
    if (m_lock->isLocked())
        return true;
    if (m_lock->tryLock(0)) {
        QFile::setPermissions(m_lockPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }
    // LockFailedError is the ordinary case of another holder; other errors, such as an unwritable
    // folder, are logged.
    if (m_lock->error() != QLockFile::LockFailedError)
        qCWarning(lcInstance) << "can't make the lock" << m_lockPath << m_lock->error();
    return false;
}

bool SingleInstance::isHeld() const
{
    return m_lock->isLocked();
}

void SingleInstance::release()
{
    m_lock->unlock();
}

// This has a side effect: when the lock is free, this copy takes it and keeps it. A lock that
// can't be made for another reason gives false too.
bool SingleInstance::anotherCopyRuns()
{
    return !acquire() && m_lock->error() == QLockFile::LockFailedError;
}

} // namespace pm
