// The model suite's throw-away defaults,
// gone however a group ends; and the built program's run, alone and two at once, with and
// without keys in the environment, which leaves the user's settings as they were.

#include "SelfTests/Models/ModelChecks.h"
#include "SelfTests/Models/ThrowAwayDefaults.h"

#include "App/AppSettings.h"
#include "Platform/UserDefaults.h"
#include "Support/CapturedSelfTestOutput.h"
#include "Support/ProgramCopy.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <stdexcept>

namespace pm {
namespace {

// Compared as a whole list with the titles found in the program's output, so a renamed, added or
// moved group has to be changed here too.
const QStringList kTitles{"Routes and model names",
                          "Model choices, efforts and OpenRouter's region, saved",
                          "Settings from the version before model choices",
                          "Credentials",
                          "Engine factory: ready, or what's missing",
                          "Browse All Models…: Speakers only",
                          "The person at the microphone, in Settings"};

TEST(ThrowAwayDefaults, NewLaunchesReadWhatWasWrittenAndTheFileGoesHoweverTheGroupEnds)
{
    // The same steps run once to a normal end and once into a throw, since the file must go in
    // both cases.
    for (const bool throws : {false, true}) {
        // Declared outside the try block so that the path outlives the suite, whose destructor has
        // run by the time the file is looked for.
        QString file;
        try {
            ThrowAwayDefaults suite;
            EXPECT_TRUE(suite.name().startsWith("com.northwick.parleyminder.self-test."));
            // The second object is a temporary made while the first is alive, and it is destroyed
            // at the end of this statement. The two names must differ, or two suites at once would
            // share their defaults.
            EXPECT_NE(suite.name(), ThrowAwayDefaults().name());
            suite.settings()->setOwnName("Ada");
            EXPECT_EQ(suite.settings()->ownName(), "Ada");
            file = suite.launch()->filePath();
            // Shows that the file was really written, so that its absence below means it was
            // removed.
            EXPECT_TRUE(QFile::exists(file));
            if (throws)
                throw std::runtime_error("planted");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(file.isEmpty());
        EXPECT_FALSE(QFile::exists(file)) << (throws ? "after a throw" : "after a normal end");
    }
}

struct Finished {
    // Stays -1 when the program crashes, so a crash can't pass for status 0.
    int status = -1;
    QStringList lines;
};

// Starts every run at once and waits for all of them.
QList<Finished> runTogether(const QProcessEnvironment& environment, int runs)
{
    // A QProcess can't be copied or moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < runs; ++i) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessEnvironment(environment);
        // Starting doesn't wait for the program to end, so the runs overlap. Waiting inside this
        // loop would turn them into one after the other and lose what the test is for.
        processes.back()->start(QStringLiteral(PM_PARLEYMINDER_PROGRAM), {"--self-test", "--models"});
    }
    QList<Finished> finished;
    for (const auto& process : processes) {
        // The time limit holds for each wait. While one process is waited for the others go on, so
        // later waits are usually short.
        process->waitForFinished(10 * test::kPatienceMs);
        Finished one;
        one.lines = QString::fromUtf8(process->readAllStandardOutput()).split('\n');
        if (process->exitStatus() == QProcess::NormalExit)
            one.status = process->exitCode();
        finished.append(one);
    }
    return finished;
}

TEST(ModelChecksProgram, PassesWithOrWithoutKeysTwoAtOnceAndLeavesTheUsersSettingsAlone)
{
    const struct {
        const char* name;
        QStringList keys;
    } cases[] = {
        {"no keys", {}},
        {"every key", {"GEMINI_API_KEY", "OPENROUTER_API_KEY", "ANTHROPIC_API_KEY", "PARLEYMINDER_ACCOUNT_TOKEN"}},
    };
    for (const auto& run : cases) {
        test::Home home;
        // Keys that the starting environment may carry are taken out first, so the first case
        // really has none and the second has just the values set here.
        QProcessEnvironment environment = home.environment();
        for (const QString& key :
             {"GEMINI_API_KEY", "OPENROUTER_API_KEY", "ANTHROPIC_API_KEY", "PARLEYMINDER_ACCOUNT_TOKEN"})
            environment.remove(key);
        for (const QString& key : run.keys)
            environment.insert(key, "from-the-environment-" + key);
        const QString settingsFolder = home.path("config/Parleyminder");
        ASSERT_TRUE(QDir().mkpath(settingsFolder));
        // Deliberately not empty, and compared byte for byte at the end, so even rewriting the
        // same settings in another format would fail.
        const QByteArray userSettings = R"({"ownName": "The user", "openRouterRegion": "europe"})";
        QFile standard(settingsFolder + "/com.northwick.parleyminder.json");
        ASSERT_TRUE(standard.open(QIODevice::WriteOnly));
        standard.write(userSettings);
        standard.close();

        for (const Finished& finished : runTogether(environment, 2)) {
            const QString all = finished.lines.join('\n');
            EXPECT_EQ(finished.status, 0) << run.name << "\n" << all.toStdString();
            EXPECT_EQ(finished.lines.filter("  FAIL  "), QStringList()) << run.name;
            QStringList titles;
            // A title is a non-empty line without indentation that follows an empty one. The loop
            // starts at 1 because it looks at the line before, so the very first line is never
            // taken for a title.
            for (qsizetype i = 1; i < finished.lines.size(); ++i) {
                const QString& line = finished.lines[i];
                if (!line.isEmpty() && !line.startsWith("  ") && finished.lines[i - 1].isEmpty())
                    titles.append(line);
            }
            // The summary follows an empty line as well and so ends the list of titles. Its count
            // is part of the text: adding or removing a check in the model suite means changing
            // 120 here.
            EXPECT_EQ(titles, kTitles + QStringList{"Model checks: 120 passed, 0 failed"}) << run.name;
        }
        // Hidden files are listed too, so a leftover whose name starts with a dot would also fail
        // this.
        EXPECT_EQ(QDir(settingsFolder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"com.northwick.parleyminder.json"})
            << run.name;
        ASSERT_TRUE(standard.open(QIODevice::ReadOnly));
        EXPECT_EQ(standard.readAll(), userSettings) << run.name;
    }
}

} // namespace
} // namespace pm
