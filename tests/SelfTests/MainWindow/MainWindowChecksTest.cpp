// The main-window suite's run: how it ends when a group throws (one failure line in its words,
// no later group, the summary, the status, its folder gone) and when every check holds.

#include "SelfTests/MainWindow/MainWindowChecks.h"

#include "Foundation/AppError.h"
#include "Platform/Files.h"
#include "Support/CapturedSelfTestOutput.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

// Stands between a failed check's name and its detail. With an empty description the dash must go
// too, as the second case below expects.
const QString kDash = QStringLiteral(" \u2014 ");

// An AppError whose words the test chooses, so the failure line can be compared exactly.
class GroupFailure : public AppError {
public:
    explicit GroupFailure(QString text) : m_text(std::move(text)) {}
    QString localizedDescription() const override { return m_text; }

private:
    QString m_text;
};

TEST(MainWindowChecks, AGroupThatThrowsEndsTheRunWithOneFailureTheSummaryAndNoFolderLeft)
{
    const struct {
        QString description;
        QString line;
    } cases[] = {
        {"disk full", "  FAIL  writing the synthetic files" + kDash + "disk full"},
        {QString(), "  FAIL  writing the synthetic files"},
    };
    for (const auto& each : cases) {
        test::CapturedSelfTestOutput output;
        MainWindowChecks checks;
        bool laterGroupRan = false;
        QString folderSeen;
        const int status = checks.run({
            [](MainWindowChecks& suite) { suite.check(true, "first"); },
            [&](MainWindowChecks& suite) {
                // Copied out because the folder's path is needed after the run, when the test
                // looks whether it is gone.
                folderSeen = suite.root();
                // A nested folder makes the run's folder non-empty, so removing it has to take its
                // contents along.
                Files::makeFolder(suite.root() + QStringLiteral("/Recordings/Subfolder"));
                throw GroupFailure(each.description);
            },
            [&](MainWindowChecks&) { laterGroupRan = true; },
        });

        EXPECT_EQ(status, 1);
        // The check before the throw still counts as passed and the throw as one failure, hence 1
        // passed, 1 failed. The summary's leading line break belongs to the same entry of lines,
        // so there are three entries, not four.
        EXPECT_EQ(output.lines(), (QStringList{"  ok    first", each.line, "\nMain window: 1 passed, 1 failed"}));
        EXPECT_FALSE(laterGroupRan);
        EXPECT_FALSE(folderSeen.isEmpty());
        // The suite object is still alive here, so the folder must have been removed by run itself
        // and not by a later destructor.
        EXPECT_FALSE(Files::exists(folderSeen)) << "the run's folder is removed also when a group threw";
    }
}

TEST(MainWindowChecks, ARunWhereEveryCheckHoldsEndsWithNoFailuresAndStatusZero)
{
    test::CapturedSelfTestOutput output;
    MainWindowChecks checks;
    EXPECT_TRUE(checks.root().contains(QStringLiteral("/Parleyminder-main-window-")));
    const int status = checks.run({[](MainWindowChecks& suite) {
        // The folder has to be there during the run, or its absence afterwards would prove
        // nothing.
        suite.check(Files::exists(suite.root()), "the folder exists while the groups run");
    }});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output.lines().last(), QStringLiteral("\nMain window: 1 passed, 0 failed"));
    EXPECT_FALSE(Files::exists(checks.root()));
}

} // namespace
} // namespace pm
