/*
 * Builds sh scripts that play the claude tool and writes them out as executable files. The script
 * makers return text and touch no file; write adds the interpreter line and gives a path that can
 * be run. Each script reads its standard input to the end before it answers or sleeps, so the
 * program that starts it can send a long prompt without a broken pipe.
 */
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

namespace {

// The path of a file in the folder as one shell word that the shell takes literally: in
// single quotes, each single quote written as '\''. Double quotes would still expand "$",
// a backquote and "\".
QString quotedFile(const QString& folder, const QString& name)
{
    QString path = folder + QLatin1Char('/') + name;
    // The inner quotes are replaced before the outer ones are added, which must stay as they are.
    // The folder "/tmp/it's" and the name "stdin" give '/tmp/it'\''s/stdin'.
    path.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

} // namespace

QString recordingScript(const QString& recordFolder)
{
    const auto into = [&recordFolder](const char* name) { return quotedFile(recordFolder, QLatin1String(name)); };
    // The "\\n" inside the result reaches the shell as a backslash and an n; printf's %s prints it
    // unchanged, and the JSON reader turns it into a line break. The record folder should not be
    // the working folder, or the listing would include these files.
    return QStringList{
        QStringLiteral("printf '%s\\n' \"$@\" > ") + into("arguments"),
        QStringLiteral("cat > ") + into("stdin"),
        QStringLiteral("pwd > ") + into("directory"),
        QStringLiteral("ls -A > ") + into("directory-contents"),
        QStringLiteral("stat -c '%a' . > ") + into("directory-mode"),
        QStringLiteral("env > ") + into("environment"),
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
    // The subtype still says "success" here: the failure shows in is_error and the exit status.
    return QStringLiteral("cat > /dev/null\n"
                          "printf '%s\\n' '{\"type\":\"result\",\"subtype\":\"success\",\"is_error\":true,"
                          "\"result\":\"Claude AI usage limit reached\"}'\n"
                          "exit 1");
}

QString sleepingScript()
{
    return QStringLiteral("cat > /dev/null; sleep 30");
}

// The group is stored before the input is read, so it can be looked up while the script still
// waits or sleeps.
QString sleepingScript(const QString& recordFolder)
{
    // The shell leads the child's process group: its own id is the group's.
    return QStringLiteral("echo $$ > ") + quotedFile(recordFolder, QStringLiteral("group")) + QLatin1Char('\n')
           + sleepingScript();
}

} // namespace pm::FakeClaude
