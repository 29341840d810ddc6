/*
 * Checks the card that lists waiting dropped files and counts down to their transcription,
 * together with the highlight shown while a drop is targeted. The fixture's `dropped` object and
 * hand-set `clock` drive the live widgets, so no check waits a real minute. Appearing and hiding
 * are awaited with spinUntil, while the card's values, time format and path format are checked
 * through static functions on plain arguments.
 */
#include "Library/DroppedAudioFilesFixture.h"
#include "MainWindow/Frame/DropHighlight.h"
#include "MainWindow/Recorder/DroppedFilesCard.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

const QString kDroppedWav = QStringLiteral("/drops/a.wav");

// The card over the dropped files' own fixture; a suite name of its own among all the checks.
class DroppedFilesCardOverDropsTest : public DroppedAudioFilesTest {};

} // namespace

TEST_F(DroppedFilesCardOverDropsTest, TheCardCountsDownInWholeSecondsRoundedUp)
{
    DroppedFilesCard card(dropped);
    EXPECT_TRUE(card.isHidden());
    dropped.add({kDroppedWav});
    ASSERT_TRUE(spinUntil([&] { return !card.isHidden(); }));
    saveScreenshot(card, "DroppedFilesCard");
    // The remaining time is rounded up: 0.5 s in leaves 59.5 s and still shows 1:00, and 59.001 s
    // in leaves 0.999 s and shows 0:01. At 75 s the countdown is 15 s over and stays at 0:00.
    const struct {
        double after;
        const char* shown;
    } cases[] = {{0, "Transcription in 1:00"}, {0.5, "Transcription in 1:00"}, {1, "Transcription in 0:59"},
                 {1.2, "Transcription in 0:59"}, {59.001, "Transcription in 0:01"}, {60, "Transcription in 0:00"},
                 {75, "Transcription in 0:00"}};
    const QDateTime start = clock.now();
    for (const auto& entry : cases) {
        // Each offset counts from the same start, so the cases don't build on one another. No
        // event loop runs before the text is read, so countdownShown() has to be right at once.
        clock.setNow(start.addMSecs(qint64(entry.after * 1000)));
        EXPECT_EQ(card.countdownShown(), QString::fromUtf8(entry.shown)) << entry.after;
    }
    dropped.cancel();
    EXPECT_TRUE(spinUntil([&] { return card.isHidden(); }));
}

TEST(DroppedFilesCardTest, ValuesShowTheWaitingFilesWhileTheirCountdownRuns)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    const QStringList two{QStringLiteral("/home/ann/Music/a.wav"), QStringLiteral("/drops/b.m4a")};
    const QList<DroppedFilesCard::File> twoShown{{two[0], "a.wav", "~/Music/a.wav"}, {two[1], "b.m4a", "/drops/b.m4a"}};
    // The card is visible only with both files and a start time. The two texts are worked out
    // independently: files without a start have an empty countdown, and a start without files
    // still gives 0:00.
    const struct {
        const char* name;
        QStringList files;
        std::optional<QDateTime> start;
        DroppedFilesCard::Values values;
    } cases[] = {
        {"nothing dropped", {}, std::nullopt, {}},
        {"two files counting down", two, now.addSecs(75), {true, twoShown, "Transcription in 1:15"}},
        {"the countdown over", two, now.addSecs(-3), {true, twoShown, "Transcription in 0:00"}},
        {"files without a countdown", two, std::nullopt, {false, twoShown, ""}},
        {"a countdown without files", {}, now, {false, {}, "Transcription in 0:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DroppedFilesCard::Values values =
            DroppedFilesCard::values(c.files, c.start, now, QStringLiteral("/home/ann"));
        EXPECT_EQ(values.visible, c.values.visible);
        EXPECT_EQ(values.files, c.values.files);
        EXPECT_EQ(values.countdown, c.values.countdown);
    }
}

TEST(DroppedFilesCardTest, TimesAreMinutesAndSecondsAndPathsAbbreviateHome)
{
    EXPECT_EQ(DroppedFilesCard::formatMinutesSeconds(0), QStringLiteral("0:00"));
    EXPECT_EQ(DroppedFilesCard::formatMinutesSeconds(125), QStringLiteral("2:05"));
    // There is no hours field, so the minutes run past 59.
    EXPECT_EQ(DroppedFilesCard::formatMinutesSeconds(3600), QStringLiteral("60:00"));
    EXPECT_EQ(DroppedFilesCard::abbreviatedPath(QStringLiteral("/home/ann/Music/a.wav"), QStringLiteral("/home/ann")),
              QStringLiteral("~/Music/a.wav"));
    // "/home/anna" begins with the text "/home/ann" but lies outside that folder. A plain prefix
    // test would wrongly give "~a/a.wav".
    EXPECT_EQ(DroppedFilesCard::abbreviatedPath(QStringLiteral("/home/anna/a.wav"), QStringLiteral("/home/ann")),
              QStringLiteral("/home/anna/a.wav"));
}

TEST_F(DroppedFilesCardOverDropsTest, TheHighlightFollowsTheTargetedFlag)
{
    DropHighlight highlight(dropped);
    // The highlight must let the mouse through, or it would take clicks meant for the widgets
    // under it.
    EXPECT_TRUE(highlight.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(DropHighlight::targetOpacity(dropped), 0.0);
    dropped.setTargeted(true);
    EXPECT_EQ(DropHighlight::targetOpacity(dropped), 1.0);
    dropped.setTargeted(false);
    EXPECT_EQ(DropHighlight::targetOpacity(dropped), 0.0);
}
