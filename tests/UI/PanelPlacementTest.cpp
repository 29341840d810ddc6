/*
 * Checks the panel's position arithmetic on plain rectangles, so no window or real screen is
 * needed: the first placement, the restoring of a remembered frame, and the text form in which a
 * frame is kept.
 */
#include "UI/PanelPlacement.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(PanelPlacement, FirstPutsTheTopRightSixteenLeftOfAndTwelveBelowTheAvailableTopRight)
{
    const QRect available(100, 30, 1820, 1050);
    const QPoint topLeft = PanelPlacement::firstTopLeft(available, 320);
    // Uses x + width because QRect::right() is one less. Here 100 + 1820 - 16 = 1904, so the left
    // edge lands at 1584.
    EXPECT_EQ(topLeft.x() + 320, available.x() + available.width() - 16);
    EXPECT_EQ(topLeft.y(), 30 + 12);
}

TEST(PanelPlacement, ARememberedFrameIsKeptOnlyWhileAScreenHoldsItsTopLeft)
{
    // Only the corner counts: the frame at (2000, 900) ends below the second screen and is still
    // kept. Row 1080 is already outside, as the first screen covers 0 to 1079.
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const struct {
        const char* what;
        std::optional<QRect> remembered;
        std::optional<QPoint> expected;
    } cases[] = {
        {"nothing remembered", std::nullopt, std::nullopt},
        {"on the first screen", QRect(40, 50, 320, 200), QPoint(40, 50)},
        {"on the second screen", QRect(2000, 900, 320, 200), QPoint(2000, 900)},
        {"on a screen no longer attached", QRect(3300, 100, 320, 200), std::nullopt},
        {"above every screen", QRect(100, -400, 320, 200), std::nullopt},
        {"just past the first screen's bottom", QRect(10, 1080, 320, 200), std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(PanelPlacement::restoredTopLeft(test.remembered, screens), test.expected) << test.what;
}

TEST(PanelPlacement, AFrameIsReadBackOnlyFromFourWholeNumbersWithAPositiveSize)
{
    // Negative positions survive the round trip.
    EXPECT_EQ(PanelPlacement::frame(PanelPlacement::frameText(QRect(-12, 40, 320, 233))), QRect(-12, 40, 320, 233));
    for (const char* bad : {"", "1 2 3", "1 2 3 4 5", "1  2 3 4", " 1 2 3 4", "1 2 0 4", "1 2 3 -4", "a b c d",
                            "1.5 2 3 4", "99999999999999999999 2 3 4", "1 2 3 4\n", "+1 2 3 4", "01 2 3 4", "-0 2 3 4"})
        EXPECT_EQ(PanelPlacement::frame(QString::fromLatin1(bad)), std::nullopt) << bad;
}
