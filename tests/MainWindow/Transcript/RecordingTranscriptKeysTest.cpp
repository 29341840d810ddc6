/*
 * Drives the transcript view by real key presses in a shown window and checks focus, selection,
 * scrolling, copying and what is drawn. KeyboardRig sets the view between two line edits, so Tab
 * can be followed into it, through its times and out again. Times that are played land in a list,
 * and copies in a named pasteboard. The last tests read the view's accessible interface and,
 * through ToldNotices, collect the notices sent to screen readers.
 */
#include "MainWindow/Transcript/RecordingTranscriptView.h"
#include "MainWindow/Transcript/TranscriptAccessible.h"
#include "UI/Pasteboard.h"

#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "MainWindow/Transcript/TextCaretPrinter.h"
#include "MainWindow/Transcript/TranscriptViewRig.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// A selection's fixed and moving ends.
using Ends = std::pair<qsizetype, qsizetype>;
using Range = RecordingTranscriptView::Range;

// A transcript view between two fields of a window that has the keyboard focus, its Copy going
// to a pasteboard of its own; the first field has the focus.
class KeyboardRig {
public:
    // The given transcript is used only when lines is 0 or less; otherwise a timed one of that
    // many lines is made. The window has to be exposed and active before the focus is set, since a
    // widget gets the keyboard focus only in an active window.
    explicit KeyboardRig(int lines = 80, Transcript shown = {})
        : transcript(lines > 0 ? test::timedTranscript(lines) : std::move(shown))
        , pasteboard(Pasteboard::named(QStringLiteral("transcript view keys")))
    {
        auto* layout = new QVBoxLayout(&window);
        // The order in which the three are created is their Tab order: before, view, after. The
        // window is their parent and deletes them.
        before = new QLineEdit(&window);
        view = new RecordingTranscriptView({[this](double seconds) { played.append(seconds); }, &pasteboard}, &window);
        after = new QLineEdit(&window);
        for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(view), static_cast<QWidget*>(after)})
            layout->addWidget(widget);
        // Every rig uses the same pasteboard name, so what an earlier one copied has to go first.
        pasteboard.clear();
        // Wide enough that no line wraps.
        window.resize(900, 320);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        view->update(transcript, std::nullopt, {});
        before->setFocus();
        EXPECT_TRUE(test::spinUntil([&] { return before->hasFocus(); }));
    }

    // A key pressed where the keyboard focus is.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to whichever widget has the focus and not to the view, so a Tab that leaves the
        // view really takes the next keys with it. The ASSERT ends only this call; the test itself
        // goes on.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
    }
    void focusView()
    {
        view->setFocus();
        EXPECT_TRUE(test::spinUntil([&] { return view->hasFocus(); }));
    }
    // The position of the text's first occurrence, moved on by plus. A text that isn't found fails
    // the test, but the call still returns a position, counted from -1.
    qsizetype at(const QString& text, qsizetype plus = 0) const
    {
        const qsizetype found = view->text().indexOf(text);
        EXPECT_GE(found, 0) << text.toStdString();
        return found + plus;
    }
    // A segment with a time begins with it, and "00:00:15" has 8 characters. For a segment without
    // a time the range would cover other text.
    Range timeOf(int segment) const { return {view->segmentRange(segment).location, 8}; }
    QString copied() const { return QString::fromUtf8(pasteboard.data(Pasteboard::kPlainText)); }
    // Whether the caret's character is drawn inside the view.
    bool showsCaret() const
    {
        // The selection's second end is the moving one, where the caret is. The whole rectangle
        // must be inside, so a half scrolled line doesn't count.
        const QRect caret = view->characterRect(view->selection().second);
        return !caret.isEmpty() && view->viewport()->rect().contains(caret);
    }

    Transcript transcript;
    Pasteboard& pasteboard;
    QWidget window;
    QLineEdit* before = nullptr;
    RecordingTranscriptView* view = nullptr;
    QLineEdit* after = nullptr;
    // The seconds of each time played, in order.
    QList<double> played;
};

