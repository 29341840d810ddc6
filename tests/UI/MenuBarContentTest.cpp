/*
 * Checks the tray menu by flattening it into strings and comparing whole lists or single entries.
 * A test changes the rig's state, calls settle() and reads the menu again through content.menu(),
 * because a change gives a newly built menu. Triggering an action goes the other way, and the test
 * then looks at the recorded calls, the settings file or the quit question. The last test wires an
 * AppDelegate to the commands itself, since the answer to that question decides whether the app
 * quits.
 */
#include "ShellRig.h"

#include "App/AppDelegate.h"
#include "Support/QtPrinters.h"
#include "Platform/UserDefaults.h"
#include "UI/MenuBarContent.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <gtest/gtest.h>

namespace pm {
namespace {

using test::ShellRig;
using RecorderState = AppModel::RecorderState;

// The tray menu over the rig's commands, its microphone choices scripted.
struct TrayRig : ShellRig {
    // The lambda fills the Microphone submenu with two fixed rows, so the expected lists don't
    // depend on the devices of the machine. The base is built first, so model() and commands exist
    // by the time content takes them.
    TrayRig()
        : content(model(), *commands, [](QMenu& menu) {
            menu.addAction(QStringLiteral("Follow the call app"));
            menu.addAction(QStringLiteral("Built-in Microphone"));
        })
    {
    }

    // Each item as "title [shortcut] (disabled)", "-" for a divider, submenus by their titles.
    QStringList items(const QMenu& menu) const
    {
        // Suffixes are added in a fixed order: shortcut, check state, then disabled. A greyed-out
        // start item therefore reads "Start Recording [Ctrl+Shift+R] (disabled)", and expected
        // strings must keep that order.
        QStringList items;
        for (const QAction* item : menu.actions()) {
            // Dividers keep a place in the list, so an index found here is also the index in
            // menu.actions(). TheItemsReachTheirCommands relies on this to trigger the right
            // action.
            if (item->isSeparator()) {
                items.append(QStringLiteral("-"));
                continue;
            }
            QString text = item->text();
            if (!item->shortcut().isEmpty())
                text += " [" + item->shortcut().toString() + "]";
            // The off state has a suffix of its own, which tells an unchecked item from one that
            // can't be checked at all.
            if (item->isCheckable())
                text += item->isChecked() ? " (checked)" : " (unchecked)";
            if (!item->isEnabled())
                text += " (disabled)";
            items.append(text);
        }
        return items;
    }

    // Gives null when no submenu has the title. The pointer belongs to the menu as it stands now,
    // so ask for it again after a change and a settle().
    QMenu* submenu(const QString& title) const
    {
        for (const QAction* item : content.menu().actions()) {
            if (item->menu() && item->text() == title)
                return item->menu();
        }
        return nullptr;
    }

