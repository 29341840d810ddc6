#include "Analysis/FakeClaude.h"

#include "Foundation/UUIDText.h"
#include "Platform/FileError.h"
#include "Platform/TextFiles.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>

namespace pm::FakeClaude {

QString write(const QString& folder, const QString& script)
{
    const QString path = folder + QStringLiteral("/fake-claude-") + UUIDText::text(QUuid::createUuid());
    TextFiles::writeAtomically(path, QStringLiteral("#!/bin/sh\n") + script + QLatin1Char('\n'));
    if (::chmod(QFile::encodeName(path).constData(), 0755) != 0)
        throw FileError(FileError::Operation::write, path, errno);
    return path;
}

QString recordingScript(const QString& recordFolder)
{
    return QStringList{
        QStringLiteral("printf '%s\\n' \"$@\" > \"%1/arguments\"").arg(recordFolder),
        QStringLiteral("cat > \"%1/stdin\"").arg(recordFolder),
        QStringLiteral("pwd > \"%1/directory\"").arg(recordFolder),
        QStringLiteral("ls -A > \"%1/directory-contents\"").arg(recordFolder),
        QStringLiteral("stat -c '%a' . > \"%1/directory-mode\"").arg(recordFolder),
        QStringLiteral("env > \"%1/environment\"").arg(recordFolder),
        QStringLiteral("printf '%s\\n' '{\"type\":\"result\",\"subtype\":\"success\",\"is_error\":false,"
                       "\"duration_ms\":2000,\"result\":\"## Summary\\nAlice agrees.\","
                       "\"usage\":{\"input_tokens\":300,\"output_tokens\":20}}'"),
    }.join(QLatin1Char('\n'));
}

QString blankScript()
{
    return QStringLiteral("cat > /dev/null\n"
                          "printf '%s\\n' '{\"type\":\"result\",\"subtype\":\"success\",\"is_error\":false,\"result\":\"  \"}'");
}

QString errorScript()
{
    return QStringLiteral("cat > /dev/null\n"
                          "printf '%s\\n' '{\"type\":\"result\",\"subtype\":\"success\",\"is_error\":true,"
                          "\"result\":\"Claude AI usage limit reached\"}'\n"
                          "exit 1");
}

QString sleepingScript()
{
    return QStringLiteral("cat > /dev/null; sleep 30");
}

} // namespace pm::FakeClaude
