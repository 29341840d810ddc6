// Finding the claude executable and asking it for its version.
#include "Analysis/ClaudeCode.h"

#include "Foundation/FilePaths.h"
#include "Foundation/Trimming.h"
#include "Platform/Paths.h"
#include "Platform/Processes.h"

#include <QFile>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm::ClaudeCode {

namespace {

constexpr double kShellLimit = 5;
constexpr double kVersionLimit = 10;

bool isExecutable(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat status = {};
    return ::stat(encoded.constData(), &status) == 0 && S_ISREG(status.st_mode) && ::access(encoded.constData(), X_OK) == 0;
}

QString expandingTilde(const QString& path)
{
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return Paths::home() + path.mid(1);
    return path;
}

// A short command: no input, errors dropped. Its output, or none for any failure, a cancel,
// a non-zero exit or the limit.
std::optional<QString> runQuickly(const QString& executable, const QStringList& arguments, double timeout)
{
    Processes::Launch launch;
    launch.executable = executable;
    launch.arguments = arguments;
    launch.environment = childEnvironment();
    launch.keepsErrors = false;
    launch.timeout = timeout;
    try {
        const Processes::Outcome outcome = Processes::run(launch);
        if (outcome.timedOut || !outcome.exitedNormally || outcome.exitCode != 0)
            return std::nullopt;
        return QString::fromUtf8(outcome.output);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

QString loginShell()
{
    const QString shell = qEnvironmentVariable("SHELL");
    if (!shell.isEmpty())
        return shell;
    std::vector<char> buffer(std::max(::sysconf(_SC_GETPW_R_SIZE_MAX), 16384L));
    passwd entry = {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_shell
        && found->pw_shell[0] != '\0')
        return QFile::decodeName(found->pw_shell);
    return QStringLiteral("/bin/sh");
}

// An interactive login shell, so that the user's own search path applies; its last line
// that is a path wins (profiles may print before it).
std::optional<QString> loginShellLookup()
{
    const std::optional<QString> output =
        runQuickly(loginShell(), {QStringLiteral("-ilc"), QStringLiteral("command -v claude")}, kShellLimit);
    if (!output)
        return std::nullopt;
    const QList<QStringView> lines = Trimming::nonEmptyLines(*output);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->startsWith(QLatin1Char('/'))) {
            const QString path = line->toString();
            return isExecutable(path) ? std::optional(path) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

LookupCache& LookupCache::shared()
{
    static LookupCache cache;
    return cache;
}

std::optional<QString> LookupCache::found() const
{
    std::lock_guard lock(m_mutex);
    return m_found;
}

void LookupCache::store(std::optional<QString> path)
{
    std::lock_guard lock(m_mutex);
    m_found = std::move(path);
}

void LookupCache::clear()
{
    std::lock_guard lock(m_mutex);
    m_found.reset();
}

QStringList knownPlaces()
{
    const QString home = Paths::home();
    // npm installs its global commands into /usr/local/bin, or into /usr/bin with the
    // distribution's own Node.js.
    return {home + QStringLiteral("/.local/bin/claude"), home + QStringLiteral("/.claude/local/claude"),
            QStringLiteral("/opt/homebrew/bin/claude"),  QStringLiteral("/usr/local/bin/claude"),
            QStringLiteral("/usr/bin/claude"),           home + QStringLiteral("/.npm-global/bin/claude"),
            home + QStringLiteral("/.bun/bin/claude")};
}

std::optional<QString> locate(const QString& override, LookupCache& cache, const QStringList& places)
{
    const QString given = Trimming::trimmedOfSpacesAndTabs(override);
    if (!given.isEmpty()) {
        const QString path = FilePaths::standardized(expandingTilde(given));
        return isExecutable(path) ? std::optional(path) : std::nullopt;
    }
    if (std::optional<QString> found = cache.found())
        return found;
    for (const QString& place : places) {
        if (isExecutable(place)) {
            cache.store(place);
            return place;
        }
    }
    // Nothing found is not stored: another search may have filled the cache meanwhile.
    const std::optional<QString> found = loginShellLookup();
    if (found)
        cache.store(found);
    return found;
}

std::optional<QString> version(const QString& executable)
{
    const std::optional<QString> output = runQuickly(executable, {QStringLiteral("--version")}, kVersionLimit);
    const QString text = output ? Trimming::trimmed(*output, Trimming::isWhiteSpace) : QString();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace pm::ClaudeCode