    // Declared in the derived struct, it is destroyed before the model and commands that it was
    // given by reference.
    MenuBarContent content;
};

TEST(MenuBarContent, TheMenuWhileWaiting)
{
    TrayRig rig;
    EXPECT_EQ(rig.items(rig.content.menu()), (QStringList{
                                                 "Waiting for a call (disabled)",
                                                 "Start Recording [Ctrl+Shift+R]",
                                                 "Show Mini Recorder [Ctrl+Shift+P]",
                                                 "Open Parleyminder Window [Ctrl+0]",
                                                 "Transcribe Audio File… [Ctrl+O]",
                                                 "-",
                                                 "Microphone",
                                                 "System Audio",
                                                 "Record Calls Automatically (unchecked)",
                                                 "-",
                                                 "Add Credit…",
                                                 "-",
                                                 "Open Recordings Folder [Ctrl+Shift+O]",
                                                 "Activity [Ctrl+Shift+L]",
                                                 "Settings… [Ctrl+,]",
                                                 "-",
                                                 "Quit Parleyminder [Ctrl+Q]",
                                             }));
    // An assertion that ends the test, because the next line dereferences the pointer.
    ASSERT_NE(rig.submenu("Microphone"), nullptr);
    EXPECT_EQ(rig.items(*rig.submenu("Microphone")), (QStringList{"Follow the call app", "Built-in Microphone"}));
}

TEST(MenuBarContent, TheRecorderItemsFollowTheStateAndTheSourcesStayEnabled)
{
    // Kept in UTC, as the state gets it. The expected text converts it to local time and formats
    // it with the default locale, so the case holds in whatever time zone the test runs.
    const QDateTime since = QDateTime::currentDateTimeUtc();
    // Only a running recording turns the item into Stop. Starting and saving keep the Start title
    // but disable it, while saved and failed show the same as waiting.
    const struct {
        RecorderState state;
        QString status;
        QString startStop;
    } cases[] = {
        {RecorderState::recording(since),
         "Recording since " + QLocale().toString(since.toLocalTime().time(), QLocale::ShortFormat),
         "Stop Recording [Ctrl+Shift+R]"},
        {RecorderState::starting(), "Starting…", "Start Recording [Ctrl+Shift+R] (disabled)"},
        {RecorderState::saving(), "Saving the recording…", "Start Recording [Ctrl+Shift+R] (disabled)"},
        {RecorderState::saved("/r/a.m4a"), "Waiting for a call", "Start Recording [Ctrl+Shift+R]"},
        {RecorderState::failed("no"), "Waiting for a call", "Start Recording [Ctrl+Shift+R]"},
    };
    // One rig passes through all the states in turn, so something left over from the state before
    // would show up too.
    TrayRig rig;
    for (const auto& test : cases) {
        rig.states().recorder.setState(test.state);
        rig.settle();
        const QStringList items = rig.items(rig.content.menu());
        // value() gives an empty string for an index that is out of range, so a menu that is too
        // short fails the comparison instead of crashing.
        EXPECT_EQ(items.value(0), test.status + " (disabled)");
        EXPECT_EQ(items.value(1), test.startStop);
        for (const char* title : {"Microphone", "System Audio", "Record Calls Automatically (unchecked)"})
            EXPECT_TRUE(items.contains(QString::fromUtf8(title))) << title << " in state " << int(test.state.kind);
        for (const char* submenu : {"Microphone", "System Audio"}) {
            for (const QAction* choice : rig.submenu(submenu)->actions())
                EXPECT_TRUE(choice->isEnabled()) << submenu;
        }
    }
}

TEST(MenuBarContent, ChoosingTheSystemAudioSourceStoresItAtOnceAndMovesTheCheck)
{
    TrayRig rig;
    EXPECT_EQ(rig.items(*rig.submenu("System Audio")),
              (QStringList{"Everything the computer plays (checked)", "Only the app in the call (unchecked)"}));
    // Row 1 is "Only the app in the call", the one that is unchecked to begin with.
    rig.submenu("System Audio")->actions().at(1)->trigger();
    // The file is read directly below, so pending writes have to be finished first.
    UserDefaults::waitUntilAllWritten();

    const QStringList suites =
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Parleyminder").entryList({"settings-test-*.json"});
    // Exactly one suite file may match, otherwise first() could be the settings of another rig.
    ASSERT_EQ(suites.size(), 1);
    QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Parleyminder/" + suites.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The stored value is a word of its own, not the title shown. Text that isn't JSON would give
    // an empty string here and fail.
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value("systemAudioSource").toString(), "teamsOnly");

