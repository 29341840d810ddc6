// The harness the counting synthetic checks share: what a failure line holds and when its
// detail is asked for, and the report after the last check.

#include "SelfTests/Synthetic/CountedChecks.h"

#include "SelfTests/Frame/SelfTestOutput.h"
#include "Support/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace pm {
namespace {

// Catches printed lines while it lives and puts the earlier output back when it goes. The output
// function holds this object's address, so the object must stay where it was made.
struct PrintedLines {
    QStringList lines;
    // Declared after lines, which the function appends to, so the list exists before anything can
    // be printed into it.
    SelfTest::Output previous = SelfTest::setOutput([this](const QString& line) { lines.append(line); });
    ~PrintedLines() { SelfTest::setOutput(previous); }
};

TEST(CountedChecks, ReportsFailuresInOrderThenTheCountWithTheTitle)
{
    int detailsAsked = 0;
    // Makes a detail that counts how often it is asked for. The text is copied into it, while the
    // counter is shared by reference.
    const auto detail = [&](QString text) {
        return [&detailsAsked, text] {
            ++detailsAsked;
            return text;
        };
    };
    CountedChecks checks(QStringLiteral("Text replacement"));
    checks.expect(true, "passes", detail("never shown"));
    checks.expect(false, "fails with a detail", detail("(\"a\", 2)"));
    checks.expect(false, "fails with an empty detail", detail(""));
    checks.expect(false, "fails without one");
    checks.expect(true, "passes without one");
    // Set up only after the checks have run, yet the failure lines are expected in it: they are
    // printed by report, not by expect.
    PrintedLines printed;
    // The result is a status and not a count, so three failures still give 1.
    EXPECT_EQ(checks.report(), 1);
    // Three of the five checks fail and two of those have a detail. The passing check's detail is
    // never asked for, and the empty one leaves no colon behind.
    EXPECT_EQ(detailsAsked, 2);
    EXPECT_EQ(printed.lines, QStringList({
                                 "FAIL text replacement: fails with a detail: (\"a\", 2)",
                                 "FAIL text replacement: fails with an empty detail",
                                 "FAIL text replacement: fails without one",
                                 "Text replacement: 2/5 passed",
                             }));
}

TEST(CountedChecks, AllPassedIsOneLineAndStatusZero)
{
    CountedChecks checks(QStringLiteral("Subtitles"));
    for (int i = 0; i < 9; ++i)
        checks.expect(true, QStringLiteral("check %1").arg(i));
    PrintedLines printed;
    EXPECT_EQ(checks.report(), 0);
    EXPECT_EQ(printed.lines, QStringList({"Subtitles: 9/9 passed"}));
}

} // namespace
} // namespace pm
