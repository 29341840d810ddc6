#include "Platform/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

namespace pm::ProgramFiles {

namespace {

constexpr char kLauncherName[] = "parleyminder";

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The real folder: a link to the program (~/.local/bin/parleyminder) leads to its own files.
QString runningFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

QString applicationFor(const QString& launcherFolder)
{
    const QString beside = launcherFolder + QLatin1Char('/') + QLatin1String(kApplication);
    const QString above = QDir::cleanPath(launcherFolder + QStringLiteral("/../") + QLatin1String(kApplication));
    // The installed layout only where it is, so that a build folder's missing application is
    // the one named when it can't start.
    const bool installed = !QFileInfo::exists(beside) && QFileInfo(launcherFolder).fileName() == QLatin1String("bin")
                        && QFileInfo::exists(above);
    return installed ? above : beside;
}

QString launcher()
{
    const QString top = QDir::cleanPath(runningFolder() + QStringLiteral("/.."));
    const QString installed = top + QLatin1Char('/') + QLatin1String(kLauncher);
    return isExecutableFile(installed) ? installed : top + QLatin1Char('/') + QLatin1String(kLauncherName);
}

QString installedTree()
{
    return QDir::cleanPath(QFileInfo(launcher()).path() + QStringLiteral("/.."));
}

} // namespace pm::ProgramFiles
