// The program's keyboard rules in every window: Space and Return press the focused button and
// leave Play/Pause to the controls that don't take Space, the application's commands work in
// every window, every menu item has its own Alt letter, the focus comes back after a dialog,
// windows close from the keyboard and are told to a screen reader as windows; then the
// Activity window and the Mini Recorder walked from the keyboard in both palettes.

#include "ShellRig.h"
#include "PanelRig.h"
#include "Activity/ActivityLog.h"
#include "Support/FocusWalk.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/ActivityWindow.h"
#include "UI/ActivityWindowController.h"
#include "UI/CloseKeys.h"
#include "UI/FloatingPanel.h"
#include "UI/KeyboardAccess.h"
#include "UI/MenuMnemonics.h"
#include "UI/RecorderPanelController.h"
#include "AppSettingsTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace pm::test {
namespace {

// The recording that the menus' commands act on; Space on the list has to reach its playback.
FocusedRecording::State playable()
{
    FocusedRecording::State state;
    state.recording.url = QStringLiteral("/recordings/Standup.m4a");
    state.canChangeFiles = true;
    return state;
}

// A main window with the application's menus over a focused recording, a list, a field, a
// check box and two buttons that note their presses.
struct CommandWindow {
    // The widgets already exist here, made by their member initializers without a parent. The
    // layout puts them under the content widget and the window takes that over, so none is deleted
    // by hand.
    CommandWindow()
    {
        // Other tests here install it as well, so when several run in one process it has to bear
        // being called again.
        KeyboardAccess::install();
        rig.focused.setState(playable());
        rig.commands->installMenus(*window.menuBar());
        auto* content = new QWidget(&window);
        auto* column = new QVBoxLayout(content);
        list->addItems({QStringLiteral("Standup"), QStringLiteral("Call")});
        list->setAccessibleName(QStringLiteral("Recordings"));
        for (QWidget* widget : std::initializer_list<QWidget*>{list, field, check, button, tool})
            column->addWidget(widget);
        // Presses go to the same list as the rig's commands. A case that expects just "button"
        // therefore also proves that Space did not start playback as well.
        QObject::connect(button, &QPushButton::clicked, [this] { rig.calls.append("button"); });
        QObject::connect(tool, &QToolButton::clicked, [this] { rig.calls.append("tool"); });
        window.setCentralWidget(content);
        window.setWindowTitle(QStringLiteral("Parleyminder"));
    }