TEST(TranscriptViewKeyboard, TabReachesTheSecondTimeEnterPlaysItShiftDownSelectsItsLineAndCopyTakesIt)
{
    KeyboardRig rig;
    rig.press(Qt::Key_Tab);
    ASSERT_TRUE(rig.view->hasFocus()) << "Tab comes into the view";
    // Coming in by Tab stops at the view itself first; the first time takes another Tab.
    EXPECT_EQ(rig.view->focusedLink(), std::nullopt);
    rig.press(Qt::Key_Tab);
    EXPECT_EQ(rig.view->focusedLink(), rig.timeOf(0));
    rig.press(Qt::Key_Tab);
    ASSERT_EQ(rig.view->focusedLink(), rig.timeOf(1)) << "the second time has the focus";
    EXPECT_TRUE(rig.view->hasFocus());
    rig.press(Qt::Key_Return);
    // The lines are 15 seconds apart, so segment 1 plays from 15.
    EXPECT_EQ(rig.played, QList<double>{15}) << "Enter plays from the focused time";
    rig.press(Qt::Key_Space);
    EXPECT_EQ(rig.played, (QList<double>{15, 15})) << "and so does Space";

    // The focused time has put the caret at the start of its line, so one line down selects
    // exactly that line with its break.
    rig.press(Qt::Key_Down, Qt::ShiftModifier);
    const QString line = QStringLiteral("00:00:15\tSpeaker 2: Line 1: everyone agrees the café opens at nine.\n");
    EXPECT_EQ(rig.view->selectedText(), line);
    EXPECT_EQ(rig.view->focusedLink(), std::nullopt) << "selecting lets the time go";
    rig.press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(rig.copied(), line);
    rig.press(Qt::Key_Return);
    EXPECT_EQ(rig.played.size(), 2) << "Enter plays only a focused time";

    // Shift+Tab goes back through the times and then out of the view.
    rig.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(rig.view->focusedLink(), rig.timeOf(1));
    rig.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(rig.view->focusedLink(), rig.timeOf(0));
    rig.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(rig.before->hasFocus());
}

TEST(TranscriptViewKeyboard, TabLeavesTheViewAfterTheLastTimeAndShiftTabComesBackToIt)
{
    // With three lines the last time is four Tabs away: one into the view and three through the
    // times.
    KeyboardRig rig(3);
    rig.press(Qt::Key_Tab);
    for (int segment = 0; segment < 3; ++segment) {
        rig.press(Qt::Key_Tab);
        EXPECT_EQ(rig.view->focusedLink(), rig.timeOf(segment));
    }
    rig.press(Qt::Key_Tab);
    EXPECT_TRUE(rig.after->hasFocus()) << "Tab at the last time leaves the view";
    EXPECT_EQ(rig.view->focusedLink(), std::nullopt);
    rig.press(Qt::Key_Backtab, Qt::ShiftModifier);
    // Coming back is like coming in: the view has the focus first, and only the next Shift+Tab
    // goes to a time.
    ASSERT_TRUE(rig.view->hasFocus());
    rig.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(rig.view->focusedLink(), rig.timeOf(2)) << "Shift+Tab comes back to the last time";

    // Without a time the links are passed over.
    Transcript untimed;
    untimed.segments = {{std::nullopt, QStringLiteral("Ana"), QStringLiteral("No times here.")}};
    // With 0 lines the rig shows the transcript handed to it.
    KeyboardRig plain(0, untimed);
    plain.press(Qt::Key_Tab);
    ASSERT_TRUE(plain.view->hasFocus());
    plain.press(Qt::Key_Tab);
    EXPECT_TRUE(plain.after->hasFocus());
}

TEST(TranscriptViewKeyboard, TabStartsFromTheTimesInSightWhenTheCaretIsOutOfIt)
{
    KeyboardRig rig;
    rig.focusView();
    QScrollBar* bar = rig.view->verticalScrollBar();
    // Only the view is scrolled; the caret stays at the start of the text, where a search for the
    // next time from the caret would find one out of sight.
    bar->setValue(bar->maximum() / 2);
    rig.press(Qt::Key_Tab);
    ASSERT_TRUE(rig.view->focusedLink());
    const Range focused = *rig.view->focusedLink();
    EXPECT_TRUE(rig.view->showsRange(focused.location, focused.length));
    EXPECT_GT(focused.location, rig.timeOf(20).location) << "not the first time of the transcript";
}

