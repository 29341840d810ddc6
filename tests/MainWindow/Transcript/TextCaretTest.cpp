/*
 * Checks how navigation keys move a caret or its selection, and how the focus goes from link to
 * link, against a small layout whose positions can be worked out by hand. TextCaret::move() turns
 * a key event into a movement without seeing the text; apply() then carries it out with the
 * layout's help. The caret keeps its two ends, the place that vertical moves aim for and the
 * focused link between calls, so the order of calls within a case matters.
 */
#include "MainWindow/Transcript/TextCaret.h"

#include "MainWindow/Transcript/TextCaretPrinter.h"

#include <QKeyEvent>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace pm;

namespace {

// A selection's fixed and moving ends.
using Ends = std::pair<qsizetype, qsizetype>;
using Range = TextCaret::Range;

// Lines of a fixed-width text, each ended by a line break: a place is a column, a page three
// lines, a word a run of letters, and the links are given.
class FixedWidthLines : public TextCaret::Layout {
public:
    explicit FixedWidthLines(QStringList lines, QList<Range> links = {})
        : m_lines(std::move(lines))
        , m_links(std::move(links))
    {
    }

    // Includes the break after the last line, so the caret can stand at 52, behind that break.
    qsizetype length() const override { return start(m_lines.size()); }
    qsizetype step(qsizetype from, bool forward, bool words) override
    {
        const QString text = m_lines.join(u'\n') + u'\n';
        const auto letter = [&](qsizetype at) { return at >= 0 && at < text.size() && text[at].isLetter(); };
        if (!words)
            return std::clamp<qsizetype>(from + (forward ? 1 : -1), 0, length());
        // Forward passes the rest of the word, then the gap: from 0 over "one" to 3, then to 4.
        // Backward passes the gap first and ends at a word's start: from 6, inside "two", to 4.
        // letter() is false outside the text, which stops the last loop at 0.
        qsizetype at = from;
        if (forward) {
            while (letter(at))
                ++at;
            while (at < length() && !letter(at))
                ++at;
        } else {
            while (at > 0 && !letter(at - 1))
                --at;
            while (letter(at - 1))
                --at;
        }
        return at;
    }
    qsizetype lineEdge(qsizetype from, bool end) override
    {
        // The end lies before the line break: from 3 it is 13, while 14 already belongs to the
        // next line.
        const qsizetype line = lineOf(from);
        return start(line) + (end ? m_lines[line].size() : 0);
    }
    double place(qsizetype position) override { return double(position - start(lineOf(position))); }
    qsizetype lineAway(qsizetype from, double place, bool down) override { return linesAway(from, place, down ? 1 : -1); }
    qsizetype pageAway(qsizetype from, double place, bool down) override { return linesAway(from, place, down ? 3 : -3); }
    std::optional<Range> link(qsizetype from, bool forward) override
    {
        // Relies on links given in rising order of location. Forward includes a link that starts
        // right at the given position, backward doesn't, so to get past a focused link the caller
        // has to ask from beyond its start.
        std::optional<Range> found;
        for (const Range& link : m_links) {
            if (forward && link.location >= from)
                return link;
            if (!forward && link.location < from)
                found = link;
        }
        return found;
    }

private:
    qsizetype start(qsizetype line) const
    {
        qsizetype at = 0;
        for (qsizetype i = 0; i < line; ++i)
            at += m_lines[i].size() + 1;
        return at;
    }
    qsizetype lineOf(qsizetype position) const
    {
        // Never goes beyond the last line, so the text's end at 52 still counts as part of "ten".
        qsizetype line = 0;
        while (line + 1 < m_lines.size() && start(line + 1) <= position)
            ++line;
        return line;
    }
    qsizetype linesAway(qsizetype from, double place, qsizetype lines) const
    {
        // Past the first or last line the result is the text's start or end, whatever the place.
        // Otherwise a short line cuts the place: 40 is column 3, and three lines up "ab" has only
        // 2 characters, which gives 14 + 2 = 16.
        const qsizetype line = lineOf(from) + lines;
        if (line < 0)
            return 0;
        if (line >= m_lines.size())
            return length();
        return start(line) + std::min<qsizetype>(qsizetype(place), m_lines[line].size());
    }

