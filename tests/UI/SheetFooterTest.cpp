/*
 * Checks a sheet's footer by what it shows on screen: which buttons it has and where they sit,
 * which of them Return presses, how wide the leading widget grows and how status lines replace one
 * another. Each test fills a FooterSheet's footer and then shows the sheet, because positions and
 * widths mean something only after the layout has run. Status lines come after the show, as they
 * would in a sheet in use, so their positions are waited for.
 */
#include "UI/SheetFooter.h"

#include "Support/SpinUntil.h"
#include "UI/SheetHeader.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

using namespace pm;
using test::spinUntil;

namespace {

// A sheet of the footer alone, shown at the width of the sheets that use it.
struct FooterSheet {
    QDialog sheet;
    // Owned by the sheet, which its layout makes the parent. It stands after the sheet because the
    // constructor hands it the finished dialog.
    SheetFooter* footer;

    explicit FooterSheet(SheetFooter::StatusPlace place) : footer(new SheetFooter(sheet, place, 8))
    {
        auto* layout = new QVBoxLayout(&sheet);
        // With no margins the footer gets the sheet's full width, so positions measured in the
        // footer hold for the sheet too.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(footer);
    }

    // Call it once the footer is filled, since the height is taken from the size hint at this
    // moment. It returns void because ASSERT_TRUE needs that; a failure there ends this function
    // and not the test that called it.
    void show()
    {
        sheet.resize(560, sheet.sizeHint().height());
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    }
};

// The widget itself when it is that label, else its label showing the text.
QLabel* labelShowing(QWidget* widget, const QString& text)
{
    // findChildren leaves out the widget it is called on, so a status line that is itself a label
    // has to be tried first.
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->text() == text)
        return label;
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

} // namespace

