/*
 * Resizes a label and checks that its shown text is cut in the middle to fit, while the full text
 * stays available.
 */
#include "UI/ElidedLabel.h"

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;

TEST(ElidedLabel, ShortensLongTextInTheMiddleToItsWidthAndShowsItWholeWhenThereIsRoom)
{
    const QString name = "2026-09-26 14.03 A very long meeting title that goes on and on until it ends here";
    ElidedLabel label(name);
    label.show();
    struct Case {
        int width;
        bool whole;
    };
    // The wide case stands between two narrow ones: the label must get the whole name back after
    // cutting it, which works only if it keeps the full text apart from the shown one.
    for (const Case c : {Case{120, false}, Case{2000, true}, Case{60, false}}) {
        label.resize(c.width, 20);
        EXPECT_EQ(label.text() == name, c.whole) << c.width;
        EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), std::max(c.width, 0)) << c.width;
        if (!c.whole) {
            EXPECT_TRUE(label.text().contains(QChar(0x2026))) << c.width;
            EXPECT_TRUE(label.text().startsWith("20")) << label.text().toStdString();
            EXPECT_TRUE(label.text().endsWith("re")) << label.text().toStdString();
        }
    }
    EXPECT_EQ(label.toolTip(), name);
    EXPECT_EQ(label.minimumSizeHint().width(), 0) << "never widens its window";
    label.setFullText("Short");
    EXPECT_EQ(label.text(), "Short");
}