// One key press from a caret without a selection. The caret is put at the first occurrence of
// from, moved on by plus: "café" and 3 is the place before "é".
struct CaretCase {
    const char* name;
    QString from;
    qsizetype plus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The text selected after the key, from the fixed end to the moving end.
    QString selected;
};

const QString kLine3 = QStringLiteral("00:00:45\tSpeaker 1: Line 3: everyone agrees the café opens at nine.");
const QString kLine4 = QStringLiteral("00:01:00\tSpeaker 2: Line 4: everyone agrees the café opens at nine.");

QList<CaretCase> caretCases()
{
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers controlShift = Qt::ControlModifier | Qt::ShiftModifier;
    return {
        {"Shift+Right takes a character", "café", 3, Qt::Key_Right, shift, "é"},
        {"Shift+Left at a line's start takes the line break", "00:01:00", 0, Qt::Key_Left, shift, "\n"},
        {"Ctrl+Shift+Right takes a word and the space after it", "everyone", 0, Qt::Key_Right, controlShift, "everyone "},
        {"Ctrl+Shift+Left takes the word before", "agrees", 0, Qt::Key_Left, controlShift, "everyone "},
        {"Shift+End takes the rest of the line", "Line 3:", 0, Qt::Key_End, shift, "Line 3: everyone agrees the café opens at nine."},
        {"Shift+Home takes the line before the caret", "Line 3:", 0, Qt::Key_Home, shift, "00:00:45\tSpeaker 1: "},
        {"Shift+Down takes the line and its break", "00:00:45", 0, Qt::Key_Down, shift, kLine3 + "\n"},
        {"Shift+Up takes the line above", "00:01:00", 0, Qt::Key_Up, shift, kLine3 + "\n"},
        {"Shift+Down from inside a line goes to the same place below", "Line 3:", 0, Qt::Key_Down, shift,
         "Line 3: everyone agrees the café opens at nine.\n00:01:00\tSpeaker 2: "},
    };
}

TEST(TranscriptViewKeyboard, ShiftWithTheArrowsHomeAndEndSelectsAsInAnyText)
{
    KeyboardRig rig;
    rig.focusView();
    for (const CaretCase& caret : caretCases()) {
        const qsizetype from = rig.at(caret.from, caret.plus);
        // Equal ends make a bare caret and let the last case's selection go, so the cases don't
        // depend on each other.
        rig.view->select(from, from);
        rig.press(caret.key, caret.modifiers);
        EXPECT_EQ(rig.view->selectedText(), caret.selected) << caret.name;
    }
    // A letter and its combining accent are one character.
    Transcript accented = test::timedTranscript(1);
    // The accent is a character of its own in the string, at index 4 after the "e" at 3. One
    // Shift+Right has to take both, or the selection would split what is seen as one letter.
    accented.segments[0].text = QStringLiteral("cafe\u0301 au lait");
    KeyboardRig marks(0, accented);
    marks.focusView();
    const qsizetype e = marks.at(QStringLiteral("cafe")) + 3;
    marks.view->select(e, e);
    marks.press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(marks.view->selectedText(), QStringLiteral("e\u0301"));
    marks.press(Qt::Key_Left);
    // Left without Shift lets the selection go and leaves the caret at its start, not one
    // character further back.
    EXPECT_EQ(marks.view->selection(), std::pair(e, e));
}

