/*
 * Feeds a MarkdownView an answer of some five megabytes and checks that it stays usable while and
 * after the rows arrive. HugeAnswer builds the Markdown and, alongside it, the exact text the view
 * should show, so lengths, selections and copies are compared against a text the view had no part
 * in making. The tests set the answer, look at the view before the event loop turns where early
 * state matters, then spin until it is complete. Selection, copy, screen reader access and a
 * change of answer are then tried on rows far outside the viewport.
 */
#include "MainWindow/Answers/MarkdownView.h"

#include "Support/SpinUntil.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// An answer of about five megabytes, and the text the view shows of it: parts with a heading
// and numbered paragraphs, now and then one with emphasis or a link, and one needle near the end.
struct HugeAnswer {
    static constexpr char kNeedle[] = "the needle of the answer";

    QString markdown;
    QString shown;

    explicit HugeAnswer(const QString& word)
    {
        // The size is tested only between parts, so the last part is finished whole and the text
        // ends a little past 5,000,000 characters. Each append to `markdown` needs its twin in
        // `shown`, or every offset after it is wrong.
        for (int part = 0; markdown.size() < 5'000'000; ++part) {
            markdown += QStringLiteral("## Part %1\n\n").arg(part);
            shown += QStringLiteral("Part %1\n\n").arg(part);
            for (int line = 0; line < 100; ++line) {
                const QString number = QString::number(part * 100 + line);
                const QString start = word + QLatin1Char(' ') + number + QStringLiteral(" says the budget stays");
                if (line == 50 && part % 10 == 0) {
                    markdown += start + QStringLiteral(" *where* it was, as [the plan](https://example.org) said.\n");
                    shown += start + QStringLiteral(" where it was, as the plan said.\n");
                } else {
                    markdown += start + QStringLiteral(" where it was, and nobody minds.\n");
                    shown += start + QStringLiteral(" where it was, and nobody minds.\n");
                }
            }
        }
        markdown += QStringLiteral("Last of all, ") + kNeedle + QStringLiteral(".\n");
        shown += QStringLiteral("Last of all, ") + kNeedle + QStringLiteral(".\n");
    }
};

} // namespace

TEST(MarkdownViewHugeAnswer, ShowsItsFirstRowsAtOnceAndSelectsCopiesAndFindsInRowsNeverDrawn)
{
    const HugeAnswer answer(QStringLiteral("Paragraph"));
    MarkdownView view(nullptr, [](const QUrl&) {});
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The spies are attached before the answer is set, so the signals of the first slices are
    // counted too.
    QSignalSpy added(&view, &MarkdownView::rowsAdded);
    QSignalSpy completed(&view, &MarkdownView::completed);

    view.setAnswer(answer.markdown);
    EXPECT_FALSE(view.isComplete()) << "the whole answer read in one turn";
    // Without a row the next check would pass on an empty text, since every string starts with the
    // empty one.
    ASSERT_GT(view.rowCount(), 0);
    EXPECT_TRUE(answer.shown.startsWith(view.text())) << "the first rows, as they will stay";
    const QRect first = view.characterRect(0);
    EXPECT_TRUE(view.viewport()->rect().contains(first)) << "the first line is drawn at once";
    // The grab is scanned only inside the first character's rectangle, and one pixel off the
    // background colour is enough.
    const QImage drawn = view.viewport()->grab().toImage();
    bool inked = false;
    for (int x = first.left(); x <= first.right() && !inked; ++x)
        for (int y = first.top(); y <= first.bottom() && !inked; ++y)
            inked = drawn.pixelColor(x, y) != view.palette().color(QPalette::Base);
    EXPECT_TRUE(inked) << "the first character is painted before the rest arrives";

    ASSERT_TRUE(test::spinUntil([&] { return view.isComplete(); }));
    EXPECT_GE(added.count(), 3) << "the rest arrives in slices, one turn each";
    EXPECT_EQ(completed.count(), 1);
    EXPECT_EQ(view.length(), answer.shown.size());
    EXPECT_EQ(view.verticalScrollBar()->value(), 0) << "the view stays at the top while the rows arrive";

    // The keyboard selects from the first row to the last, never drawn, and the copy holds it all.
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.selection(), std::pair(qsizetype(0), answer.shown.size()));
    // Emptied first, so that the text found later can only come from this copy; the check right
    // after the key press runs before the event loop has turned.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty()) << "many rows are copied beside the view";
    EXPECT_TRUE(test::spinUntil([&] { return QGuiApplication::clipboard()->text() == answer.shown; }))
        << "the copy is the whole text shown";

    const qsizetype needle = answer.shown.indexOf(HugeAnswer::kNeedle);
    ASSERT_GT(needle, 0);

    // A shift-click at the needle near the end after a click at the top selects across every row between.
    view.verticalScrollBar()->setValue(0);
    // One pixel right of the character's left edge puts the caret before it, so the click fixes
    // the selection's start at 3 and the later one ends it at `needle`, which makes `needle - 3`
    // characters.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.characterRect(3).topLeft() + QPoint(1, 2));
    // The needle's rectangle is asked for only after scrolling, because the click needs a point
    // inside the viewport.
    view.scrollToVisible(needle, 1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view.characterRect(needle).topLeft() + QPoint(1, 2));
    EXPECT_TRUE(view.selectedText() == answer.shown.mid(3, needle - 3)) << "the mouse selects across rows never drawn";
}

