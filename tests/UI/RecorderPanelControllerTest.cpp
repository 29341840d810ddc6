/*
 * Checks where the recorder panel appears, how it is sized, and how it stays in step with the
 * model's idea of whether it is visible. The controller makes the panel on the first show(), takes
 * its place from the stored frame or from PanelPlacement, and its height from the view's wanted
 * size. Moves are written back to the defaults. Hiding goes through the model, which calls the
 * application's panel hooks; the last test alone ties those hooks to the controller, so the others
 * call show() on it themselves.
 */
#include "UI/RecorderPanelController.h"

#include "Core/SettingsKeys.h"
#include "PanelRig.h"
#include "Support/QtPrinters.h"
#include "UI/FloatingPanel.h"
#include "UI/PanelPlacement.h"
#include "UI/RecorderPanelState.h"
#include "UI/RecorderPanelView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using State = AppModel::RecorderState;

namespace {

// A controller over a rig and a fresh set of defaults. The controller is declared last and so
// destroyed first, while the rig and the defaults that it was given are still there.
struct Controlled {
    PanelRig rig;
    std::shared_ptr<UserDefaults> defaults = freshSuite();
    std::unique_ptr<RecorderPanelController> controller;

    Controlled()
    {
        RecorderOperations operations = rig.allOperations();
        // Takes the place of the rig's own operation, so that hiding really changes the model. It
        // holds this object's address, so a Controlled has to stay where it was made.
        operations.hidePanel = [this] { rig.model().hidePanel(); };
        controller = std::make_unique<RecorderPanelController>(rig.model(), rig.states().panel, operations, rig.services, *defaults);
    }
    // Good only after the first show(); until then the controller's panel is null.
    FloatingPanel& panel() const { return *controller->panel(); }
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

} // namespace

TEST(RecorderPanelController, TheFirstShowPutsThePanelTopRightWithoutTakingTheFocus)
{
    QWidget other;
    auto* field = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    field->setFocus();
    // Whatever has the focus now is what must have it after the show, so the test doesn't rest on
    // the field having got it.
    QWidget* focused = QApplication::focusWidget();

    Controlled shown;
    shown.controller->show();
    const QRect frame = shown.panel().geometry();
    EXPECT_EQ(frame.width(), RecorderPanelView::kWidth);
    // The right edge is 16 inside the available area: an area from 0 to 1920 puts it at 1904. It
    // is worked out as x plus width because QRect::right() is one less than that.
    EXPECT_EQ(frame.x() + frame.width(), shown.available().x() + shown.available().width() - 16);
    EXPECT_EQ(frame.y(), shown.available().y() + 12);
    EXPECT_TRUE(shown.panel().testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(shown.panel().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(shown.panel().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(QApplication::focusWidget(), focused);
    // The height is the one the contents ask for, not a fixed one.
    EXPECT_EQ(shown.panel().height(), shown.controller->view()->wantedSize().height());
}

// Of the stored frame only the position survives a reopening. The stored height, 999, is one the
// contents don't want, so using it would be noticed.
TEST(RecorderPanelController, ARememberedFrameReopensAtItsTopLeftWithTheContentsHeight)
{
    // A temporary used for the geometry alone; it never shows a panel.
    const QRect area = Controlled().available();
    const QPoint remembered = area.topLeft() + QPoint(40, 50);
    Controlled shown;
    // Stored before show(), which is when the frame is read.
    shown.defaults->setString(SettingsKeys::recorderPanelFrame,
                              PanelPlacement::frameText(QRect(remembered, QSize(320, 999))));
    shown.controller->show();
    EXPECT_EQ(shown.panel().pos(), remembered);
    EXPECT_EQ(shown.panel().height(), shown.controller->view()->wantedSize().height());
    EXPECT_NE(shown.panel().height(), 999);
}

TEST(RecorderPanelController, AFrameOffEveryScreenGetsTheFirstPlacement)
{
    Controlled shown;
    const QRect area = shown.available();
    // Starts 5000 to the right of the primary screen's edge, so the frame can't be reached there,
    // and the panel goes where it would with no frame stored.
    shown.defaults->setString(SettingsKeys::recorderPanelFrame,
                              PanelPlacement::frameText(QRect(area.right() + 5000, area.top() + 10, 320, 200)));
    shown.controller->show();
    EXPECT_EQ(shown.panel().pos(), PanelPlacement::firstTopLeft(area, 320));
}

TEST(RecorderPanelController, TheFrameIsRememberedAsThePanelMoves)
{
    Controlled shown;
    shown.controller->show();
    // The frame is looked up straight after the move, with no turn of the event loop, so it has to
    // be stored as part of the move.
    shown.panel().move(shown.available().topLeft() + QPoint(30, 30));
    const auto stored = shown.defaults->string(SettingsKeys::recorderPanelFrame);
    ASSERT_TRUE(stored);
    EXPECT_EQ(PanelPlacement::frame(*stored), shown.panel().geometry());
}

// The first half adds rows and expects the top left corner to stay while the height grows. The
// second half changes a text without changing the size and expects no move at all.
TEST(RecorderPanelController, NewRowsGrowThePanelDownwardAndAnUnchangedSizeMovesNothing)
{
    Controlled shown;
    shown.controller->show();
    const QPoint topLeft = shown.available().topLeft() + QPoint(20, 20);
    shown.panel().move(topLeft);
    const int before = shown.panel().height();
    shown.rig.states().recorder.setState(State::failed(QStringLiteral("Nothing could be recorded.")));
    shown.rig.states().recorder.setWarnings({AppWarning::make(QStringLiteral("A first warning.")),
                                   AppWarning::make(QStringLiteral("A second warning."))});
    // The new rows reach the panel's size in this turn of the loop, not when the state is set.
    QCoreApplication::processEvents();
    EXPECT_GT(shown.panel().height(), before);
    EXPECT_EQ(shown.panel().pos(), topLeft);
    EXPECT_EQ(shown.panel().height(), shown.controller->view()->wantedSize().height());

    const QRect frame = shown.panel().geometry();
    int moves = 0;
    // Connected after the growth above, so only what the next change causes is counted.
    QObject::connect(&shown.panel(), &FloatingPanel::frameChanged, &shown.panel(), [&moves] { ++moves; });
    // Only the last character differs. The view has a new value to show but wants the same size.
    shown.rig.states().recorder.setState(State::failed(QStringLiteral("Nothing could be recorded!")));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.panel().geometry(), frame);
    EXPECT_EQ(moves, 0);
}

TEST(RecorderPanelController, EscapeClosesTheEditorOrTheQuestionFirstThenHidesThePanel)
{
    for (const bool editing : {true, false}) {
        Controlled shown;
        shown.rig.states().recorder.setState(State::saved(QStringLiteral("/recordings/a.m4a")));
        // Hiding first makes the toggle that follows show the panel, whatever the model began
        // with. It also gives the first of the two orderOutPanel calls counted below.
        shown.rig.model().hidePanel();
        shown.rig.model().togglePanel();
        shown.controller->show();
        if (editing)
            shown.controller->panelState().editTitle(QStringLiteral("a"));
        else
            shown.controller->panelState().confirmDiscard();
        // The first Escape is used up by the open editor or question, and the panel stays. With
        // neither left, the second one hides it.
        QTest::keyClick(&shown.panel(), Qt::Key_Escape);
        EXPECT_FALSE(shown.controller->panelState().editedTitle());
        EXPECT_FALSE(shown.controller->panelState().confirmingDiscard());
        EXPECT_TRUE(shown.rig.model().isPanelVisible()) << editing;
        QTest::keyClick(&shown.panel(), Qt::Key_Escape);
        EXPECT_FALSE(shown.rig.model().isPanelVisible()) << editing;
        EXPECT_EQ(shown.rig.app.calls.filter("orderOutPanel").size(), 2) << "once by the first hide, once by Escape";
    }
}

// After sendBehind() the model calls the panel hidden while its window is still on the screen,
// without the flag that keeps it on top. One click has to undo that and also press the button it
// landed on.
TEST(RecorderPanelController, SendBehindThenAClickBringsThePanelBackAndReachesTheButton)
{
    Controlled shown;
    shown.rig.states().recorder.setState(State::recording(shown.rig.clock.now()));
    shown.rig.model().togglePanel();
    shown.controller->show();
    shown.controller->sendBehind();
    EXPECT_FALSE(shown.rig.model().isPanelVisible());
    EXPECT_FALSE(shown.panel().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(shown.panel().isFloating());
    EXPECT_TRUE(shown.panel().isVisible()) << "behind the others, not hidden";

    QAbstractButton* stop = button(&shown.panel(), "Stop");
    ASSERT_NE(stop, nullptr);
    click(stop);
    EXPECT_TRUE(shown.rig.model().isPanelVisible());
    EXPECT_TRUE(shown.panel().isFloating());
    EXPECT_TRUE(shown.panel().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(shown.rig.calls.contains("stopRecording"));
}

// sendBehind() must not make a panel just to put it behind: the model's flag changes and the
// pointer stays null.
TEST(RecorderPanelController, SendingBehindBeforeAnyPanelOnlyMarksItHidden)
{
    Controlled shown;
    shown.rig.model().togglePanel();
    shown.controller->sendBehind();
    EXPECT_EQ(shown.controller->panel(), nullptr);
    EXPECT_FALSE(shown.rig.model().isPanelVisible());
}

TEST(RecorderPanelController, TheModelShowsAndOrdersOutThePanelItWasGiven)
{
    Controlled shown;
    // The two hooks that the model calls to show and to order out the panel. They refer to the
    // local object, which owns the model and so is there whenever they are called.
    shown.rig.app.panel = {[&shown] { shown.controller->show(); }, [&shown] { shown.controller->orderOut(); }};
    shown.rig.model().togglePanel();
    ASSERT_NE(shown.controller->panel(), nullptr);
    EXPECT_TRUE(shown.panel().isVisible());
    EXPECT_TRUE(shown.rig.model().isPanelVisible());
    shown.rig.model().hidePanel();
    EXPECT_FALSE(shown.panel().isVisible());
    EXPECT_FALSE(shown.rig.model().isPanelVisible());
    // Each hook was called once, in this order; the controller's own work caused no further calls.
    EXPECT_EQ(shown.rig.app.calls.filter("Panel"), (QStringList{"showPanel", "orderOutPanel"}));
}