    QStringList m_lines;
    QList<Range> m_links;
};

// Line starts: 0, 14, 17, 31, 37, 48; the text is 52 characters long.
const QStringList kLines{"one two three", "ab", "four five six", "seven", "eight nine", "ten"};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Both pairs give the fixed end first, so {6, 2} is a selection made backwards, and equal ends are
// a bare caret.
struct MoveCase {
    const char* name;
    Ends from;
    std::vector<Key> keys;
    Ends to;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kControl = Qt::ControlModifier;
const Qt::KeyboardModifiers kControlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Down from 10 lands on 16, the end of "ab", yet a second Down reaches 27, column 10 again. With
// Right in between, 16 becomes 17, and its column 0 leads to 31. Without Shift, Left and Right
// only collapse a selection to its edge: Right takes {2, 6} to 6, not 7.
const MoveCase kMoveCases[] = {
    {"Right moves a character", {0, 0}, {{Qt::Key_Right, kNone}}, {1, 1}},
    {"Shift+Right selects a character", {0, 0}, {{Qt::Key_Right, kShift}}, {0, 1}},
    {"Right leaves a selection at its end", {2, 6}, {{Qt::Key_Right, kNone}}, {6, 6}},
    {"Left leaves a selection at its start", {6, 2}, {{Qt::Key_Left, kNone}}, {2, 2}},
    {"Shift+Left moves only the moving end", {2, 6}, {{Qt::Key_Left, kShift}}, {2, 5}},
    {"Right at the end stays", {52, 52}, {{Qt::Key_Right, kNone}}, {52, 52}},
    {"Ctrl+Right goes to the next word", {0, 0}, {{Qt::Key_Right, kControl}}, {4, 4}},
    {"Ctrl+Shift+Left selects back to the word's start", {6, 6}, {{Qt::Key_Left, kControlShift}}, {6, 4}},
    {"Down keeps its place through a short line", {10, 10}, {{Qt::Key_Down, kNone}, {Qt::Key_Down, kNone}}, {27, 27}},
    {"a sideways move forgets the place",
     {10, 10},
     {{Qt::Key_Down, kNone}, {Qt::Key_Right, kNone}, {Qt::Key_Down, kNone}},
     {31, 31}},
    {"Shift+Down selects to the same place a line down", {0, 0}, {{Qt::Key_Down, kShift}}, {0, 14}},
    {"Shift+Up selects to the same place a line up", {17, 17}, {{Qt::Key_Up, kShift}}, {17, 14}},
    {"Up on the first line goes to the start", {5, 5}, {{Qt::Key_Up, kNone}}, {0, 0}},
    {"Down on the last line goes to the end", {49, 49}, {{Qt::Key_Down, kNone}}, {52, 52}},
    {"Page Down goes a page down", {0, 0}, {{Qt::Key_PageDown, kNone}}, {31, 31}},
    {"Shift+Page Down selects a page", {0, 0}, {{Qt::Key_PageDown, kShift}}, {0, 31}},
    {"Page Up goes a page up", {40, 40}, {{Qt::Key_PageUp, kNone}}, {16, 16}},
    {"End goes to the line's end", {3, 3}, {{Qt::Key_End, kNone}}, {13, 13}},
    {"Shift+Home selects to the line's start", {20, 20}, {{Qt::Key_Home, kShift}}, {20, 17}},
    {"Ctrl+End goes to the text's end", {3, 3}, {{Qt::Key_End, kControl}}, {52, 52}},
    {"Ctrl+Home goes to the text's start", {40, 40}, {{Qt::Key_Home, kControl}}, {0, 0}},
    {"Ctrl+Shift+End selects to the text's end", {17, 17}, {{Qt::Key_End, kControlShift}}, {17, 52}},
    {"Ctrl+Shift+Home selects to the text's start", {20, 20}, {{Qt::Key_Home, kControlShift}}, {20, 0}},
};

TEST(TextCaret, EachNavigationKeyMovesTheCaretOrTheSelectionsMovingEnd)
{
    for (const MoveCase& move : kMoveCases) {
        // Layout and caret are new for each case, so no remembered place leaks in from the one
        // before; the keys within a case share them.
        FixedWidthLines layout(kLines);
        TextCaret caret;
        caret.select(move.from.first, move.from.second);
        for (const Key& key : move.keys) {
            const QKeyEvent event(QEvent::KeyPress, key.key, key.modifiers);
            const std::optional<TextCaret::Move> asked = TextCaret::move(event);
            ASSERT_TRUE(asked) << move.name;
            caret.apply(*asked, layout);
        }
        EXPECT_EQ(std::pair(caret.anchor(), caret.position()), move.to) << move.name;
    }
}

TEST(TextCaret, KeysThatDontNavigateAskForNoMove)
{
    for (const Key& key : {Key{Qt::Key_A, kNone}, Key{Qt::Key_Tab, kNone}, Key{Qt::Key_Return, kNone},
                           Key{Qt::Key_C, kControl}, Key{Qt::Key_A, kControl}}) {
        const QKeyEvent event(QEvent::KeyPress, key.key, key.modifiers);
        // The empty result tells these keys apart from a move that leads nowhere, such as Right at
        // the text's end, which still yields a move.
        EXPECT_FALSE(TextCaret::move(event)) << QKeySequence(key.key | key.modifiers).toString().toStdString();
    }
}

TEST(TextCaret, LinksTakeTheFocusInTurnFromTheCaretAndLetItGoPastTheLast)
{
    const Range one{0, 3};
    const Range four{17, 4};
    const Range eight{37, 5};
    FixedWidthLines layout(kLines, {one, four, eight});
    TextCaret caret;
    // A link where the caret stands is the first one reached.
    ASSERT_TRUE(caret.focusLink(true, layout));
    EXPECT_EQ(caret.link(), one);
    ASSERT_TRUE(caret.focusLink(true, layout));
    EXPECT_EQ(caret.link(), four);
    // Focusing a link puts both ends of the selection at its start.
    EXPECT_EQ(std::pair(caret.anchor(), caret.position()), Ends(17, 17));
    ASSERT_TRUE(caret.focusLink(true, layout));
    EXPECT_EQ(caret.link(), eight);
    EXPECT_FALSE(caret.focusLink(true, layout)) << "the focus leaves after the last link";
    EXPECT_EQ(caret.link(), std::nullopt);
    // Running out of links drops the focus but leaves the caret at 37. The search backwards starts
    // there and skips the link at 37 itself, so it finds the one at 17.
    EXPECT_EQ(caret.position(), 37);
    // Backwards from the caret: the last link before it.
    ASSERT_TRUE(caret.focusLink(false, layout));
    EXPECT_EQ(caret.link(), four);
    ASSERT_TRUE(caret.focusLink(false, layout));
    EXPECT_EQ(caret.link(), one);
    EXPECT_FALSE(caret.focusLink(false, layout));

    // From inside a selection, and the selection gives way to the link.
    caret.select(20, 30);
    ASSERT_TRUE(caret.focusLink(true, layout));
    // No link starts between 20 and 30, so the next one is at 37 from either end of the selection.
    EXPECT_EQ(caret.link(), eight);
    EXPECT_FALSE(caret.hasSelection());
    // Any move or selection lets the link go.
    caret.apply({TextCaret::Unit::character, false, true}, layout);
    EXPECT_EQ(caret.link(), std::nullopt);
    // The move was one character back with the selection extended: the fixed end stays at the
    // link's start, 37, and the moving end goes to 36.
    EXPECT_EQ(std::pair(caret.anchor(), caret.position()), Ends(37, 36));
    // Focuses a link again, the one at 17, so that select() has one to let go.
    ASSERT_TRUE(caret.focusLink(false, layout));
    caret.select(5, 5);
    EXPECT_EQ(caret.link(), std::nullopt);
}

} // namespace