TEST(TranscriptViewKeyboard, PagesAndTheTextsEndsMoveTheCaretAndKeepItInSight)
{
    KeyboardRig rig;
    rig.focusView();
    QScrollBar* bar = rig.view->verticalScrollBar();
    // Measured before any scrolling, as the height on screen the caret should keep after a page.
    const int top = rig.view->characterRect(0).top();
    rig.press(Qt::Key_PageDown);
    const qsizetype paged = rig.view->selection().second;
    EXPECT_EQ(bar->value(), bar->pageStep()) << "the view goes a page down";
    EXPECT_GT(paged, rig.timeOf(3).location);
    EXPECT_TRUE(rig.showsCaret());
    // A page need not be a whole number of lines, so the caret may be off by up to one line's
    // height.
    EXPECT_NEAR(rig.view->characterRect(paged).top(), top, rig.view->characterRect(paged).height())
        << "the caret keeps its place on screen";
    rig.press(Qt::Key_PageUp);
    // A page down and a page up cancel out exactly, in the text and in the scroll bar.
    EXPECT_EQ(rig.view->selection(), Ends(0, 0));
    EXPECT_EQ(bar->value(), 0);
    rig.press(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(rig.view->selection(), Ends(0, paged)) << "Shift+Page Down selects a page";

    // Line by line down the text, the view follows the caret.
    rig.press(Qt::Key_Home, Qt::ControlModifier);
    // Forty lines are more than the window can show, so the view has to scroll on the way; the
    // caret is checked after each step, not just at the end.
    for (int line = 0; line < 40; ++line) {
        rig.press(Qt::Key_Down);
        ASSERT_TRUE(rig.showsCaret()) << "line " << line;
    }
    EXPECT_GT(bar->value(), 0);
    rig.press(Qt::Key_End, Qt::ControlModifier);
    // The place after the last character counts as a caret position, so the end is the length
    // itself.
    EXPECT_EQ(rig.view->selection(), std::pair(rig.view->length(), rig.view->length()));
    EXPECT_EQ(bar->value(), bar->maximum());
    rig.press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 0);

    // 19 minutes and 45 seconds are 1185 = 79 × 15, so this is the last of the 80 lines.
    const qsizetype line = rig.at(QStringLiteral("00:19:45"));
    rig.view->select(line, line);
    rig.press(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rig.view->selectedText(), rig.view->text().mid(line)) << "Ctrl+Shift+End selects to the end";
    EXPECT_TRUE(rig.view->selectedText().startsWith(QStringLiteral("00:19:45\tSpeaker 2: Line 79:")));
    rig.press(Qt::Key_Home);
    rig.press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(rig.view->selectedText(), rig.view->text()) << "Ctrl+A selects everything";
    rig.press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(rig.copied(), rig.view->text());
}

