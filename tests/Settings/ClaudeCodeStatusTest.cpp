/*
 * Checks how the Claude Code status looks up the tool, using small shell scripts in the test's
 * home folder in its place. A refresh sets the state to checking and starts a lookup on the side;
 * the result lands later, and the settings line is derived from the state. The last test overlaps
 * two lookups to show that the later request wins.
 */
#include "Analysis/ClaudeCode.h"
#include "Settings/ClaudeCodeStatus.h"
#include "Settings/ModelsSettingsValues.h"
#include "Support/HeldStep.h"
#include "Support/SpinUntil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

using State = ClaudeCodeStatus::State;

// An executable script in the test's home folder that prints what the tool prints for --version.
QString installScript(const QString& relative, const QByteArray& version)
{
    const QString path = QDir::homePath() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The version is put between single quotes in the script, so it must not contain one. An empty
    // version makes the script print a blank line, which is read as no version.
    file.write("#!/bin/sh\necho '" + version + "'\n");
    // Closed before it is run: the text has to be on disk, and Linux refuses to execute a file
    // that is open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Looks up the path and waits for the answer. The state is checking as soon as refresh returns;
// once no lookup is running, the result is in.
State refreshed(ClaudeCodeStatus& status, const QString& path)
{
    status.refresh(path);
    EXPECT_EQ(status.state(), State::checking());
    EXPECT_TRUE(spinUntil([&] { return status.lookupsRunning() == 0; }));
    return status.state();
}

} // namespace

TEST(ClaudeCodeStatus, ALocationIsFoundWithItsVersionOrReadsNotFoundAtThisLocation)
{
    installScript("bin/claude", "2.1.0 (Claude Code)");
    installScript("bin/quiet-claude", "");
    ClaudeCodeStatus status;
    // A path in the home folder is shown with "~" whichever way it was given, so the first two
    // cases end in the same state.
    const struct {
        QString path;
        State state;
        QString shown;
    } cases[] = {
        {"~/bin/claude", State::found("~/bin/claude", "2.1.0 (Claude Code)"), "2.1.0 (Claude Code) · ~/bin/claude"},
        {QDir::homePath() + "/bin/claude", State::found("~/bin/claude", "2.1.0 (Claude Code)"),
         "2.1.0 (Claude Code) · ~/bin/claude"},
        {"~/bin/quiet-claude", State::found("~/bin/quiet-claude", std::nullopt), "~/bin/quiet-claude"},
        {"/nowhere/claude", State::missing(true), "Not found at this location"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refreshed(status, c.path), c.state) << c.path.toStdString();
        const ModelsSettingsValues::Line line = ModelsSettingsValues::claudeCodeLine(status.state());
        EXPECT_EQ(line.text, c.shown);
        EXPECT_EQ(line.warning, c.state.kind == State::Kind::missing);
    }
    // The status still holds the last case, a missing tool, which has no help text; a found one
    // gives its path.
    EXPECT_EQ(ModelsSettingsValues::claudeCodeLine(status.state()).help, QString());
    refreshed(status, "~/bin/claude");
    EXPECT_EQ(ModelsSettingsValues::claudeCodeLine(status.state()).help, "~/bin/claude");
}

TEST(ClaudeCodeStatus, LookingAgainForgetsTheCachedAutomaticResult)
{
    // Puts a path that doesn't exist into the shared cache. The blank path below asks for the
    // automatic lookup, which must drop this entry and search again.
    ClaudeCode::LookupCache::shared().store(QStringLiteral("/gone/claude"));
    ClaudeCodeStatus status;
    const State automatic = refreshed(status, " \t ");
    // The machine may or may not have the tool, so the test can rule out the stale path but not
    // name the result.
    EXPECT_NE(automatic, State::found("/gone/claude", std::nullopt));
    EXPECT_NE(ClaudeCode::LookupCache::shared().found(), std::optional<QString>("/gone/claude"));
}

TEST(ClaudeCodeStatus, AnOlderSlowerLookupDoesNotReplaceTheLatestResult)
{
    installScript("bin/claude", "2.1.0 (Claude Code)");
    HeldStep automatic;
    // The automatic lookup is held on its worker and then looks in a place without the tool. Its
    // result would be missing, so it can't be mistaken for the found state if it landed late.
    ClaudeCodeStatus status([&automatic](const QString& path) {
        if (path.isEmpty())
            automatic.hold();  // the login shell taking its time
        return ClaudeCodeStatus::lookup(path.isEmpty() ? QStringLiteral("/nowhere/claude") : path);
    });
    status.refresh(QString());
    ASSERT_TRUE(spinUntil([&] { return automatic.started(); }));
    status.refresh(QStringLiteral("~/bin/claude"));
    // Waits on the state and not on lookupsRunning, which can't reach 0 while the first lookup is
    // held.
    ASSERT_TRUE(spinUntil([&] { return status.state().kind != State::Kind::checking; }));
    EXPECT_EQ(status.state(), State::found("~/bin/claude", "2.1.0 (Claude Code)"));

    automatic.letGo();
    // When no lookup is running the older one has finished too, so an unchanged state now shows
    // that its result was dropped.
    ASSERT_TRUE(spinUntil([&] { return status.lookupsRunning() == 0; }));
    EXPECT_EQ(status.state(), State::found("~/bin/claude", "2.1.0 (Claude Code)"));
}