    // Declared before the window and so destroyed after it: the menus and the lambdas of the
    // window's widgets use the rig to the end.
    ShellRig rig;
    QMainWindow window;
    QListWidget* list = new QListWidget;
    QLineEdit* field = new QLineEdit;
    QCheckBox* check = new QCheckBox(QStringLiteral("Loud"));
    QPushButton* button = new QPushButton(QStringLiteral("Name Speakers…"));
    QToolButton* tool = new QToolButton;
};

TEST(KeyboardAccess, SpaceAndReturnPressTheFocusedButtonAndSpacePlaysOnlyWhereNoControlTakesIt)
{
    CommandWindow shown;
    shown.tool->setText(QStringLiteral("Rename"));
    ASSERT_TRUE(showActive(shown.window));
    const struct {
        const char* name;
        QWidget* focus;
        Qt::Key key;
        QStringList calls;
    } cases[] = {
        {"Space on a push button", shown.button, Qt::Key_Space, {"button"}},
        {"Return on a push button outside a dialog", shown.button, Qt::Key_Return, {"button"}},
        {"Space on a tool button", shown.tool, Qt::Key_Space, {"tool"}},
        {"Enter on a tool button", shown.tool, Qt::Key_Enter, {"tool"}},
        {"Space on a check box", shown.check, Qt::Key_Space, {}},
        {"Space in a text field", shown.field, Qt::Key_Space, {}},
        {"Space on the list plays", shown.list, Qt::Key_Space, {"togglePlayback"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.rig.calls.clear();
        // Remembered instead of assumed, so the check below asks for a change and does not depend
        // on the cases before it.
        const bool checked = shown.check->isChecked();
        // Goes there by Tab instead of setting the focus, so a control that Tab cannot reach fails
        // here.
        ASSERT_TRUE(FocusWalk::tabTo(*c.focus));
        FocusWalk::press(c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.rig.calls, c.calls);
        if (c.focus == shown.check) {
            // The empty list of calls alone would also fit a key that did nothing; the flipped
            // check shows that the box took Space.
            EXPECT_NE(shown.check->isChecked(), checked);
        }
        if (c.focus == shown.field) {
            // One case types into this field, so a single space is its whole text.
            EXPECT_EQ(shown.field->text(), " ");
        }
    }
}

TEST(KeyboardAccess, ReturnPressesTheFocusedButtonOfADialogAndTheDefaultOneElsewhere)
{
    KeyboardAccess::install();
    QWidget owner;
    ASSERT_TRUE(showActive(owner));
    QDialog dialog(&owner);
    auto* field = new QLineEdit(&dialog);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* rename = buttons->addButton(QStringLiteral("Rename"), QDialogButtonBox::AcceptRole);
    // Push buttons in a dialog are auto-default in Qt and become the default while focused, so
    // Return would press Cancel even without the program's own rule. With that off, Rename stays
    // the default, and a Cancel pressed by Return comes from the rule.
    cancel->setAutoDefault(false);
    rename->setDefault(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(field);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Return on Cancel must reject the dialog; in the text field, which is no button, it must
    // press the default Rename and accept. The casts give both pairs one type, as the list needs.
    for (const auto& [focus, result] : {std::pair{static_cast<QWidget*>(cancel), QDialog::Rejected},
                                        std::pair{static_cast<QWidget*>(field), QDialog::Accepted}}) {
        dialog.open();
        ASSERT_TRUE(spinUntil([&] { return dialog.isActiveWindow(); }))
            << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
        ASSERT_TRUE(FocusWalk::tabTo(*focus));
        FocusWalk::press(Qt::Key_Return);
        // The result is read after the dialog has closed, as only then has a button set it.
        EXPECT_TRUE(spinUntil([&] { return !dialog.isVisible(); }));
        EXPECT_EQ(dialog.result(), result) << focus->metaObject()->className();
    }
}

TEST(KeyboardAccess, TheApplicationsCommandsWorkInEveryWindowAndAWindowClosesFromTheKeyboard)
{
    CommandWindow shown;
    ASSERT_TRUE(showActive(shown.window));
    for (const CloseKeys::Keys keys : {CloseKeys::Keys::closeShortcut, CloseKeys::Keys::closeShortcutAndEscape}) {
        // A window without a parent and without menus: the shortcut pressed in it belongs to the
        // menu bar of the other window and must work all the same.
        QWidget settings(nullptr, Qt::Window);
        settings.setWindowTitle(QStringLiteral("General"));
        CloseKeys::add(settings, keys);
        auto* field = new QLineEdit(&settings);
        (new QVBoxLayout(&settings))->addWidget(field);
        ASSERT_TRUE(showActive(settings));
        shown.rig.calls.clear();
        FocusWalk::press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(shown.rig.calls, QStringList{"showActivity "});
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&settings);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Window);
        EXPECT_EQ(iface->text(QAccessible::Name), "General");
        FocusWalk::press(Qt::Key_Escape);
        // Escape closes the window in the second round only; in the first, with the close shortcut
        // alone, it must stay open.
        EXPECT_EQ(settings.isVisible(), keys == CloseKeys::Keys::closeShortcut);
        // Escape has hidden the window in the second round, so it is shown again to give Ctrl+W
        // something to close in both.
        ASSERT_TRUE(showActive(settings));
        FocusWalk::press(Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(settings.isVisible());
    }
}

TEST(KeyboardAccess, EveryMenuItemHasItsOwnAltLetter)
{
    // The letters go out in menu order. With T taken by "Transcribe", "Transcribe With" gets the W
    // of its second word. With R held by "&Rename…", "Reveal" moves on to e, and "Record", finding
    // R and e taken, to c. Case makes no difference, so "A" after "a" gets none and its title
    // stays as it is.
    const struct {
        const char* name;
        QStringList titles;
        QStringList lettered;
    } cases[] = {
        {"first letters of words first", {"Transcribe", "Transcribe With", "Cancel Transcription"},
         {"&Transcribe", "Transcribe &With", "&Cancel Transcription"}},
        {"a written letter stays and is not taken again", {"&Rename…", "Reveal", "Record"},
         {"&Rename…", "R&eveal", "Re&cord"}},
        {"a written ampersand is no letter", {"Q&&A", "Quit"}, {"&Q&&A", "Q&uit"}},
        {"no free letter leaves the title", {"a", "A"}, {"&a", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMenu menu;
        for (const QString& title : c.titles)
            menu.addAction(title);
        // A separator has no title to letter; it is passed along to show that it neither takes a
        // letter nor disturbs the others.
        menu.addSeparator();
        MenuMnemonics::assign(menu.actions());
        QStringList lettered;
        for (const QAction* action : menu.actions()) {
            if (!action->isSeparator())
                lettered.append(action->text());
        }
        EXPECT_EQ(lettered, c.lettered);
    }
}

// Every menu of the application's bar opened with its Alt letter: each item lettered, none twice.
TEST(KeyboardAccess, EveryMenuOfTheBarOpensWithItsLetterAndLettersItsItems)
{
    CommandWindow shown;
    ASSERT_TRUE(showActive(shown.window));
    QSet<QChar> barLetters;
    for (QAction* item : shown.window.menuBar()->actions()) {
        SCOPED_TRACE(item->text().toStdString());
        const QChar letter = MenuMnemonics::letterOf(item->text());
        ASSERT_FALSE(letter.isNull());
        // Two menus with one letter would make Alt with that letter ambiguous, so the bar's
        // letters must differ among themselves, just as those within each menu must.
        EXPECT_FALSE(barLetters.contains(letter));
        barLetters.insert(letter);
        // Qt's codes for letter keys are those of the capitals, so the letter is raised to upper
        // case before it is turned into a key.
        FocusWalk::press(Qt::Key(QKeySequence(QString(letter.toUpper()))[0].key()), Qt::AltModifier);
        ASSERT_TRUE(spinUntil([&] { return item->menu()->isVisible(); }));
        QSet<QChar> letters;
        for (const QAction* action : item->menu()->actions()) {
            // A hidden item cannot be chosen, so it needs no letter.
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QChar own = MenuMnemonics::letterOf(action->text());
            EXPECT_FALSE(own.isNull()) << action->text().toStdString();
            EXPECT_FALSE(letters.contains(own)) << action->text().toStdString();
            letters.insert(own);
        }
        // The first Escape closes the menu, which can leave the bar itself holding the keyboard;
        // the second lets go of the bar, so that the next Alt letter starts afresh.
        FocusWalk::press(Qt::Key_Escape);
        FocusWalk::press(Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return !item->menu()->isVisible(); }));
    }
}

TEST(KeyboardAccess, TheFocusComesBackToTheButtonThatOpenedADialog)
{
    KeyboardAccess::install();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Parleyminder"));
    // Stands before the opener, so a focus that merely fell back to the window's first control
    // would be told from one that came back to where it was.
    auto* before = new QPushButton(QStringLiteral("Edit"), &window);
    auto* opener = new QPushButton(QStringLiteral("Rename…"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(opener);
    // The dialog deletes itself when closed. A QPointer turns null then, so the waits below can
    // ask about it without touching a deleted object.
    QPointer<QDialog> dialog;
    QObject::connect(opener, &QPushButton::clicked, &window, [&] {
        dialog = new QDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        (new QVBoxLayout(dialog))->addWidget(new QLineEdit(dialog));
        dialog->setWindowModality(Qt::WindowModal);
        // Returns at once, unlike exec(), so the test can go on pressing keys while the dialog is
        // open.
        dialog->open();
    });
    ASSERT_TRUE(showActive(window));
    for (const Qt::Key opening : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(FocusWalk::tabTo(*opener));
        FocusWalk::press(opening);
        ASSERT_TRUE(spinUntil([&] { return dialog && dialog->isActiveWindow(); }));
        FocusWalk::press(Qt::Key_Escape);
        EXPECT_TRUE(spinUntil([&] { return !dialog || !dialog->isVisible(); }));
        // Waited for, since the focus may come back some turns of the event loop after the dialog
        // has gone. The opener must have it again after Space and after Return alike.
        EXPECT_TRUE(spinUntil([&] { return QApplication::focusWidget() == opener; }));
        EXPECT_TRUE(window.isActiveWindow());
    }
}

// The Activity window and the Mini Recorder walked with Tab in both palettes: every control
// reached once, named and shown focused; the window told as a window with its title.
TEST(KeyboardAccess, TheActivityWindowAndTheMiniRecorderAreWalkedFromTheKeyboard)
{
    KeyboardAccess::install();
    ActivityLog activityLog(nullptr, 500, 500, false);
    // An entry, so that the list is shown and walked, not the empty log's notice.
    activityLog.record({QUuid::createUuid(), QDateTime::currentDateTimeUtc(), ActivityEntry::Level::info,
                        ActivityEntry::Category::app, QStringLiteral("started, waiting for calls"), {}});
    // One new set of defaults serves both controllers. It is declared before them because they are
    // given references to it.
    std::shared_ptr<UserDefaults> defaults = freshSuite();
    ActivityWindowController activity{activityLog, *defaults, {}};
    PanelRig panel;
    RecorderPanelController recorder(panel.model(), panel.states().panel, panel.allOperations(), panel.services, *defaults);
    activity.show(std::nullopt);
    recorder.show();
    const struct {
        const char* name;
        QWidget* window;
        // An empty order skips the order check: the Mini Recorder is walked for faults and looks,
        // without a fixed sequence.
        QStringList order;
        Qt::Key close;
        Qt::KeyboardModifiers modifiers;
        // Each window shows its closing in its own way: the Activity window by being hidden, the
        // Mini Recorder by the command to hide its panel, which the rig notes.
        std::function<bool()> closed;
    } cases[] = {
        {"Activity", activity.window(), {"Log", "Search the activity log", "Levels Shown"}, Qt::Key_W,
         Qt::ControlModifier, [&] { return !activity.window()->isVisible(); }},
        {"Mini Recorder", recorder.panel(), {}, Qt::Key_Escape, Qt::NoModifier,
         [&] { return panel.calls.contains("hidePanel"); }},
    };
    for (const Look look : {Look::light, Look::dark}) {
        // Lives for one round of the loop, so both windows are walked under the same palette
        // before the next look is set up.
        const LookPalette palette(look);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(look));
            // The Activity window was closed at the end of its last case, so it has to be shown
            // again for the second look.
            c.window->show();
            ASSERT_TRUE(showActive(*c.window));
            saveScreenshot(*c.window, QStringLiteral("keyboard-%1-%2").arg(c.name, nameOf(look)));
            const FocusWalk walk(*c.window);
            EXPECT_EQ(walk.faults(), QStringList()) << walk.names().join(" | ").toStdString();
            // Kept apart from the faults above, so a failure tells whether a control could not be
            // walked properly or did not look right.
            EXPECT_EQ(walk.lookFaults(), QStringList());
            if (!c.order.isEmpty()) {
                EXPECT_EQ(walk.orderFaults(c.order), QStringList());
            }
            FocusWalk::press(c.close, c.modifiers);
            EXPECT_TRUE(spinUntil(c.closed));
        }
    }
    // The page buttons move with the arrows, as a tab bar's tabs.
    ASSERT_TRUE(showActive(*activity.window()));
    QPushButton* log = activity.window()->tabButton(ActivityWindowNavigation::Tab::log);
    // Tab goes to the Log button and Right then moves to Processes. That is why the expected order
    // above names Log alone and goes straight on to the search field.
    ASSERT_TRUE(FocusWalk::tabTo(*log));
    FocusWalk::press(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), activity.window()->tabButton(ActivityWindowNavigation::Tab::processes));
}

} // namespace
} // namespace pm::test