// Whether any pixel of the image in the rectangle has the colour.
bool drawsIn(const QImage& image, const QRect& area, const QColor& colour)
{
    // The area is cut to the image, so strips that stick out are fine and an empty one gives
    // false. The colour must match exactly; blended edge pixels don't count. Areas are taken as
    // image pixels, so view coordinates fit at a device pixel ratio of 1.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(TranscriptViewKeyboard, TheFocusShowsAsAFrameTheFocusedTimeAsARingAndTheCaretAsALine)
{
    KeyboardRig rig(12);
    const QColor accent = rig.view->palette().color(QPalette::Highlight);
    const QColor ink = rig.view->palette().color(QPalette::Text);
    // Each call draws the viewport afresh, so there is no paint event to wait for after a key.
    const auto drawn = [&] { return rig.view->viewport()->grab().toImage(); };
    // The two leftmost columns of pixels, where the frame's left side runs.
    const QRect frame(0, 0, 2, rig.view->viewport()->height());
    EXPECT_FALSE(drawsIn(drawn(), frame, accent)) << "no frame without the focus";

    rig.press(Qt::Key_Tab);
    rig.press(Qt::Key_Tab);
    rig.press(Qt::Key_Tab);
    ASSERT_EQ(rig.view->focusedLink(), rig.timeOf(1));
    const QRect second = rig.view->rangeRect(rig.timeOf(1).location, 8);
    // The two rows just above the time, clear of its digits, so the accent colour there can only
    // come from the ring's top.
    const QRect ringTop(second.left(), second.top() - 2, second.width(), 2);
    const QRect firstTime = rig.view->rangeRect(rig.timeOf(0).location, 8);
    // The first time had the focus one Tab earlier, so this also shows that its ring was taken
    // away again.
    const QRect firstRingTop(firstTime.left(), firstTime.top() - 2, firstTime.width(), 2);
    QImage image = drawn();
    EXPECT_TRUE(drawsIn(image, frame, accent)) << "a frame while the view has the focus";
    EXPECT_TRUE(drawsIn(image, ringTop, accent)) << "a ring around the focused time";
    EXPECT_FALSE(drawsIn(image, firstRingTop, accent)) << "none around the others";
    test::saveScreenshot(*rig.view, QStringLiteral("transcript-focused-time"));

    // The caret at a line's end, where nothing else is drawn.
    rig.press(Qt::Key_End);
    const QRect caret = rig.view->characterRect(rig.view->selection().second);
    // Only the caret's left edge is looked at, since it is drawn as a thin line there.
    const QRect caretColumn(caret.left(), caret.top(), 2, caret.height());
    image = drawn();
    EXPECT_TRUE(drawsIn(image, caretColumn, ink)) << "the caret is drawn";
    EXPECT_FALSE(drawsIn(image, ringTop, accent)) << "the ring goes with the time's focus";
    rig.press(Qt::Key_Down, Qt::ShiftModifier);
    rig.press(Qt::Key_Down, Qt::ShiftModifier);
    const QRect tab = rig.view->characterRect(rig.view->segmentRange(3).location + 8);
    EXPECT_EQ(drawn().pixelColor(tab.center()), accent) << "the selection is drawn";
    test::saveScreenshot(*rig.view, QStringLiteral("transcript-keyboard-selection"));

    rig.after->setFocus();
    ASSERT_TRUE(test::spinUntil([&] { return rig.after->hasFocus(); }));
    image = drawn();
    EXPECT_FALSE(drawsIn(image, frame, accent)) << "the frame goes with the focus";
    // Asked for again because Shift+Down has moved the caret since it was last measured.
    const QRect moved = rig.view->characterRect(rig.view->selection().second);
    EXPECT_FALSE(drawsIn(image, QRect(moved.left(), moved.top(), 2, moved.height()), ink))
        << "and the caret too";
}

// Every notice a screen reader would be given while it lasts.
class ToldNotices {
public:
    // A copy of what is needed from an event. The three positions stay -1 where the kind of event
    // has none.
    struct Notice {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        int caret = -1;
        int start = -1;
        int end = -1;
    };

    ToldNotices()
    {
        // The listener refers to this object, so it must not outlive it; the destructor puts an
        // empty one in its place.
        TranscriptAccessible::setListener([this](QAccessibleEvent& event) {
            Notice notice{event.type(), QAccessible::NoRole, {}};
            // An event may come without an interface, and the role then stays NoRole. Role and
            // name are read right away because a time is a child of the text only while it has the
            // focus.
            if (QAccessibleInterface* told = event.accessibleInterface()) {
                notice.role = told->role();
                notice.name = told->text(QAccessible::Name);
            }
            // The event's type tells which class it is, which is what makes the casts here and
            // below valid.
            if (event.type() == QAccessible::TextCaretMoved)
                notice.caret = static_cast<QAccessibleTextCursorEvent&>(event).cursorPosition();
            if (event.type() == QAccessible::TextSelectionChanged) {
                const auto& selection = static_cast<QAccessibleTextSelectionEvent&>(event);
                notice.start = selection.selectionStart();
                notice.end = selection.selectionEnd();
            }
            notices.append(notice);
        });
    }
    ~ToldNotices() { TranscriptAccessible::setListener({}); }

    // Keeps the order in which the notices came, so last() is the final state told.
    QList<Notice> of(QAccessible::Event type) const
    {
        QList<Notice> found;
        for (const Notice& notice : notices)
            if (notice.type == type)
                found.append(notice);
        return found;
    }

    QList<Notice> notices;
};

TEST(TranscriptViewAccess, AScreenReaderHearsTheFocusedTimeAndCanPressIt)
{
    KeyboardRig rig;
    rig.press(Qt::Key_Tab);
    rig.press(Qt::Key_Tab);
    rig.press(Qt::Key_Tab);
    const Range time = rig.timeOf(1);
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(rig.view);
    ASSERT_NE(text, nullptr);
    // The text's own cursor goes along with the focused time, at its first character.
    EXPECT_EQ(text->textInterface()->cursorPosition(), time.location);
    QAccessibleInterface* link = text->focusChild();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("00:00:15"));
    EXPECT_EQ(link->text(QAccessible::Description), QStringLiteral("Play from here"));
    EXPECT_TRUE(link->state().focused);
    EXPECT_EQ(link->parent(), text);
    // Looking up the child's index and asking for that child must lead back to the same interface,
    // or a screen reader would lose its place.
    EXPECT_EQ(text->child(text->indexOfChild(link)), link);
    const QRect drawn = rig.view->rangeRect(time.location, time.length);
    // Accessible rectangles are in screen coordinates, while the view gives its own in those of
    // the viewport.
    EXPECT_EQ(link->rect(), QRect(rig.view->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
    QAccessibleHyperlinkInterface* hyperlink = link->hyperlinkInterface();
    ASSERT_NE(hyperlink, nullptr);
    EXPECT_EQ(hyperlink->anchorTarget(), QStringLiteral("parleyminder-time:15.0"));
    // The end is the place after the last character, and the accessible interface counts in int,
    // hence the conversions.
    EXPECT_EQ(std::pair(hyperlink->startIndex(), hyperlink->endIndex()),
              std::pair(int(time.location), int(time.location + 8)));
    QAccessibleActionInterface* actions = link->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Pressing the link plays just as Enter does on the focused time, once and from 15 seconds.
    EXPECT_EQ(rig.played, QList<double>{15});

    // Counted while the focused time is still among the children, to compare after the caret has
    // moved off it.
    const int children = text->childCount();
    rig.press(Qt::Key_Down);
    EXPECT_EQ(text->childCount(), children - 1) << "the time is no longer a child once it lets the focus go";
    QAccessibleInterface* focused = text->focusChild();
    // There may be no focused child at all, but it must not be a time.
    EXPECT_TRUE(!focused || focused->role() != QAccessible::Link);
}

TEST(TranscriptViewAccess, AScreenReaderIsToldOfEachFocusedTimeTheCaretAndTheSelection)
{
    KeyboardRig rig;
    rig.press(Qt::Key_Tab);
    // Created after the first Tab, so the focus coming to the view itself is not among the notices
    // counted.
    ToldNotices told;
    rig.press(Qt::Key_Tab);
    rig.press(Qt::Key_Tab);
    QList<ToldNotices::Notice> focus = told.of(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 2);
    EXPECT_EQ(focus[0].role, QAccessible::Link);
    EXPECT_EQ(focus[0].name, QStringLiteral("00:00:00"));
    EXPECT_EQ(focus[1].name, QStringLiteral("00:00:15"));

    const qsizetype line = rig.timeOf(1).location;
    const qsizetype next = rig.timeOf(2).location;
    // Clears the two times' notices so that the checks below see only what Shift+Down causes.
    told.notices.clear();
    rig.press(Qt::Key_Down, Qt::ShiftModifier);
    const QList<ToldNotices::Notice> selections = told.of(QAccessible::TextSelectionChanged);
    ASSERT_FALSE(selections.isEmpty());
    EXPECT_EQ(std::pair(selections.last().start, selections.last().end), std::pair(int(line), int(next)));
    const QList<ToldNotices::Notice> carets = told.of(QAccessible::TextCaretMoved);
    ASSERT_FALSE(carets.isEmpty());
    EXPECT_EQ(carets.last().caret, int(next));
    focus = told.of(QAccessible::Focus);
    // Selecting lets the time go, and without this notice a screen reader would still take the
    // link as focused.
    ASSERT_EQ(focus.size(), 1) << "the focus goes back to the text";
    EXPECT_EQ(focus[0].role, QAccessible::EditableText);

    told.notices.clear();
    rig.press(Qt::Key_A, Qt::ControlModifier);
    const QList<ToldNotices::Notice> all = told.of(QAccessible::TextSelectionChanged);
    ASSERT_FALSE(all.isEmpty());
    // Everything selected is told as 0 to the length of the text, whatever was selected before.
    EXPECT_EQ(std::pair(all.last().start, all.last().end), std::pair(0, int(rig.view->length())));
}

} // namespace
