// The self-check runner over tables of stand-in suites: which suite the arguments choose, how it
// is started, what is printed when none or an unbuilt one is chosen; and option values.

#include "SelfTests/Frame/SelfTest.h"

#include "Foundation/MainQueue.h"
#include "Support/CapturedSelfTestOutput.h"
#include "Support/QtPrinters.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace pm {
namespace {

using Start = SelfTest::Suite::Start;

// The lookup compares whole elements with their case and takes whatever follows, even another
// option: "--seconds" followed by "--mic" gives "--mic". An option in last place, an absent one
// and an empty list all give no value, which is not the same as an empty string. In --mic A --mic
// B the first occurrence decides, so the value is A.
TEST(SelfTest, ValueIsTheElementAfterTheFirstOccurrence)
{
    const struct {
        QString option;
        QStringList arguments;
        std::optional<QString> value;
    } cases[] = {
        {"--mic", {"x", "--mic"}, std::nullopt},
        {"--mic", {"--mic", "A", "--mic", "B"}, "A"},
        {"--seconds", {"--seconds", "--mic"}, "--mic"},
        {"--mic", {"parleyminder", "--self-test"}, std::nullopt},
        {"--mic", {}, std::nullopt},
        {"--mic", {"--MIC", "A"}, std::nullopt},
        {"--seconds", {"parleyminder", "--list", "--seconds", "3"}, "3"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(SelfTest::value(test.option, test.arguments), test.value) << test.arguments.join(' ').toStdString();
}

// Suites that note what ran, with which arguments, and give their status.
struct Ran {
    QStringList suites;
    QStringList arguments;
};

// The entries hold a reference to ran, so it has to outlive the table; name and status are copied
// because entry's parameters are gone by the time the returned function runs. The row for
// --unbuilt has an empty function, and the last row answers to either of two options.
QList<SelfTest::Suite> table(Ran& ran)
{
    const auto entry = [&ran](const QString& name, int status) {
        return [&ran, name, status](const QStringList& arguments) {
            ran.suites.append(name);
            ran.arguments = arguments;
            return status;
        };
    };
    return {
        {{"--first"}, Start::onMainThread, entry("first", 0)},
        {{"--unbuilt"}, Start::onMainThread, {}},
        {{"--second"}, Start::onMainThread, entry("second", 1)},
        {{"--list", "--capture"}, Start::onMainThread, entry("listing", 0)},
    };
}

// The table's order decides, not the arguments': --second --first runs "first", whose row comes
// earlier. The status is the suite's own when one runs, 1 when the chosen suite has no function,
// and 2 with the usage line when no option matches. An unbuilt suite isn't passed over for a later
// one: --second --unbuilt runs nothing.
TEST(SelfTest, TheFirstSuiteInTheTablesOrderRuns)
{
    const struct {
        QStringList arguments;
        QStringList ran;
        int status;
        QStringList printed;
    } cases[] = {
        {{"pm", "--self-test", "--second", "--first"}, {"first"}, 0, {}},
        {{"pm", "--second", "--self-test"}, {"second"}, 1, {}},
        {{"pm", "--self-test", "--capture", "--second"}, {"second"}, 1, {}},
        {{"pm", "--self-test", "--list", "--capture"}, {"listing"}, 0, {}},
        {{"pm", "--self-test", "--capture"}, {"listing"}, 0, {}},
        {{"pm", "--self-test", "--second", "--unbuilt"}, {}, 1, {"--unbuilt: this suite isn't part of this build"}},
        {{"pm", "--self-test"}, {}, 2, {SelfTest::usage()}},
        {{"pm", "--self-test", "--verbose", "--seconds", "3"}, {}, 2, {SelfTest::usage()}},
        {{"pm", "--self-test", "--First"}, {}, 2, {SelfTest::usage()}},
    };
    for (const auto& test : cases) {
        test::CapturedSelfTestOutput output;
        Ran ran;
        EXPECT_EQ(SelfTest::run(test.arguments, table(ran)), test.status) << test.arguments.join(' ').toStdString();
        EXPECT_EQ(ran.suites, test.ran) << test.arguments.join(' ').toStdString();
        EXPECT_EQ(output.lines(), test.printed) << test.arguments.join(' ').toStdString();
        // When no suite ran, ran.arguments is still empty, so comparing it would fail for the
        // unbuilt and the usage cases.
        if (!test.ran.isEmpty())
            EXPECT_EQ(ran.arguments, test.arguments) << "a suite gets the whole argument list";
    }
}

TEST(SelfTest, TheUsageLineNamesEverySuiteInOrder)
{
    // Spelled out in full, so a change to the usage line's options or their order needs the same
    // change here.
    EXPECT_EQ(SelfTest::usage(),
              "usage: Parleyminder --self-test --list | --capture [--seconds N] [--no-mic] [--no-system] [--mic NAME] "
              "[--switch-to NAME] | --synthetic | --transcription | --activity | --speakers | --edits | --main-window | "
              "--analysis [--live] | --updates | --models | --catalog | --localization | --telemetry");
}

TEST(SelfTest, EachSuiteStartsTheWayItNeeds)
{
    const struct {
        Start start;
        bool onMainThread;
        bool loopTurns;  // work posted to the main thread runs while the suite runs
    } cases[] = {
        {Start::onMainThread, true, false},
        {Start::onWorker, false, false},
        {Start::whileLoopTurns, true, true},
    };
    for (const auto& test : cases) {
        bool onMainThread = false;
        bool posted = false;
        bool postedRanDuringSuite = false;
        const SelfTest::Suite suite{{"--suite"}, test.start, [&](const QStringList&) {
                                        onMainThread = MainQueue::isMainThread();
                                        return 1;
                                    }};
        // Posted before the start: a suite started while the loop turns runs after it.
        MainQueue::post([&posted] { posted = true; });
        // Wraps suite to read posted at the moment the run starts, before the inner function notes
        // its thread. Both functions refer to locals of this turn, which works because run gives
        // back the suite's status and so has waited for it, on a worker too.
        const SelfTest::Suite observing{{"--suite"}, test.start, [&](const QStringList& arguments) {
                                            postedRanDuringSuite = posted;
                                            return suite.entry(arguments);
                                        }};
        EXPECT_EQ(SelfTest::run({"pm", "--self-test", "--suite"}, {observing}), 1);
        EXPECT_EQ(onMainThread, test.onMainThread) << int(test.start);
        // With onMainThread and onWorker the posted work is still waiting when the suite looks;
        // with whileLoopTurns it has already run.
        EXPECT_EQ(postedRanDuringSuite, test.loopTurns) << int(test.start);
        // What was posted runs once the main loop next turns.
        QCoreApplication::processEvents();
        // The posted function refers to this turn's posted, so it has to have run before the turn
        // ends.
        EXPECT_TRUE(posted);
    }
}

} // namespace
} // namespace pm