    rig.settle();
    EXPECT_EQ(rig.items(*rig.submenu("System Audio")),
              (QStringList{"Everything the computer plays (unchecked)", "Only the app in the call (checked)"}));
}

TEST(MenuBarContent, TheMenuIsBuiltAgainAfterEveryChange)
{
    TrayRig rig;
    // Three changes are made before a single settle(), and the menu read afterwards has to show
    // them all.
    rig.states().call.setCurrentMeeting(test::meetingIn("zoom"));
    rig.model().settings().setAutoRecord(true);
    rig.model().togglePanel();
    rig.settle();
    const QStringList items = rig.items(rig.content.menu());
    EXPECT_EQ(items.value(0), rig.model().statusText() + " (disabled)");
    // Without this the line above would also hold for a status that had stayed at its waiting
    // text.
    EXPECT_NE(rig.model().statusText(), "Waiting for a call");
    EXPECT_TRUE(items.contains("Record Calls Automatically (checked)"));
    EXPECT_TRUE(items.contains("Hide Mini Recorder [Ctrl+Shift+P]"));

    rig.creditLine = QStringLiteral("Parleyminder credit: €4.20");
    // Changing creditLine only alters what the rig will answer; this call announces the change.
    rig.accountChanged();
    rig.settle();
    const QStringList withCredit = rig.items(rig.content.menu());
    const qsizetype credit = withCredit.indexOf("Parleyminder credit: €4.20 (disabled)");
    // Rules out both -1 for a line that isn't there and 0, which would make credit - 1 negative
    // below.
    ASSERT_GT(credit, 0);
    // Four entries starting one before the credit line show that it shares a section with Add
    // Credit, between two dividers.
    EXPECT_EQ(withCredit.mid(credit - 1, 4), (QStringList{"-", "Parleyminder credit: €4.20 (disabled)", "Add Credit…", "-"}));
}

TEST(MenuBarContent, AHundredChangesLeaveExactlyTheSubmenusShown)
{
    TrayRig rig;
    // Even numbers switch the setting on and odd ones off. It starts off, so each of the 100 steps
    // is a real change, and settling inside the loop keeps them from being merged.
    for (int change = 0; change < 100; ++change) {
        rig.model().settings().setAutoRecord(change % 2 == 0);
        rig.settle();
    }
    QList<QMenu*> shown;
    for (const QAction* item : rig.content.menu().actions()) {
        if (item->menu())
            shown.append(item->menu());
    }
    EXPECT_EQ(shown.size(), 2);
    // The search covers all descendants, so a submenu that has no item any more but still has the
    // menu as its parent is found.
    const QList<QMenu*> alive = rig.content.menu().findChildren<QMenu*>();
    EXPECT_EQ(alive.size(), shown.size()) << "submenus of earlier menus are left";
    // Equal counts could hide one stale submenu and one that isn't parented here, so the pointers
    // are compared as well.
    EXPECT_TRUE(std::all_of(alive.begin(), alive.end(), [&shown](QMenu* submenu) { return shown.contains(submenu); }));
}

TEST(MenuBarContent, TheItemsReachTheirCommands)
{
    TrayRig rig;
    // The comparison with the recorded calls is exact, which is why "showActivity " keeps its
    // trailing space.
    const struct {
        QString title;
        QString call;
    } cases[] = {
        {"Open Parleyminder Window [Ctrl+0]", "showMainWindow"},
        {"Transcribe Audio File… [Ctrl+O]", "transcribeAudioFiles"},
        {"Activity [Ctrl+Shift+L]", "showActivity "},
        {"Settings… [Ctrl+,]", "showSettings"},
        {"Quit Parleyminder [Ctrl+Q]", "quit"},
    };
    for (const auto& test : cases) {
        rig.calls.clear();
        const qsizetype index = rig.items(rig.content.menu()).indexOf(test.title);
        ASSERT_GE(index, 0) << test.title.toStdString();
        rig.content.menu().actions().at(index)->trigger();
        EXPECT_EQ(rig.calls, QStringList{test.call}) << test.title.toStdString();
    }
}

TEST(MenuBarContent, QuitWhileRecordingAsksFirst)
{
    // The commands need a quit action before the delegate can exist, and the delegate needs the
    // rig's model. The lambda captures this pointer by reference, so it sees the value assigned
    // below; nothing may trigger quit before that.
    AppDelegate* delegate = nullptr;
    ParleyminderCommands::Services commands;
    commands.quit = [&delegate] { delegate->requestQuit(AppDelegate::QuitSource::command); };
    ShellRig rig(std::move(commands));
    int asked = 0;
    QStringList quits;
    AppDelegate::Services services;
    services.confirmQuitWhileRecording = [&asked] {
        ++asked;
        // False stands for Cancel, so the quit service must not be reached.
        return false;
    };
    services.quit = [&quits] { quits.append("quit"); };
    AppDelegate answering(rig.model(), std::move(services));
    delegate = &answering;
    MenuBarContent content(rig.model(), *rig.commands, {});
    // The action is held across both state changes, with no settle() between them.
    QAction* quit = content.menu().actions().last();
    ASSERT_EQ(quit->text(), "Quit Parleyminder");

    rig.states().recorder.setState(RecorderState::recording(QDateTime::currentDateTimeUtc()));
    quit->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(quits, QStringList()) << "the question was answered with Cancel";

    rig.states().recorder.setState(RecorderState::idle());
    // The same action now gets through without a question: asked stays at 1 and the quit service
    // runs once.
    quit->trigger();
    EXPECT_EQ(asked, 1) << "nothing to ask while idle";
    EXPECT_EQ(quits, QStringList{"quit"});
}

} // namespace
} // namespace pm
