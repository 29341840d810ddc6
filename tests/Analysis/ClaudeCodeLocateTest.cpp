#include "Analysis/ClaudeCode.h"
#include "Analysis/FakeClaude.h"

#include "Support/EnvironmentScope.h"
#include "Support/ProcessWatch.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>

using namespace pm;

namespace {

enum class Kind { executable, plain, folder };

// Puts a file of the kind at the path, with its folders.
void place(const QString& path, Kind kind)
{
    QDir().mkpath(QFileInfo(path).path());
    if (kind == Kind::folder) {
        QDir().mkpath(path);
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    const QFile::Permissions readWrite = QFile::ReadOwner | QFile::WriteOwner;
    file.setPermissions(kind == Kind::executable ? readWrite | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther : readWrite);
}

// A home folder of its own for each case, so that the known places are fresh.
class Home {
public:
    Home()
        : m_scope{{"HOME", nullptr}}
    {
        m_path = QDir(m_folder.path()).canonicalPath();
        qputenv("HOME", m_path.toUtf8());
    }
    const QString& path() const { return m_path; }
    QString operator/(const QString& relative) const { return m_path + QLatin1Char('/') + relative; }

    // The known places below this home; the others are the machine's own.
    QStringList ownPlaces() const
    {
        QStringList places;
        for (const QString& place : ClaudeCode::knownPlaces()) {
            if (place.startsWith(m_path + QLatin1Char('/')))
                places.append(place);
        }
        return places;
    }

private:
    QTemporaryDir m_folder;
    test::EnvironmentScope m_scope;
    QString m_path;
};

} // namespace

TEST(ClaudeCodeLocate, KnowsTheUsualPlacesInOrder)
{
    const Home home;
    EXPECT_EQ(ClaudeCode::knownPlaces(),
              (QStringList{home / ".local/bin/claude", home / ".claude/local/claude", "/opt/homebrew/bin/claude",
                           "/usr/local/bin/claude", "/usr/bin/claude", home / ".npm-global/bin/claude",
                           home / ".bun/bin/claude"}));
}

TEST(ClaudeCodeLocate, APathSetInSettingsIsUsedOnlyWhenItIsAnExecutableFile)
{
    const Home home;
    place(home / "tools/claude", Kind::executable);
    place(home / "plain", Kind::plain);
    place(home / "folder", Kind::folder);
    place(home / ".local/bin/claude", Kind::executable);
    ASSERT_TRUE(QFile::link(home / "tools/claude", home / "link"));
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    const struct {
        QString override;
        std::optional<QString> expected;
    } cases[] = {
        {"  ~/tools/claude\t", home / "tools/claude"},
        {QStringLiteral("\u00A0~/tools/../tools/claude"), home / "tools/claude"},
        {"tools/claude", home / "tools/claude"},
        {home / "link", home / "link"},
        {"~/plain", std::nullopt},
        {"~/folder", std::nullopt},
        {"~/missing", std::nullopt},
        {"~/tools/claude\n", std::nullopt},
    };
    for (const auto& c : cases) {
        ClaudeCode::LookupCache cache;
        EXPECT_EQ(ClaudeCode::locate(c.override, cache, home.ownPlaces()), c.expected) << c.override.toStdString();
        EXPECT_EQ(cache.found(), std::nullopt) << c.override.toStdString();
    }
    QDir::setCurrent(current);
}

TEST(ClaudeCodeLocate, TheFirstExecutableOfTheUsualPlacesWins)
{
    const struct {
        const char* name;
        QList<std::pair<QString, Kind>> files;
        QString expected;
    } cases[] = {
        {"the first of two", {{".local/bin/claude", Kind::executable}, {".bun/bin/claude", Kind::executable}}, ".local/bin/claude"},
        {"the last alone", {{".bun/bin/claude", Kind::executable}}, ".bun/bin/claude"},
        {"past a file that isn't executable",
         {{".local/bin/claude", Kind::plain}, {".claude/local/claude", Kind::executable}}, ".claude/local/claude"},
        {"past a folder", {{".npm-global/bin/claude", Kind::folder}, {".bun/bin/claude", Kind::executable}}, ".bun/bin/claude"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Home home;
        for (const auto& [relative, kind] : c.files)
            place(home / relative, kind);
        ClaudeCode::LookupCache cache;
        EXPECT_EQ(ClaudeCode::locate(QString(), cache, home.ownPlaces()), home / c.expected);
        EXPECT_EQ(cache.found(), home / c.expected);
    }
}

TEST(ClaudeCodeLocate, WhatWasFoundIsKeptEvenAfterItIsGone)
{
    const Home home;
    place(home / ".bun/bin/claude", Kind::executable);
    ClaudeCode::LookupCache cache;
    ASSERT_EQ(ClaudeCode::locate(QString(), cache, home.ownPlaces()), home / ".bun/bin/claude");
    ASSERT_TRUE(QFile::remove(home / ".bun/bin/claude"));
    place(home / ".local/bin/claude", Kind::executable);
    EXPECT_EQ(ClaudeCode::locate(QString(), cache, home.ownPlaces()), home / ".bun/bin/claude");
    EXPECT_EQ(ClaudeCode::locate(" ", cache, home.ownPlaces()), home / ".bun/bin/claude");
    EXPECT_EQ(ClaudeCode::locate("~/.local/bin/claude", cache, home.ownPlaces()), home / ".local/bin/claude");
}

TEST(ClaudeCodeLocate, ElseTheLoginShellsLastPathLineDecides)
{
    const Home home;
    place(home / "shell-found/claude", Kind::executable);
    place(home / "plain/claude", Kind::plain);
    const QString found = home / "shell-found/claude";
    // The fake shell answers only when asked as an interactive login shell would be.
    const auto shell = [&](const QString& lines, int exitCode) {
        return FakeClaude::write(home.path(), QStringLiteral("[ \"$1\" = -ilc ] && [ \"$2\" = 'command -v claude' ] || exit 9\n"
                                                             "printf '%1'\nexit %2")
                                                  .arg(lines)
                                                  .arg(exitCode));
    };
    const struct {
        const char* name;
        QString shell;
        std::optional<QString> expected;
    } cases[] = {
        {"the last line that is a path", shell("Welcome back\\n/not/there/claude\\n\\n" + found + "\\nbye\\n", 0), found},
        {"a last path that isn't executable", shell(found + "\\n" + home / "plain/claude" + "\\n", 0), std::nullopt},
        {"no path at all", shell("claude not found\\n", 0), std::nullopt},
        {"a shell that fails", shell(found + "\\n", 1), std::nullopt},
        {"a shell that can't start", home / "no-shell", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::EnvironmentScope scope{{"SHELL", c.shell.toUtf8().constData()}};
        ClaudeCode::LookupCache cache;
        EXPECT_EQ(ClaudeCode::locate(QString(), cache, home.ownPlaces()), c.expected);
        EXPECT_EQ(cache.found(), c.expected);
    }
}

TEST(ClaudeCodeLocate, AShellThatHangsIsEndedWithItsGroupAfterFiveSeconds)
{
    const Home home;
    test::ReadySignal ready(home / "ready");
    // The background sleep holds the shell's output: ending only the shell would keep the
    // lookup waiting for it.
    const QString shell =
        FakeClaude::write(home.path(), QStringLiteral("sleep 30 & echo $! > '%1'\nwait").arg(ready.path()));
    const test::EnvironmentScope scope{{"SHELL", shell.toUtf8().constData()}};
    ClaudeCode::LookupCache cache;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ClaudeCode::locate(QString(), cache, home.ownPlaces()), std::nullopt);
    const double seconds = test::secondsSince(start);
    EXPECT_GE(seconds, 5.0);
    EXPECT_LT(seconds, 8.0);
    const std::optional<QByteArray> sleeping = ready.waitForLine(0);
    ASSERT_TRUE(sleeping.has_value());
    EXPECT_TRUE(test::exitsWithin(sleeping->toInt(), 1.0));
}

TEST(ClaudeCodeVersion, IsWhatTheToolPrintsTrimmed)
{
    const Home home;
    const struct {
        const char* name;
        QString script;
        std::optional<QString> expected;
    } cases[] = {
        {"a version", "[ \"$1\" = --version ] && [ $# = 1 ] && printf '  2.1.0 (Claude Code)\\n\\n'", "2.1.0 (Claude Code)"},
        {"a failing tool", "echo 2.1.0; exit 1", std::nullopt},
        {"only white space", "printf ' \\n\\t'", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaudeCode::version(FakeClaude::write(home.path(), c.script)), c.expected) << c.name;
    EXPECT_EQ(ClaudeCode::version(home / "missing"), std::nullopt);
}
