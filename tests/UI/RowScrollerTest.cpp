#include "UI/RowScroller.h"

#include <QScrollBar>
#include <gtest/gtest.h>
#include <set>

using namespace pm;

namespace {

constexpr double kInset = 20;
constexpr int kView = 100;
constexpr qsizetype kRows = 1000;
// Rows are estimated at 10 pixels and measure 30 once laid out.
constexpr double kEstimate = 10;
constexpr double kMeasured = 30;

struct ScrollerRig {
    QScrollBar bar{Qt::Vertical};
    std::set<qsizetype> measured;
    RowScroller scroller{bar, kInset, [this](qsizetype row) {
                             measured.insert(row);
                             if (scroller.heights().height(row) != kMeasured)
                                 scroller.heights().set(row, kMeasured);
                         }};

    explicit ScrollerRig(qsizetype rows = kRows)
    {
        for (qsizetype row = 0; row < rows; ++row)
            scroller.heights().append(kEstimate);
        scroller.arrange(kView);
    }
    // Moves the bar as a step or a page does, and follows it as the view does.
    void step(int by)
    {
        const int before = bar.value();
        bar.setValue(before + by);
        if (scroller.scrolled(before - bar.value(), kView))
            scroller.arrange(kView);
    }
};

} // namespace

TEST(RowScroller, MeasuresTheRowsInSightAndEveryRowAStepPasses)
{
    ScrollerRig rig;
    EXPECT_EQ(rig.measured, (std::set<qsizetype>{0, 1, 2})) << "rows 0 to 2 fill the view below the inset";
    EXPECT_EQ(rig.scroller.topRow(), 0);
    EXPECT_EQ(rig.scroller.rowTop(0), kInset);
    EXPECT_EQ(rig.bar.maximum(), int(3 * kMeasured + (kRows - 3) * kEstimate + 2 * kInset - kView));

    // Steps, and pages up to twice the view, walk down the rows one by one, none skipped.
    for (int i = 0; i < 20; ++i)
        rig.step(25);
    for (int i = 0; i < 10; ++i)
        rig.step(2 * kView - 10);
    for (qsizetype row = 0; row <= rig.scroller.topRow(); ++row)
        EXPECT_TRUE(rig.measured.count(row)) << "row " << row << " passed unmeasured";
    EXPECT_GT(rig.scroller.topRow(), 70);
    EXPECT_LE(rig.scroller.rowTop(rig.scroller.topRow()), 0);
    EXPECT_GT(rig.scroller.rowTop(rig.scroller.topRow()) + kMeasured, 0) << "the top row reaches into the view";
}

// Rows that all fit are all measured in the first arrangement, the last among them, so that the
// scroll bar's range is right before any paint.
TEST(RowScroller, RowsThatAllFitAreAllMeasuredAtOnce)
{
    for (const qsizetype rows : {1, 2, 3}) {
        SCOPED_TRACE(rows);
        ScrollerRig rig(rows);
        EXPECT_EQ(rig.measured.size(), size_t(rows));
        EXPECT_EQ(rig.bar.maximum(), std::max(0, int(double(rows) * kMeasured + 2 * kInset) - kView));
    }
}

TEST(RowScroller, AJumpGoesWhereTheHeightsPutItAndTheEndShowsTheLastRows)
{
    ScrollerRig rig;
    rig.step(5000);
    const qsizetype top = rig.scroller.topRow();
    EXPECT_NEAR(double(top), (5000 - kInset - 3 * kMeasured) / kEstimate + 3, 1) << "by the estimates";
    EXPECT_FALSE(rig.measured.count(top - 10)) << "the rows jumped over stay unmeasured";

    rig.bar.setValue(rig.bar.maximum());
    ASSERT_TRUE(rig.scroller.scrolled(0, kView));
    rig.scroller.arrange(kView);
    const double lastBottom = rig.scroller.rowTop(kRows - 1) + kMeasured;
    EXPECT_EQ(lastBottom, kView - kInset) << "the last row above the bottom inset";
    EXPECT_EQ(rig.bar.value(), rig.bar.maximum());
}

// At the end the last row sits above the bottom inset and the row at the top reaches into the
// view, down to a column only a little taller than the view, whose top row is its first.
TEST(RowScroller, TheEndShowsTheLastRowsFromTheRowAtTheViewsTop)
{
    for (const qsizetype rows : {3, 4, 1000}) {
        SCOPED_TRACE(rows);
        ScrollerRig rig(rows);
        rig.bar.setValue(rig.bar.maximum());
        ASSERT_TRUE(rig.scroller.scrolled(0, kView));
        rig.scroller.arrange(kView);
        EXPECT_EQ(rig.scroller.rowTop(rows - 1) + kMeasured, kView - kInset);
        const double top = rig.scroller.rowTop(rig.scroller.topRow());
        EXPECT_LE(top, 0);
        EXPECT_GT(top + kMeasured, 0);
    }
}

TEST(RowScroller, RevealsAStretchScrollingAsLittleAsItCan)
{
    ScrollerRig rig;
    rig.scroller.reveal(1, 0, 1, kMeasured, kView);
    EXPECT_EQ(rig.scroller.rowTop(1), kInset + kMeasured) << "already in view: nothing moves";

    rig.scroller.reveal(500, 5, 500, 15, kView);
    rig.scroller.arrange(kView);
    EXPECT_EQ(rig.scroller.rowTop(500) + 15, kView) << "below the view: its bottom at the view's bottom";

    rig.scroller.reveal(400, 5, 400, 15, kView);
    rig.scroller.arrange(kView);
    EXPECT_EQ(rig.scroller.rowTop(400) + 5, 0) << "above the view: its top at the view's top";
}
