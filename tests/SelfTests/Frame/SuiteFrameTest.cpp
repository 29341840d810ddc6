// The check suites' frame: one run counts its checks and prints their lines in the suite's form,
// a group that throws is one failure, the summary speaks the suite's words, waits turn the main
// loop, and the temporary root is fresh, private and gone after its work.

#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/SuiteRun.h"
#include "SelfTests/Frame/TemporaryRoot.h"
#include "SelfTests/Frame/Waits.h"

#include "Foundation/AppError.h"
#include "Support/CapturedSelfTestOutput.h"
#include "Support/EnvironmentScope.h"
#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>
#include <stdexcept>

namespace pm {
namespace {

using SelfTest::SuiteRun;

const QString kDash = QStringLiteral(" \u2014 ");

// The printed text line by line: a title comes with its empty line in one print.
QStringList printed(const test::CapturedSelfTestOutput& output)
{
    // CapturedSelfTestOutput keeps one entry for a print, so "\nThrows" is a single entry there;
    // joining and splitting again turns it into an empty line and "Throws".
    return output.lines().join('\n').split('\n');
}

// The form decides only how a detail is attached to a failed check's line. The totals come from
// six calls: "holds" and count(true) pass, while the three "breaks" checks and count(false) fail,
// which makes 2 and 4.
TEST(SuiteRun, CountsEachCheckAndPrintsItsLineWorkingOutTheDetailOnlyOnFailure)
{
    const struct {
        SuiteRun::DetailForm form;
        QString withDetail;
    } forms[] = {
        {SuiteRun::DetailForm::afterDash, "  FAIL  breaks" + kDash + "found this"},
        {SuiteRun::DetailForm::inParentheses, "  FAIL  breaks (found this)"},
    };
    for (const auto& form : forms) {
        test::CapturedSelfTestOutput output;
        SuiteRun run(form.form);
        int detailsAsked = 0;
        // Makes a detail function that counts its own calls, so the test can tell a detail that
        // was worked out from one that merely wasn't printed.
        const auto detail = [&detailsAsked](QString text) {
            return [&detailsAsked, text] {
                ++detailsAsked;
                return text;
            };
        };
        run.check(true, "holds", detail("never shown"));
        run.check(false, "breaks", detail("found this"));
        run.check(false, "breaks quietly", detail(QString()));
        run.check(false, "breaks without a detail");
        run.count(true);
        run.count(false);
        // The two count calls add to the totals but print nothing, and an empty detail leaves the
        // line without a dash or parentheses.
        EXPECT_EQ(output.lines(), (QStringList{"  ok    holds", form.withDetail, "  FAIL  breaks quietly",
                                               "  FAIL  breaks without a detail"}));
        // Three checks carry a detail function. The passed one is never asked; the two failed ones
        // are, including the one whose text turns out to be empty.
        EXPECT_EQ(detailsAsked, 2);
        EXPECT_EQ(run.passed(), 2);
        EXPECT_EQ(run.failed(), 4);
        EXPECT_EQ(run.status(), 1);
    }
}

// An exception adds one failure on top of the checks counted before it. Passed are "before" and
// "runs on"; failed are "fails", the throw that ends the section, and the three guarded calls,
// which makes 2 and 5.
TEST(SuiteRun, AGroupThatThrowsCountsOnceAndKeepsTheChecksItCountedBefore)
{
    test::CapturedSelfTestOutput output;
    SuiteRun run;
    EXPECT_FALSE(run.section("Throws", [&run] {
        run.check(true, "before");
        run.check(false, "fails", [] { return QStringLiteral("why"); });
        throw std::runtime_error("planted");
    }));
    // The run stays usable after a group has thrown: the next section prints its title and counts
    // as usual.
    EXPECT_TRUE(run.section("Next", [&run] { run.check(true, "runs on"); }));
    // An int carries no message, so the line is the title alone, with no dash after it.
    EXPECT_FALSE(run.guarded("writing the files", [] { throw 7; }));
    // With an empty title the exception's message takes the title's place.
    EXPECT_FALSE(run.guarded({}, [] { throw std::runtime_error("the description alone"); }));
    // A describing function, when given, replaces the exception's own message: "x" doesn't appear
    // in the output.
    EXPECT_FALSE(run.guarded("described", [] { throw std::runtime_error("x"); },
                             [](const std::exception_ptr&) { return QStringLiteral("in the suite's words"); }));
    EXPECT_EQ(printed(output), QStringList({"", "Throws", "  ok    before", "  FAIL  fails" + kDash + "why",
                                            "  FAIL  runs without error" + kDash + "planted", "", "Next",
                                            "  ok    runs on", "  FAIL  writing the files",
                                            "  FAIL  the description alone",
                                            "  FAIL  described" + kDash + "in the suite's words"}));
    EXPECT_EQ(run.passed(), 2);
    EXPECT_EQ(run.failed(), 5);
}

// A summary holds one wording for both outcomes, or one for success and one for failure. {total}
// is passed plus failed: 4 and 1 give "1 of 5". A run without a single check counts as passed,
// with status 0.
TEST(SuiteRun, TheSummarySpeaksTheSuitesWordsAndTheStatusFollowsTheFailures)
{
    const SelfTest::Summary counts{"\nCounted: {passed} passed, {failed} failed"};
    const SelfTest::Summary twoWordings{"Named: all {passed} checks passed", "Named: {failed} of {total} checks failed"};
    const struct {
        SelfTest::Summary summary;
        int passing;
        int failing;
        QString line;
        int status;
    } cases[] = {
        {counts, 3, 0, "\nCounted: 3 passed, 0 failed", 0},
        {counts, 3, 2, "\nCounted: 3 passed, 2 failed", 1},
        {twoWordings, 4, 0, "Named: all 4 checks passed", 0},
        {twoWordings, 4, 1, "Named: 1 of 5 checks failed", 1},
        {{"Listed: passed", "Listed: {failed} failure(s)"}, 0, 0, "Listed: passed", 0},
        {{"Listed: passed", "Listed: {failed} failure(s)"}, 0, 12, "Listed: 12 failure(s)", 1},
    };
    for (const auto& c : cases) {
        test::CapturedSelfTestOutput output;
        SuiteRun run;
        for (int at = 0; at < c.passing; ++at)
            run.count(true);
        for (int at = 0; at < c.failing; ++at)
            run.count(false);
        // finish both prints the summary and returns the status, so it has to come after the last
        // count.
        EXPECT_EQ(run.finish(c.summary), c.status) << c.line.toStdString();
        EXPECT_EQ(output.lines(), QStringList{c.line});
    }
}

// In this form the check lines are held back until finish, and a passed check shows up only in the
// summary's number. Two of the five checks pass, hence "2/5 passed" and status 1.
TEST(SuiteRun, AListingRunPrintsItsFailuresInOrderBeforeTheSummaryAndNoLineForAPassedCheck)
{
    int detailsAsked = 0;
    const auto detail = [&detailsAsked](QString text) {
        return [&detailsAsked, text] {
            ++detailsAsked;
            return text;
        };
    };
    test::CapturedSelfTestOutput output;
    SuiteRun run = SuiteRun::listing("text replacement");
    run.check(true, "passes", detail("never shown"));
    run.check(false, "fails with a detail", detail("(\"a\", 2)"));
    run.check(false, "fails with an empty detail", detail(""));
    run.check(false, "fails without one");
    run.check(true, "passes without one");
    EXPECT_TRUE(output.lines().isEmpty()) << "the failures wait for the summary";
    EXPECT_EQ(run.finish(SelfTest::Summary::counted("Text replacement")), 1);
    // Three checks here fail, but one has no detail function, and the passed check's function
    // isn't called.
    EXPECT_EQ(detailsAsked, 2);
    EXPECT_EQ(output.lines(), QStringList({
                                  "FAIL text replacement: fails with a detail: (\"a\", 2)",
                                  "FAIL text replacement: fails with an empty detail",
                                  "FAIL text replacement: fails without one",
                                  "Text replacement: 2/5 passed",
                              }));
}

// counted gives passed out of all, so 8 and 1 become "8/9 passed". passedOrFailures gives a number
// only when something failed, and puts its second argument after it.
TEST(SuiteRun, TheListingSummariesCountWhatRan)
{
    const struct {
        SelfTest::Summary summary;
        int passing;
        int failing;
        QString line;
    } cases[] = {
        {SelfTest::Summary::counted("Subtitles"), 9, 0, "Subtitles: 9/9 passed"},
        {SelfTest::Summary::counted("Subtitles"), 8, 1, "Subtitles: 8/9 passed"},
        {SelfTest::Summary::passedOrFailures("Attendees"), 3, 0, "Attendees: passed"},
        {SelfTest::Summary::passedOrFailures("Attendees", " (after)"), 3, 2, "Attendees: 2 failure(s) (after)"},
    };
    for (const auto& c : cases) {
        test::CapturedSelfTestOutput output;
        SuiteRun run = SuiteRun::listing("x");
        for (int at = 0; at < c.passing; ++at)
            run.check(true, "passes");
        for (int at = 0; at < c.failing; ++at)
            run.check(false, "fails");
        EXPECT_EQ(run.finish(c.summary), c.failing == 0 ? 0 : 1);
        EXPECT_EQ(output.lines().constLast(), c.line);
        // One line for a failure plus the summary: 8 passed and 1 failed print two lines, 9 passed
        // and none failed print one.
        EXPECT_EQ(output.lines().size(), c.failing + 1);
    }
}

// A section class made from its suite, as every suite's sections are.
class SectionChecks : public SelfTest::Checks {
public:
    // Copying the suite's Checks shares its run and its detail form; a default-made Checks would
    // start a separate run, and the section's failures would be missing from the suite's totals.
    explicit SectionChecks(const SelfTest::Checks& suite) : SelfTest::Checks(suite) {}
    void checkBoth() const
    {
        // The detail can also be a ready string in place of a function, for text that costs
        // nothing to work out. It is still printed only when the check fails.
        check(true, "in the section", QStringLiteral("never shown"));
        check(false, "fails in the section", QStringLiteral("a detail at hand"));
    }
};

TEST(Checks, ASectionMadeFromItsSuiteCountsIntoTheSuitesOneRun)
{
    test::CapturedSelfTestOutput output;
    const SelfTest::Checks suite(SuiteRun(SuiteRun::DetailForm::inParentheses));
    suite.check(true, "in the suite");
    // The section is a temporary that is gone after this statement, yet its two checks stay in the
    // totals below, because the run belongs to the suite as well.
    SectionChecks(suite).checkBoth();
    suite.check(false, "after the section", [] { return QStringLiteral("worked out"); });
    EXPECT_EQ(output.lines(), QStringList({"  ok    in the suite", "  ok    in the section",
                                           "  FAIL  fails in the section (a detail at hand)",
                                           "  FAIL  after the section (worked out)"}));
    EXPECT_EQ(suite.suiteRun().passed(), 2);
    EXPECT_EQ(suite.suiteRun().failed(), 2);
    // Compares addresses, since equal counts alone wouldn't show that it is one and the same run.
    EXPECT_EQ(&SectionChecks(suite).suiteRun(), &suite.suiteRun());
    EXPECT_NE(&SelfTest::Checks().suiteRun(), &suite.suiteRun()) << "new checks start a run of their own";
}

TEST(Waits, TurnTheMainLoopUntilTheConditionHoldsOrTheTimeIsUp)
{
    // Set only by the main loop: a wait that didn't turn it would never see it.
    bool published = false;
    QTimer::singleShot(60, [&published] { published = true; });
    // The waits take seconds and the timer milliseconds. The 60 seconds are a ceiling that a slow
    // machine may use up, not the expected time: the wait ends soon after the timer fires at 60
    // ms.
    EXPECT_TRUE(SelfTest::Waits::until(60, [&published] { return published; }));
    EXPECT_FALSE(SelfTest::Waits::until(0.05, [] { return false; }));

    published = false;
    QTimer::singleShot(20, [&published] { published = true; });
    // A pause has no condition to end it early, but it turns the loop too: the 20 ms timer fires
    // within the 0.2 seconds.
    SelfTest::Waits::pause(0.2);
    EXPECT_TRUE(published);
}

TEST(Waits, APollEvaluatesAtMostOnceMoreThanItPauses)
{
    int evaluations = 0;
    const auto counted = [&evaluations](const std::function<bool()>& condition) {
        return [&evaluations, condition] {
            ++evaluations;
            return condition();
        };
    };
    // The condition is evaluated before the first pause, so one that already holds costs a single
    // evaluation.
    EXPECT_TRUE(SelfTest::Waits::poll(counted([] { return true; }), 100, 50));
    EXPECT_EQ(evaluations, 1);

    // Set only by the main loop: a poll that didn't turn it would never see it.
    bool published = false;
    QTimer::singleShot(120, [&published] { published = true; });
    evaluations = 0;
    EXPECT_TRUE(SelfTest::Waits::poll(counted([&published] { return published; }), 1000, 10));
    // Without a second evaluation the poll would have returned before the timer could set
    // published.
    EXPECT_GT(evaluations, 1);

    evaluations = 0;
    EXPECT_FALSE(SelfTest::Waits::poll(counted([] { return false; }), 3, 1));
    // Three pauses with an evaluation before each make three, and one more after the last pause
    // makes four, so a condition that comes true during the final pause is still seen.
    EXPECT_EQ(evaluations, 4);
}

TEST(TemporaryRoot, IsAFreshPrivateFolderInTheTemporaryFolderGoneWhenTheWorkEnds)
{
    const SelfTest::TemporaryRoot first(QStringLiteral("frame"));
    const SelfTest::TemporaryRoot second(QStringLiteral("frame"));
    // Both roots have the same name, so the difference has to come from the identifier at the end
    // of the folder's name.
    EXPECT_NE(first.path(), second.path());
    const QFileInfo folder(first.path());
    // The expected parent is read from TMPDIR itself, so the test needs that variable to be set.
    EXPECT_EQ(folder.path(), QDir::cleanPath(qEnvironmentVariable("TMPDIR")));
    ASSERT_TRUE(folder.fileName().startsWith("Parleyminder-frame-")) << first.path().toStdString();
    // fromString gives a null UUID for text it can't read, so this shows that the whole rest of
    // the name is a UUID.
    EXPECT_FALSE(QUuid::fromString(folder.fileName().mid(QString("Parleyminder-frame-").size())).isNull());
    EXPECT_FALSE(folder.exists()) << "nothing is made before the work";
    EXPECT_EQ(first.pathTo("a.txt"), first.path() + "/a.txt");

    bool ran = false;
    // The exception has to reach the caller unchanged, and the folder has to go on that way out
    // too, although a file is still in it.
    EXPECT_THROW(first.runWithin([&] {
        ran = true;
        // The mask covers the group's and the others' read, write and execute bits; none may be
        // set. A new QFileInfo is needed because folder may still hold what it read before the
        // folder existed.
        EXPECT_EQ(QFileInfo(first.path()).permissions() & 0x0077, 0);
        QFile(first.pathTo("left.txt")).open(QIODevice::WriteOnly);
        throw std::runtime_error("planted");
    }),
                 std::runtime_error);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(QFileInfo::exists(first.path()));

    // Here the folder is made without runWithin, so remove has to work by itself and take a filled
    // folder.
    QDir().mkpath(second.pathTo("made by a check"));
    second.remove();
    EXPECT_FALSE(QFileInfo::exists(second.path()));
}

// TMPDIR names a plain file, so no folder can be made below it. runWithin needs the folder and
// throws before it calls the work; run goes ahead without one.
TEST(TemporaryRoot, AFolderThatCantBeMadeStopsOnlyTheWorkThatNeedsIt)
{
    QTemporaryDir parent;
    const QString file = parent.filePath("a-file");
    QFile(file).open(QIODevice::WriteOnly);
    const test::EnvironmentScope scope{{"TMPDIR", file.toUtf8().constData()}};
    // Made after the scope has set TMPDIR, so the root is placed below the file.
    const SelfTest::TemporaryRoot root(QStringLiteral("frame"));
    bool ran = false;
    EXPECT_THROW(root.runWithin([&ran] { ran = true; }), AppError);
    EXPECT_FALSE(ran);
    root.run([&ran] { ran = true; });
    EXPECT_TRUE(ran);
    // Neither the failed attempt nor the tidying afterwards may touch the file that stands in the
    // way.
    EXPECT_TRUE(QFileInfo(file).isFile());
}

} // namespace
} // namespace pm