TEST(SheetFooter, EachSetOfButtonsEndsTheRowWithItsDefaultAndCloseOrCancelRejectsTheSheet)
{
    using Buttons = SheetFooter::Buttons;
    const struct {
        Buttons buttons;
        QStringList titles;  // left to right
        QString defaultTitle;
        // Whether Cancel has autoDefault, which lets a focused button answer Return in place of
        // the default one. Beside Save it is off, so Return still saves while Cancel holds the
        // focus.
        bool cancelTakesReturn;
    } cases[] = {
        {Buttons::close, {"Close"}, "Close", false},
        {Buttons::cancel, {"Cancel"}, "Cancel", true},  // Return's while it holds the focus
        {Buttons::cancelAndAction, {"Cancel", "Save"}, "Save", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles.join(' ').toStdString());
        FooterSheet made(SheetFooter::StatusPlace::none);
        // The action's title is passed in every case; for close and cancel the expected titles
        // show that it makes no button.
        made.footer->endWith(c.buttons, "Save");
        made.show();
        QList<QPushButton*> buttons = made.footer->findChildren<QPushButton*>();
        // findChildren follows the order of creation, so the buttons are sorted by x to compare
        // them as they are read on screen.
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        QStringList titles;
        QString defaultTitle;
        for (const QPushButton* button : buttons) {
            titles.append(button->text());
            if (button->isDefault())
                defaultTitle = button->text();
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(defaultTitle, c.defaultTitle);
        ASSERT_FALSE(buttons.isEmpty());
        // QRect::right() is the last pixel inside the rectangle, one less than x plus width, hence
        // the 1 taken off. In a footer 560 wide with a margin of 20, the last button would end at
        // pixel 539.
        EXPECT_EQ(buttons.last()->geometry().right(), made.footer->width() - SheetHeader::kMargin - 1)
            << "the buttons end the row at the margin";
        if (QPushButton* cancel = made.footer->cancelButton()) {
            EXPECT_EQ(cancel->autoDefault(), c.cancelTakesReturn);
        }

        // The action is clicked first, while the sheet is still open, and must leave the spy
        // empty; only then does Close or Cancel reject the sheet and hide it. The other way round,
        // the action's click would prove nothing.
        QSignalSpy rejected(&made.sheet, &QDialog::rejected);
        if (QPushButton* action = made.footer->actionButton())
            action->click();
        EXPECT_TRUE(rejected.isEmpty()) << "the action is the sheet's own";
        (made.footer->closeButton() ? made.footer->closeButton() : made.footer->cancelButton())->click();
        EXPECT_FALSE(rejected.isEmpty());
        EXPECT_FALSE(made.sheet.isVisible());
    }
}

TEST(SheetFooter, TheLeadTakesTheRoomTheButtonsLeaveUpToItsWidestAndTheLinesAboveComeFirst)
{
    FooterSheet made(SheetFooter::StatusPlace::belowTheRow);
    auto* above = new QLabel("Lines kept: 3 of 4", made.footer);
    made.footer->addAbove(above);
    auto* name = new QLineEdit(made.footer);
    // A cap that may be below the free room, so the test covers both a field that stops at its
    // widest and one that the buttons hold back.
    name->setMaximumWidth(300);
    made.footer->lead(name);
    made.footer->endWith(SheetFooter::Buttons::cancelAndAction, "Save Copy");
    made.show();

    QPushButton* cancel = made.footer->cancelButton();
    EXPECT_EQ(name->x(), SheetHeader::kMargin);
    EXPECT_LT(name->geometry().right(), cancel->x());
    // The 8 is the spacing FooterSheet passes to the footer, kept free between the lead and
    // Cancel. With a margin of 20 and Cancel at 400 the room is 372 and the field stops at 300;
    // with Cancel at 300 the room is 272 and the field takes just that.
    const int room = cancel->x() - 8 - SheetHeader::kMargin;
    EXPECT_EQ(name->width(), std::min(300, room));
    EXPECT_LT(above->geometry().bottom(), cancel->y());
    EXPECT_EQ(name->nextInFocusChain(), cancel) << "Tab goes from the lead to the buttons";
    EXPECT_EQ(cancel->nextInFocusChain(), made.footer->actionButton());
}

TEST(SheetFooter, AStatusLineTakesThePlaceOfTheOneShownAndOnlyAFailuresTextCanBeSelected)
{
    using Kind = SheetFooter::Status::Kind;
    using Place = SheetFooter::StatusPlace;
    const QString sentence = "The copy couldn't be saved: the folder is read-only, so nothing was written there.";
    const struct {
        Place place;
        Kind kind;
        bool selectable;
    } cases[] = {
        {Place::belowTheRow, Kind::failure, true},
        {Place::belowTheRow, Kind::warning, false},
        {Place::belowTheRow, Kind::note, false},
        {Place::leadingTheRow, Kind::failure, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        FooterSheet made(c.place);
        made.footer->endWith(SheetFooter::Buttons::cancelAndAction, "Save");
        made.show();
        // Each case starts with a note already shown, so that the line under test has one to
        // replace.
        made.footer->showStatus(SheetFooter::Status{Kind::note, "Saved as “Call.txt” next to the recording."});
        // A QPointer turns null when its widget is destroyed. Finding it null right after the next
        // showStatus proves that the old line was deleted during the call, not hidden or left for
        // the event loop.
        const QPointer<QWidget> before = made.footer->statusLine();
        ASSERT_TRUE(before);
        made.footer->showStatus(SheetFooter::Status{c.kind, sentence});
        EXPECT_TRUE(before.isNull());

        QWidget* line = made.footer->statusLine();
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->isVisible()) << "shown at once, in a sheet that is shown";
        QLabel* text = labelShowing(line, sentence);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->wordWrap());
        EXPECT_EQ(bool(text->textInteractionFlags() & Qt::TextSelectableByMouse), c.selectable);
        // The cap follows the label's font: with a line spacing of 16 pixels it is 48.
        EXPECT_EQ(text->maximumHeight(), 3 * text->fontMetrics().lineSpacing()) << "three lines at the most";
        const QPushButton* cancel = made.footer->cancelButton();
        // Qt lays widgets out through posted events, so the new line may reach its place only
        // after showStatus has returned. Checking the geometry at once could read the position it
        // had before.
        if (c.place == Place::belowTheRow)
            EXPECT_TRUE(spinUntil([&] { return line->y() > cancel->geometry().bottom(); }));
        else
            EXPECT_TRUE(spinUntil([&] { return line->width() > 0 && line->geometry().right() < cancel->x(); }));

        // An empty status takes the line away. The search through the whole footer also catches a
        // label that was left behind although statusLine() no longer returns it.
        made.footer->showStatus(std::nullopt);
        EXPECT_EQ(made.footer->statusLine(), nullptr);
        EXPECT_EQ(labelShowing(made.footer, sentence), nullptr);
    }
}
