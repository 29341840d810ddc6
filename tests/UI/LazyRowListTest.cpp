/*
 * Checks a scrolling list that makes its row widgets on demand, judged by the widgets in rows()
 * and their places in the viewport. The row maker writes the index into the object name, and
 * indexOf and madeRow read it back to find a row by number. Rows may be made, measured and moved
 * after a call returns, so the tests scroll, poll with spinUntil until the wanted row exists, and
 * then compare geometry.
 */
#include "UI/LazyRowList.h"

#include "Support/SpinUntil.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace pm;
using namespace pm::test;

namespace {

constexpr int kMargin = 16;
constexpr int kSpacing = 10;
constexpr int kRows = 10'000;

// Rows of differing heights, 30 to 90 pixels, each with a field that can hold the focus.
QWidget* row(qsizetype index, QWidget* parent)
{
    auto* made = new QWidget(parent);
    made->setObjectName(QString::number(index));
    // Heights repeat in sevens: row 17 has remainder 3 and is 60 pixels tall, row 5000 has
    // remainder 2 and is 50.
    made->setFixedHeight(30 + int(index % 7) * 10);
    auto* layout = new QVBoxLayout(made);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLineEdit(made));
    return made;
}

qsizetype indexOf(const QWidget* made)
{
    return made->objectName().toLongLong();
}

// Null means that the row isn't made at present, so the same call serves as a wait condition and
// as a check that a row is gone.
QWidget* madeRow(const LazyRowList& list, qsizetype index)
{
    for (QWidget* made : list.rows())
        if (indexOf(made) == index)
            return made;
    return nullptr;
}

std::unique_ptr<LazyRowList> shownList(qsizetype count)
{
    auto list = std::make_unique<LazyRowList>(count, row, kMargin, kSpacing);
    list->resize(400, 300);
    list->show();
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and can't
    // stand in a function that returns one.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    return list;
}

// The rows made lie one below the other, each at its own height, spaced alike.
void expectStacked(const LazyRowList& list)
{
    const QList<QWidget*> rows = list.rows();
    for (qsizetype i = 1; i < rows.size(); ++i) {
        // A row kept for its focus can be far from the others, such as row 0 beside row 4998, so a
        // gap in the numbers isn't compared.
        if (indexOf(rows[i]) != indexOf(rows[i - 1]) + 1)
            continue;
        // QRect's bottom() is the last pixel inside, hence the + 1: row 0 at 16 with height 30
        // ends at 45, and row 1 starts at 56.
        EXPECT_EQ(rows[i]->y(), rows[i - 1]->geometry().bottom() + 1 + kSpacing) << indexOf(rows[i]);
    }
}

} // namespace

TEST(LazyRowList, MakesOnlyTheRowsInSightWhereverItScrolls)
{
    const auto list = shownList(kRows);
    ASSERT_FALSE(list->rows().isEmpty());
    EXPECT_EQ(indexOf(list->rows().first()), 0);
    EXPECT_EQ(list->rows().first()->pos(), QPoint(kMargin, kMargin));
    EXPECT_LT(list->rows().size(), 50) << "a row per 30 pixels of two views at the most";
    expectStacked(*list);

    for (const qsizetype index : {qsizetype(5000), qsizetype(kRows - 1), qsizetype(17), qsizetype(0), qsizetype(9000)}) {
        SCOPED_TRACE(index);
        list->scrollTo(index);
        ASSERT_TRUE(spinUntil([&] { return madeRow(*list, index); }));
        const QWidget* made = madeRow(*list, index);
        EXPECT_TRUE(list->viewport()->rect().contains(made->geometry())) << "the row is whole in sight";
        EXPECT_EQ(made->height(), 30 + int(index % 7) * 10);
        EXPECT_LT(list->rows().size(), 50);
        expectStacked(*list);
    }
}

TEST(LazyRowList, TheLastRowEndsAtTheBottomOfTheScrolledList)
{
    const auto list = shownList(kRows);
    QScrollBar* bar = list->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // The end moves as the rows there are measured: followed until it stays.
    ASSERT_TRUE(spinUntil([&] {
        // The end is read before setValue, because scrolling there can measure rows and move it;
        // read afterwards, it would match itself and the wait could stop too early.
        const int end = bar->maximum();
        bar->setValue(end);
        return madeRow(*list, kRows - 1) && bar->maximum() == end;
    }));
    EXPECT_EQ(madeRow(*list, kRows - 1)->geometry().bottom() + 1 + kMargin, list->viewport()->height());
    expectStacked(*list);
}

TEST(LazyRowList, ARowHoldingTheFocusStaysWhenScrolledAwayAndComesBackIntoSight)
{
    const auto list = shownList(kRows);
    QWidget* first = madeRow(*list, 0);
    ASSERT_TRUE(first);
    QLineEdit* field = first->findChild<QLineEdit*>();
    list->activateWindow();
    field->setFocus();
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    // Kept just to show that row 1 existed before the scroll; its widget may be deleted by the
    // later check, so the pointer is compared with null and not followed.
    QWidget* second = madeRow(*list, 1);
    list->scrollTo(kRows / 2);
    ASSERT_TRUE(spinUntil([&] { return madeRow(*list, kRows / 2); }));
    // The same widget, not a new one for row 0, or what is typed into it could be lost.
    EXPECT_EQ(madeRow(*list, 0), first);
    EXPECT_FALSE(list->viewport()->rect().intersects(first->geometry()));
    EXPECT_FALSE(madeRow(*list, 1)) << "a row without the focus goes";
    EXPECT_NE(second, nullptr);

    QTest::keyClicks(field, "typed");
    // Within one turn: the row keeps going only while nothing else has the focus.
    madeRow(*list, kRows / 2)->findChild<QLineEdit*>()->setFocus();
    // The detour through row 5000 makes this a real change of focus; setFocus on a field that
    // already has it would give the list nothing to react to.
    field->setFocus();
    EXPECT_TRUE(spinUntil([&] { return list->viewport()->rect().contains(first->geometry()); }));
    EXPECT_EQ(field->text(), "typed");
}

