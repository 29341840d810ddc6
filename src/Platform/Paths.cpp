#include "Platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace pm::Paths {

namespace {

constexpr char kProduct[] = "Parleyminder";

// An XDG variable counts only when it holds an absolute path.
QString xdg(const char* variable, const char* fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(home() + QLatin1Char('/') + QLatin1String(fallbackBelowHome));
}

QString below(const QString& base, const QString& name)
{
    return QDir::cleanPath(base + QLatin1Char('/') + name);
}

} // namespace

QString home()
{
    const QString value = qEnvironmentVariable("HOME");
    return QDir::cleanPath(value.isEmpty() ? QDir::homePath() : value);
}

QString abbreviatingHome(const QString& path)
{
    const QString folder = home();
    if (path == folder)
        return QStringLiteral("~");
    if (folder != QLatin1String("/") && path.startsWith(folder + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(folder.size());
    return path;
}

QString configHome()
{
    return xdg("XDG_CONFIG_HOME", ".config");
}

QString configDirectory()
{
    return below(configHome(), QLatin1String(kProduct));
}

QString dataHome()
{
    return xdg("XDG_DATA_HOME", ".local/share");
}

QString applicationSupport()
{
    return below(dataHome(), QLatin1String(kProduct));
}

QString logs()
{
    return below(xdg("XDG_STATE_HOME", ".local/state"), QStringLiteral("Parleyminder/Logs"));
}

QString caches()
{
    return below(xdg("XDG_CACHE_HOME", ".cache"), QLatin1String(kProduct));
}

QString defaultRecordingsFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = home() + QStringLiteral("/Documents");
    return below(documents, QLatin1String(kProduct));
}

QString temporaryDirectory()
{
    const QString value = qEnvironmentVariable("TMPDIR");
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::tempPath());
}

QString runtimeDirectory()
{
    const QString value = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

} // namespace pm::Paths
