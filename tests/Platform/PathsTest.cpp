/*
 * Sets the environment variables that name a user's folders, then compares the strings Paths
 * builds from them. The paths under /x and /home/someone need not exist, because only text is
 * compared. The last test sets nothing and checks the environment the test run itself was given.
 */
#include "Platform/Paths.h"
#include "Support/EnvironmentScope.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pm;

using test::EnvironmentScope;

TEST(Paths, FollowTheXdgVariables)
{
    // Some values are untidy on purpose: a trailing slash on the config and temporary folders and
    // a double one in the state folder. The results must have single slashes, so "/x//state" gives
    // "/x/state/Parleyminder/Logs".
    const EnvironmentScope scope{{"HOME", "/home/someone"}, {"XDG_CONFIG_HOME", "/x/config/"},
                                 {"XDG_DATA_HOME", "/x/data"}, {"XDG_STATE_HOME", "/x//state"},
                                 {"XDG_CACHE_HOME", "/x/cache"}, {"TMPDIR", "/x/tmp/"}, {"XDG_RUNTIME_DIR", "/run/user/7"}};
    EXPECT_EQ(Paths::home(), "/home/someone");
    EXPECT_EQ(Paths::configDirectory(), "/x/config/Parleyminder");
    EXPECT_EQ(Paths::dataHome(), "/x/data");
    EXPECT_EQ(Paths::applicationSupport(), "/x/data/Parleyminder");
    EXPECT_EQ(Paths::logs(), "/x/state/Parleyminder/Logs");
    EXPECT_EQ(Paths::caches(), "/x/cache/Parleyminder");
    EXPECT_EQ(Paths::temporaryDirectory(), "/x/tmp");
    EXPECT_EQ(Paths::runtimeDirectory(), "/run/user/7");
}

TEST(Paths, FallBelowHomeWhenAVariableIsMissingOrRelative)
{
    // Null, relative and empty values must all lead to the default below HOME: "relative/data"
    // gives /home/someone/.local/share, not a path below the current folder.
    const EnvironmentScope scope{{"HOME", "/home/someone"}, {"XDG_CONFIG_HOME", nullptr},
                                 {"XDG_DATA_HOME", "relative/data"}, {"XDG_STATE_HOME", ""},
                                 {"XDG_CACHE_HOME", nullptr}};
    EXPECT_EQ(Paths::configDirectory(), "/home/someone/.config/Parleyminder");
    EXPECT_EQ(Paths::dataHome(), "/home/someone/.local/share");
    EXPECT_EQ(Paths::applicationSupport(), "/home/someone/.local/share/Parleyminder");
    EXPECT_EQ(Paths::logs(), "/home/someone/.local/state/Parleyminder/Logs");
    EXPECT_EQ(Paths::caches(), "/home/someone/.cache/Parleyminder");
}

TEST(Paths, TheTestsRunInTheirOwnFolder)
{
    const QString own = qEnvironmentVariable("PM_TEST_ROOT");
    // With an empty root the prefix below would be "/", which every absolute path matches.
    ASSERT_FALSE(own.isEmpty());
    const QString home = Paths::home();
    EXPECT_TRUE(home.startsWith(own + QLatin1Char('/'))) << qPrintable(home);
    // These are compared with the parent of the home folder, so a folder beside home passes too.
    for (const QString& path : {Paths::configDirectory(), Paths::applicationSupport(), Paths::logs(), Paths::caches(),
                                Paths::temporaryDirectory(), Paths::runtimeDirectory(), Paths::defaultRecordingsFolder()})
        EXPECT_TRUE(path.startsWith(QFileInfo(home).path() + QLatin1Char('/'))) << qPrintable(path);
    EXPECT_TRUE(Paths::defaultRecordingsFolder().endsWith(QStringLiteral("/Documents/Parleyminder")));
}