TEST(LazyRowList, TabGoesFromRowToRowInTheListsOrderWhicheverWasMadeFirst)
{
    const auto list = shownList(kRows);
    list->scrollTo(kRows / 2);
    ASSERT_TRUE(spinUntil([&] { return madeRow(*list, kRows / 2); }));
    // Scrolled up a little: the rows above are made after those below them.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() - 150);
    // Rows 4998 and 4999 are 30 and 40 tall, so with two gaps row 4998 starts 90 pixels above row
    // 5000 and comes into sight within the 150.
    ASSERT_TRUE(spinUntil([&] { return madeRow(*list, kRows / 2 - 2); }));
    const QList<QWidget*> rows = list->rows();
    ASSERT_GE(rows.size(), 3);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QLineEdit* field = rows[i - 1]->findChild<QLineEdit*>();
        // The focus chain includes widgets that take no focus, so this holds only if the fields
        // follow directly, with no row widget between them.
        EXPECT_EQ(field->nextInFocusChain(), rows[i]->findChild<QLineEdit*>()) << indexOf(rows[i - 1]);
    }
}

TEST(LazyRowList, ARowThatGrowsStaysAndPushesTheRowsBelowIt)
{
    for (const qsizetype index : {qsizetype(0), qsizetype(kRows / 2), qsizetype(kRows - 2)}) {
        SCOPED_TRACE(index);
        const auto list = shownList(kRows);
        list->scrollTo(index);
        ASSERT_TRUE(spinUntil([&] { return madeRow(*list, index) && madeRow(*list, index + 1); }));
        // A QPointer turns null if the list deletes the row, so a row made anew is noticed instead
        // of a dangling pointer being read.
        const QPointer<QWidget> grown = madeRow(*list, index);
        const int top = grown->y();
        grown->setFixedHeight(200);
        // Row 0 keeps its top at 16 and now ends at 215, so row 1 has to move from 56 to 226.
        EXPECT_TRUE(spinUntil([&] {
            const QWidget* next = madeRow(*list, index + 1);
            return grown && next && next->y() == grown->geometry().bottom() + 1 + kSpacing;
        }));
        ASSERT_TRUE(grown);
        EXPECT_EQ(madeRow(*list, index), grown.data());
        EXPECT_EQ(grown->y(), top) << "the rows above keep their places";
        EXPECT_EQ(grown->height(), 200);
        expectStacked(*list);
    }
}

TEST(LazyRowList, AnotherWidthKeepsTheRowsInSightWhereTheyWere)
{
    const auto list = shownList(kRows);
    list->scrollTo(kRows / 2);
    ASSERT_TRUE(spinUntil([&] { return madeRow(*list, kRows / 2); }));
    const QPointer<QWidget> row = madeRow(*list, kRows / 2);
    const int y = row->y();
    list->resize(300, 300);
    EXPECT_TRUE(spinUntil([&] { return row && row->width() == list->viewport()->width() - 2 * kMargin; }));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->y(), y);
    expectStacked(*list);
}

TEST(LazyRowList, WithinAFormItIsAsTallAsItsRowsUpToItsLongest)
{
    // Three rows need 32 for margins, 120 for themselves and 20 for gaps, 172 together and under
    // their limit; 10,000 rows stop at 500; no rows take no height, not even the margins.
    const struct {
        qsizetype rows;
        int longest;
        int expected;
        bool allMade;
    } cases[] = {
        {3, 1000, 2 * kMargin + 30 + 40 + 50 + 2 * kSpacing, true},
        {kRows, 500, 500, false},
        {0, 500, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* list = new LazyRowList(c.rows, row, kMargin, kSpacing, &form);
        list->fitRowsUpTo(c.longest);
        layout->addWidget(list);
        // The form is taller than the limits and the stretch takes what is left, so the list's
        // height comes from its own rows or limit.
        layout->addStretch(1);
        form.resize(400, 2000);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_TRUE(spinUntil([&] { return list->height() == c.expected; })) << list->height();
        if (c.allMade)
            EXPECT_EQ(list->rows().size(), c.rows);
        else
            EXPECT_LT(list->rows().size(), c.rows);
    }
}

TEST(LazyRowList, TheRowsOfAKindAreThoseMadeOfItInTheListsOrder)
{
    // Every third row a frame, the others plain widgets.
    LazyRowList list(
        kRows,
        [](qsizetype index, QWidget* parent) {
            QWidget* made = index % 3 == 0 ? new QFrame(parent) : new QWidget(parent);
            made->setObjectName(QString::number(index));
            made->setFixedHeight(40);
            return made;
        },
        kMargin, kSpacing);
    list.resize(400, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.scrollTo(kRows / 2);
    ASSERT_TRUE(spinUntil([&] { return madeRow(list, kRows / 2); }));

    QList<qsizetype> framed;
    for (const QWidget* made : list.rows()) {
        if (indexOf(made) % 3 == 0)
            framed.append(indexOf(made));
    }
    ASSERT_GE(framed.size(), 2);
    // Some of the rows made must be plain, or a rowsOf that returned the whole list would pass
    // too.
    ASSERT_LT(framed.size(), list.rows().size());
    QList<qsizetype> frames;
    for (const QFrame* frame : list.rowsOf<QFrame>())
        frames.append(indexOf(frame));
    EXPECT_EQ(frames, framed);
}