TEST(MarkdownViewHugeAnswer, ReadsToAScreenReaderAStretchAtATime)
{
    const HugeAnswer answer(QStringLiteral("Paragraph"));
    MarkdownView view(nullptr, [](const QUrl&) {});
    view.resize(600, 400);
    view.show();
    view.setAnswer(answer.markdown);
    ASSERT_TRUE(test::spinUntil([&] { return view.isComplete(); }));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Answer"));
    EXPECT_TRUE(accessible->state().readOnly);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), answer.shown.size());
    // The accessibility interface counts in int. Starting 1000 characters before the end leaves
    // room for the 300 read and the 40 selected.
    const int far = int(answer.shown.size() - 1000);
    EXPECT_EQ(text->text(far, far + 300), answer.shown.mid(far, 300)) << "a stretch of rows never drawn";
    text->setSelection(0, far, far + 40);
    EXPECT_EQ(view.selectedText(), answer.shown.mid(far, 40));
    text->scrollToSubstring(far, far + 40);
    const QRect drawn = text->characterRect(far + 2);
    ASSERT_FALSE(drawn.isEmpty());
    // Accessible rectangles are in screen coordinates, so the centre is mapped back before it is
    // compared with the viewport.
    EXPECT_TRUE(view.viewport()->rect().contains(view.viewport()->mapFromGlobal(drawn.center()))) << "scrolled to it";
    EXPECT_EQ(text->offsetAtPoint(drawn.topLeft() + QPoint(1, drawn.height() / 2)), far + 2);
}

TEST(MarkdownViewHugeAnswer, AnotherAnswerDropsTheRowsStillComingForTheFirst)
{
    const HugeAnswer first(QStringLiteral("First"));
    const HugeAnswer second(QStringLiteral("Second"));
    MarkdownView view(nullptr, [](const QUrl&) {});
    view.resize(600, 400);
    view.setAnswer(first.markdown);
    // If the first answer were already complete, no rows would be left to drop and the test would
    // prove nothing.
    ASSERT_FALSE(view.isComplete());
    view.setAnswer(second.markdown);
    ASSERT_TRUE(test::spinUntil([&] { return view.isComplete(); }));
    // The two answers differ in the first word of each paragraph, so a single leftover row changes
    // the length or the text.
    EXPECT_EQ(view.length(), second.shown.size());
    EXPECT_TRUE(view.text() == second.shown) << "only the second answer's rows";

}
