// The transcription suite's toolkit and runner: where two texts first differ, how waits end and are described, and the working folder that
// no other run or user shares.

#include "SelfTests/Transcription/TranscriptionChecks.h"
#include "SelfTests/Transcription/TranscriptionSlicerChecks.h"

#include "Analysis/EngineFactory.h"
#include "Foundation/Cancellation.h"
#include "Foundation/MainQueue.h"
#include "Platform/Paths.h"
#include "Support/CapturedSelfTestOutput.h"
#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"
#include "Transcription/TranscriptionError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace pm {
namespace {

// Tests the tools that the transcription checks are written with. Texts are compared by their
// first differing line, and waits run work elsewhere, keep the main queue served and hand back a
// value or an error that can be described. Whole runs are then made from small sections, with
// their output captured, to see that failures are counted, flags choose sections and the working
// folder goes away. Some tests create files and links in the temporary folder and look at what
// remains there.
const QString kDash = QStringLiteral(" \u2014 ");

// An error that isn't a transcription error and whose description is the text given, used to see
// how other error types are printed.
class Failure : public AppError {
public:
    explicit Failure(QString text) : m_text(std::move(text)) {}
    QString localizedDescription() const override { return m_text; }

private:
    QString m_text;
};

TEST(TranscriptionChecks, FirstDifferenceNamesTheFirstDifferingLineOrTheLineCounts)
{
    // Equal texts also give a text, "2 lines instead of 2", so the result doesn't tell whether two
    // texts differ. A final line break counts as one more, empty line. The row with "%2" and "%1"
    // makes sure that placeholders in the texts are shown and not filled in.
    const struct {
        QString produced;
        QString expected;
        QString difference;
    } cases[] = {
        {"a\nb", "a\nc", QStringLiteral("line 2 is \u201Cb\u201D, expected \u201Cc\u201D")},
        {"a", "a\nb", "1 lines instead of 2"},
        {"a\nb", "a\nb", "2 lines instead of 2"},
        {"a\n", "a", "2 lines instead of 1"},
        {"a\n\nb", "a\nx\nb", QStringLiteral("line 2 is \u201C\u201D, expected \u201Cx\u201D")},
        {"%2 x\nb", "%1 y\nb", QStringLiteral("line 1 is \u201C%2 x\u201D, expected \u201C%1 y\u201D")},
    };
    for (const auto& each : cases)
        EXPECT_EQ(TranscriptionChecks::firstDifference(each.produced, each.expected), each.difference) << each.produced.toStdString();
}

TEST(TranscriptionChecks, AWaitThatRunsOutOfTimeReturnsAtItsLimitAndCancelsTheWork)
{
    // Shared with the work and not a plain local, because the work may still be running when the
    // wait has returned.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QElapsedTimer timer;
    timer.start();
    const auto outcome = TranscriptionChecks::waitFor(1, [cancelled] {
        // Read inside the work, where the current token is the one that the wait cancels. The loop
        // has no other way to end.
        const std::stop_token token = Cancellation::current();
        while (!token.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cancelled->store(true);
    });
    const qint64 elapsed = timer.elapsed();

    EXPECT_FALSE(outcome.succeeded());
    EXPECT_EQ(TranscriptionChecks::describe(outcome), "TranscriptionChecks.TimedOut: timed out after 1 s");
    // The lower limit proves that the wait lasted its full second. The upper one is wide so that a
    // busy machine doesn't fail the test.
    EXPECT_GE(elapsed, 1000);
    EXPECT_LT(elapsed, 30000);
    // The work may notice the cancellation a little after the wait returns, so the flag is given
    // time to be set.
    EXPECT_TRUE(test::spinUntil([&] { return cancelled->load(); }));
}

TEST(TranscriptionChecks, AWaitGivesTheWorksValueOrErrorAndServesTheMainQueueMeanwhile)
{
    // The work blocks until the main thread has run its function. A wait that merely slept on this
    // thread would hold up both sides until the timeout.
    const auto value = TranscriptionChecks::waitFor(TranscriptionChecks::kTimeout, [] {
        // Work of the code under test that needs the main thread while the suite waits.
        return MainQueue::runAndWait([] { return QStringLiteral("from the main thread"); });
    });
    // The value is dereferenced next, and a failed outcome has none to read.
    ASSERT_TRUE(value.succeeded());
    EXPECT_EQ(*value.value, "from the main thread");
    EXPECT_EQ(TranscriptionChecks::describe(value), "success");

    const auto nothing = TranscriptionChecks::waitFor(TranscriptionChecks::kTimeout, [] {});
    EXPECT_EQ(TranscriptionChecks::describe(nothing), "success");

    // The return type is spelled out because a lambda that only throws would otherwise count as
    // returning nothing, which the line above covers.
    const auto cancelled = TranscriptionChecks::waitFor(TranscriptionChecks::kTimeout, []() -> int { throw CancellationError(); });
    EXPECT_EQ(TranscriptionChecks::describe(cancelled), "cancelled");

    const auto failed = TranscriptionChecks::waitFor(TranscriptionChecks::kTimeout,
                                                     []() -> int { throw TranscriptionError::audio("the file is missing"); });
    EXPECT_EQ(TranscriptionChecks::describe(failed), "audio(the file is missing)");
}

TEST(TranscriptionChecks, DescribeShowsTranscriptionErrorsByCaseAndOthersByTypeAndDescription)
{
    // Transcription errors show their case and details but leave out the service: an api error for
    // "Gemini" reads "api(404, Model not found)". Others show the type's name without its
    // namespace, though a nested type keeps its outer class, as in "TranscriptionChecks.TimedOut".
    // "%1 odd" must come through unchanged.
    const struct {
        std::exception_ptr error;
        QString text;
    } cases[] = {
        {std::make_exception_ptr(TranscriptionError::invalidAPIKey("Gemini")), "invalidAPIKey"},
        {std::make_exception_ptr(TranscriptionError::api("Gemini", 404, "Model not found")), "api(404, Model not found)"},
        {std::make_exception_ptr(TranscriptionError::invalidResponse("Gemini", "not JSON")), "invalidResponse(not JSON)"},
        {std::make_exception_ptr(TranscriptionError::transcriptionFailed("Gemini", "Audio is too long")),
         "transcriptionFailed(Audio is too long)"},
        {std::make_exception_ptr(TranscriptionError::sliceTooLong("OpenRouter", "413 too large")), "sliceTooLong(413 too large)"},
        {std::make_exception_ptr(TranscriptionError::audio("%1 odd")), "audio(%1 odd)"},
        {std::make_exception_ptr(Failure("it broke")), "Failure: it broke"},
        {std::make_exception_ptr(TranscriptionChecks::TimedOut(60)), "TranscriptionChecks.TimedOut: timed out after 60 s"},
        {std::make_exception_ptr(std::runtime_error("plain")), "runtime_error: plain"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(TranscriptionChecks::describe(each.error), each.text);

    // The expected text is built from the reason itself, so rewording that reason doesn't break
    // this test.
    const EngineFactory::Readiness missing = EngineFactory::Readiness::missingKey(Credential::gemini);
    EXPECT_EQ(TranscriptionChecks::describe(std::make_exception_ptr(EngineFactory::NotReady(missing))),
              "notReady(" + missing.reason() + ")");
}

TEST(TranscriptionChecks, ABitRateIsShownInWholeKilobitsAndOneWithoutLengthAsZero)
{
    // Parts of a kilobit are cut off, not rounded: 40999.9 gives 40 and 999 gives 0. Infinity and
    // NaN, which dividing by a length of zero can give, need a case of their own, because
    // converting them to an integer is undefined in C++.
    const struct {
        double bitsPerSecond;
        qint64 kilobits;
    } cases[] = {
        {40999.9, 40},
        {16000, 16},
        {999, 0},
        {std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& each : cases)
        EXPECT_EQ(TranscriptionSlicerChecks::kilobits(each.bitsPerSecond), each.kilobits) << each.bitsPerSecond;
}

TEST(TranscriptionChecks, ARunGoesOnPastFailingSectionsSummarizesAndLeavesNoFolder)
{
    // Has to exist before the run, whose printed lines it collects.
    test::CapturedSelfTestOutput output;
    TranscriptionChecks checks;
    // Filled while the second section runs, since the folder is gone once the run returns.
    QFileInfo during;
    // The first section throws, and the second must run all the same. The last two depend on a
    // flag, of which the run below passes just "--keychain".
    const QList<TranscriptionChecks::Section> sections{
        {"First", [](TranscriptionChecks&) { throw Failure("broken"); }, {}},
        {"Second",
         [&](TranscriptionChecks& c) {
             during = QFileInfo(c.folder());
             c.check(during.isDir(), "the folder is there");
         },
         {}},
        {"Only with a flag", [](TranscriptionChecks& c) { c.check(true, "flagged"); }, "--keychain"},
        {"Only with another flag", [](TranscriptionChecks& c) { c.check(true, "never"); }, "--live"},
    };
    checks.run({"parleyminder", "--self-test", "--transcription", "--keychain"}, sections);

    // The thrown error counts as one failure and the two checks as passed. The "--live" section
    // leaves no trace, not even its title.
    EXPECT_EQ(output.lines(), (QStringList{"\nFirst", "  FAIL  runs without error" + kDash + "broken", "\nSecond",
                                           "  ok    the folder is there", "\nOnly with a flag", "  ok    flagged",
                                           "\nTranscription checks: 2 passed, 1 failed"}));
    // The group and others may neither list the folder nor enter it.
    EXPECT_EQ(during.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther), 0);
    EXPECT_TRUE(during.fileName().startsWith("Parleyminder-transcription-checks-"));
    EXPECT_EQ(QFileInfo(checks.folder()).absolutePath(), QFileInfo(Paths::temporaryDirectory()).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(checks.folder()));
}

TEST(TranscriptionChecks, ARunNeverTouchesWhatOthersLeftUnderTheSuitesName)
{
    // A fixed name once shared by every run: a link planted there must keep its target's files.
    const QString temporary = Paths::temporaryDirectory();
    // The link made below leads here, so a run that cleared the fixed name through the link would
    // delete the file kept inside.
    const QString target = temporary + "/target";
    ASSERT_TRUE(QDir().mkpath(target));
    QFile kept(target + "/kept.txt");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    const QString planted = temporary + "/Parleyminder-transcription-checks";
    ASSERT_TRUE(QFile::link(target, planted));

    TranscriptionChecks first;
    TranscriptionChecks second;
    // The names already differ before either run starts, so two suites alive together don't share
    // a folder.
    EXPECT_NE(first.folder(), second.folder());
    const QList<TranscriptionChecks::Section> writing{
        {"Writes", [](TranscriptionChecks& c) {
             QFile file(c.folder() + "/file");
             c.check(file.open(QIODevice::WriteOnly), "written");
         }, {}}};
    first.run({}, writing);
    second.run({}, writing);

    EXPECT_EQ(first.failed() + second.failed(), 0);
    EXPECT_TRUE(QFileInfo::exists(target + "/kept.txt"));
    // The link itself must survive too, not just the file behind it.
    EXPECT_TRUE(QFileInfo(planted).isSymLink());
    // The pattern ends in a hyphen and a star, so the planted link doesn't match it and an empty
    // list means that both runs removed their folders. The System filter adds broken links, which
    // a plain listing leaves out.
    EXPECT_EQ(QDir(temporary).entryList({"Parleyminder-transcription-checks-*"}, QDir::AllEntries | QDir::System), QStringList());
}

} // namespace
} // namespace pm
