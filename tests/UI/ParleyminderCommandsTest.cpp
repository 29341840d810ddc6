/*
 * Checks the menu commands through a ShellRig: a test sets state on the rig, then reads an
 * action's text, enabled state, check mark or shortcut, or triggers it and reads what the rig
 * noted. A change of state is looked for in an action after rig.settle(), or after
 * commands->update() for the credit line, whereas the effect of a trigger on the model, the
 * settings or rig.calls is read at once. Where a table drives a test, one rig runs through the
 * rows, so each row also checks the change from the row before.
 */
#include "ShellRig.h"

#include "Support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace pm {
namespace {

using test::ShellRig;
using Focused = FocusedRecording::State;
using RecorderState = AppModel::RecorderState;

// The enabled flag and the text of an item, held together so that one comparison covers both.
// Visibility and check marks aren't part of it; the tests that need them ask the action itself.
struct ItemState {
    bool enabled;
    QString text;
    // Compares every field, so a field added later joins the comparison with no change here.
    bool operator==(const ItemState&) const = default;
};

// GoogleTest finds this by the argument's namespace and prints a failed comparison as, say,
// "disabled Play" instead of raw bytes. It has to stay in the namespace of ItemState for that.
std::ostream& operator<<(std::ostream& out, const ItemState& item)
{
    return out << (item.enabled ? "enabled " : "disabled ") << item.text.toStdString();
}

// Reads the action as it is now, without settling first. The action must not be null, which
// matters for checkForUpdates(), the one command here that can be.
ItemState stateOf(const QAction* action)
{
    return {action->isEnabled(), action->text()};
}

// Separate types instead of three bools: arguments of focused() given in the wrong order don't
// compile, and the rows of the table stay readable.
enum class Playing { no, yes };
enum class Changeable { no, yes };
enum class Editing { no, yes };

// Builds the state of one focused recording, /r/a.m4a. Changeable sets two fields as opposites:
// Changeable::no gives isTranscribing true and canChangeFiles false, so no row has a recording
// that is transcribed and changeable at once.
Focused focused(Playing playing, Changeable changeable, Editing editing)
{
    Focused state;
    state.recording.url = QStringLiteral("/r/a.m4a");
    state.isPlaying = playing == Playing::yes;
    state.isTranscribing = changeable == Changeable::no;
    state.canChangeFiles = changeable == Changeable::yes;
    state.isEditingText = editing == Editing::yes;
    return state;
}

// Each row differs from the plain "a recording" row in one respect. Editing the text disables Move
// to Trash alone, transcribing disables Rename as well, and playing changes nothing but the text
// of Play to Pause.
TEST(ParleyminderCommands, TheRecordingCommandsFollowTheFocusedRecording)
{
    const struct {
        const char* name;
        // Empty means that no recording is focused, which is not the same as a focused recording
        // whose flags are all false.
        std::optional<Focused> focused;
        ItemState showInFileManager, rename, moveToTrash, play;
    } cases[] = {
        {"nothing focused", std::nullopt, {false, "Show in File Manager"}, {false, "Rename…"}, {false, "Move to Trash"},
         {false, "Play"}},
        {"a recording", focused(Playing::no, Changeable::yes, Editing::no), {true, "Show in File Manager"}, {true, "Rename…"},
         {true, "Move to Trash"}, {true, "Play"}},
        {"while its text is edited", focused(Playing::no, Changeable::yes, Editing::yes), {true, "Show in File Manager"},
         {true, "Rename…"}, {false, "Move to Trash"}, {true, "Play"}},
        {"while it is transcribed", focused(Playing::no, Changeable::no, Editing::no), {true, "Show in File Manager"},
         {false, "Rename…"}, {false, "Move to Trash"}, {true, "Play"}},
        {"while it plays", focused(Playing::yes, Changeable::yes, Editing::no), {true, "Show in File Manager"}, {true, "Rename…"},
         {true, "Move to Trash"}, {true, "Pause"}},
    };
    // Shared by all rows, so items must also come back: Rename goes off in the "transcribed" row
    // and has to be on again in the "plays" row.
    ShellRig rig;
    const ParleyminderCommands& commands = *rig.commands;
    for (const auto& test : cases) {
        rig.focused.setState(test.focused);
        rig.settle();
        EXPECT_EQ(stateOf(commands.showInFileManager()), test.showInFileManager) << test.name;
        EXPECT_EQ(stateOf(commands.rename()), test.rename) << test.name;
        EXPECT_EQ(stateOf(commands.moveToTrash()), test.moveToTrash) << test.name;
        EXPECT_EQ(stateOf(commands.playPause()), test.play) << test.name;
    }
}

// Triggers the same four actions twice, first on a fresh rig with nothing focused, then with a
// recording that allows all of them.
TEST(ParleyminderCommands, RecordingCommandsActOnlyOnAFocusedRecording)
{
    ShellRig rig;
    const ParleyminderCommands& commands = *rig.commands;
    const QList<QAction*> actions = {commands.showInFileManager(), commands.rename(), commands.moveToTrash(),
                                     commands.playPause()};
    // QAction ignores a trigger while it is explicitly disabled, so the silence checked below
    // comes from the enabled state that the commands set.
    for (QAction* action : actions)
        action->activate(QAction::Trigger);
    EXPECT_EQ(rig.calls, QStringList()) << "disabled items do nothing";

    rig.focused.setState(focused(Playing::no, Changeable::yes, Editing::no));
    rig.settle();
    for (QAction* action : actions)
        action->trigger();
    // The calls come in the order of the actions list, one for each action; playPause arrives as
    // togglePlayback.
    EXPECT_EQ(rig.calls, (QStringList{"showInFileManager", "rename", "moveToTrash", "togglePlayback"}));
}

// The table checks how the item looks in each recorder state, and the part after it what a trigger
// does. Starting and saving are the two states that disable the item, and both show "Start
// Recording".
TEST(ParleyminderCommands, StartOrStopFollowsTheRecorderAndReadsTheStateWhenChosen)
{
    const struct {
        RecorderState state;
        ItemState item;
    } cases[] = {
        {RecorderState::idle(), {true, "Start Recording"}},
        {RecorderState::recording(QDateTime::currentDateTimeUtc()), {true, "Stop Recording"}},
        {RecorderState::starting(), {false, "Start Recording"}},
        {RecorderState::saving(), {false, "Start Recording"}},
        {RecorderState::saved("/r/a.m4a"), {true, "Start Recording"}},
        {RecorderState::failed("no"), {true, "Start Recording"}},
    };
    ShellRig rig;
    QAction* item = rig.commands->startStopRecording();
    for (const auto& test : cases) {
        rig.states().recorder.setState(test.state);
        rig.settle();
        // The rows have no names, so a failure is told apart by the number of the state's kind.
        EXPECT_EQ(stateOf(item), test.item) << int(test.state.kind);
    }

    rig.app.stopSaves = false;
    rig.model().settings().setRecordingNoticeAcknowledged(true);
    // There is no settle between this and the trigger. The item was last settled on the failed row
    // and so was showing "Start Recording", yet the trigger has to stop: the choice is made from
    // the recorder's state at that moment, not from the text.
    rig.states().recorder.setState(RecorderState::recording(QDateTime::currentDateTimeUtc()));
    item->trigger();
    // Again unsettled: the recorder is idle now, so the second trigger of the same item has to
    // start.
    rig.states().recorder.setState(RecorderState::idle());
    item->trigger();
    // The pattern keeps both kinds of call, so their order is checked too. The word "none" stands
    // where the next test, with a meeting set, gets "zoom".
    EXPECT_EQ(rig.app.callsNamed("(start|stop)Recording"), (QStringList{"stopRecording", "startRecording none"}));
}

TEST(ParleyminderCommands, StartRecordingDuringACallRecordsThatCall)
{
    ShellRig rig;
    rig.model().settings().setRecordingNoticeAcknowledged(true);
    // Has to be set before the trigger, since the call is looked up when the command runs.
    rig.states().call.setCurrentMeeting(test::meetingIn("zoom"));
    rig.commands->startStopRecording()->trigger();
    EXPECT_EQ(rig.app.callsNamed("startRecording"), QStringList{"startRecording zoom"});
}

// Reads a fresh rig, so items whose text follows a state have their resting text here: "Start
// Recording", "Play" and "Show Mini Recorder". An empty QKeySequence demands that the item has no
// shortcut.
TEST(ParleyminderCommands, TitlesAndShortcutsAsTheMenusShowThem)
{
    ShellRig rig;
    const ParleyminderCommands& commands = *rig.commands;
    const struct {
        QAction* action;
        const char* title;
        QKeySequence shortcut;
    } cases[] = {
        {commands.transcribeAudioFile(), "Transcribe Audio File…", QKeySequence("Ctrl+O")},
        {commands.openRecordingsFolder(), "Open Recordings Folder", QKeySequence("Ctrl+Shift+O")},
        {commands.showInFileManager(), "Show in File Manager", QKeySequence()},
        {commands.moveToTrash(), "Move to Trash", QKeySequence(Qt::Key_Delete)},
        {commands.searchRecordings(), "Search Recordings", QKeySequence("Ctrl+F")},
        {commands.startStopRecording(), "Start Recording", QKeySequence("Ctrl+Shift+R")},
        {commands.playPause(), "Play", QKeySequence(Qt::Key_Space)},
        {commands.recorder(), "Recorder", QKeySequence("Ctrl+1")},
        {commands.mainWindow(), "Parleyminder", QKeySequence("Ctrl+0")},
        {commands.miniRecorder(), "Show Mini Recorder", QKeySequence("Ctrl+Shift+P")},
        {commands.activity(), "Activity", QKeySequence("Ctrl+Shift+L")},
        {commands.help(), "Parleyminder Help", QKeySequence(Qt::Key_F1)},
        {commands.settings(), "Settings…", QKeySequence("Ctrl+,")},
        {commands.quit(), "Quit Parleyminder", QKeySequence("Ctrl+Q")},
    };
    for (const auto& test : cases) {
        // The titles are UTF-8 bytes, in which the "…" takes three, so they are decoded before the
        // comparison.
        EXPECT_EQ(test.action->text(), QString::fromUtf8(test.title));
        EXPECT_EQ(test.action->shortcut(), test.shortcut) << test.title;
    }
}

// The text tells what the next trigger will do, not what is the case now: a visible panel gives
// "Hide Mini Recorder". The model's flag changes within the trigger, the text after the settle.
TEST(ParleyminderCommands, TheMiniRecorderItemNamesWhatItWillDo)
{
    ShellRig rig;
    QAction* item = rig.commands->miniRecorder();
    item->trigger();
    EXPECT_TRUE(rig.model().isPanelVisible());
    rig.settle();
    EXPECT_EQ(item->text(), "Hide Mini Recorder");
    item->trigger();
    EXPECT_FALSE(rig.model().isPanelVisible());
    rig.settle();
    EXPECT_EQ(item->text(), "Show Mini Recorder");
}

// Checks both directions: a trigger writes the setting, and a setting written elsewhere moves the
// check mark.
TEST(ParleyminderCommands, TheAutomaticSettingsAreCheckmarksThatWriteTheSettings)
{
    ShellRig rig;
    AppSettings& settings = rig.model().settings();
    const struct {
        QAction* action;
        // A function and not a stored bool, because the setting is read again after the trigger
        // has changed it.
        std::function<bool()> value;
    } cases[] = {
        {rig.commands->recordAutomatically(), [&settings] { return settings.autoRecord(); }},
        {rig.commands->transcribeAutomatically(), [&settings] { return settings.autoTranscribe(); }},
        {rig.commands->analyzeAutomatically(), [&settings] { return settings.autoAnalyze(); }},
    };
    for (const auto& test : cases) {
        // Taken from the settings and not written down as true or false, so the test holds
        // whatever the defaults are.
        const bool before = test.value();
        EXPECT_EQ(test.action->isChecked(), before) << test.action->text().toStdString();
        test.action->trigger();
        // Triggering a checkable action flips its own mark, so the mark alone wouldn't prove that
        // the setting was written. The setting is compared by itself, before the settle.
        EXPECT_EQ(test.value(), !before) << test.action->text().toStdString();
        rig.settle();
        EXPECT_EQ(test.action->isChecked(), !before);
    }
    // Changes the setting without touching the action, so the mark can follow only if the commands
    // take note of the settings.
    settings.setAutoRecord(!settings.autoRecord());
    rig.settle();
    EXPECT_EQ(rig.commands->recordAutomatically()->isChecked(), settings.autoRecord()) << "a change elsewhere shows";
}

// Without a feed there is no action at all, not a disabled one, so code that uses
// checkForUpdates() has to test for null.
TEST(ParleyminderCommands, CheckForUpdatesExistsOnlyWithAFeed)
{
    // The rig is a temporary that lives to the end of this statement, long enough for the
    // comparison.
    EXPECT_EQ(ShellRig(ShellRig::scriptedServices({}, {}, std::nullopt)).commands->checkForUpdates(), nullptr);

    ShellRig rig(ShellRig::scriptedServices("https://updates.example.org/feed.json", {}, std::nullopt));
    // An assertion that ends the test, since the lines below dereference the pointer.
    ASSERT_NE(rig.commands->checkForUpdates(), nullptr);
    EXPECT_EQ(rig.commands->checkForUpdates()->text(), "Check for Updates…");
    rig.commands->checkForUpdates()->trigger();
    EXPECT_EQ(rig.calls, QStringList{"checkForUpdates"});
}

// Unlike the update check, Help is there in both cases and is merely disabled when the services
// have no README. With one, the trigger opens the very path the services gave.
TEST(ParleyminderCommands, HelpOpensTheReadmeAndIsDisabledWithoutOne)
{
    ShellRig without;
    EXPECT_FALSE(without.commands->help()->isEnabled());

    ShellRig with(ShellRig::scriptedServices({}, {}, QStringLiteral("/doc/README.md")));
    EXPECT_TRUE(with.commands->help()->isEnabled());
    with.commands->help()->trigger();
    EXPECT_EQ(with.calls, QStringList{"openFile /doc/README.md"});
}

// Takes the path beside the test's own executable through three stages: nothing there, a folder, a
// file. Only the last counts as a README.
TEST(ParleyminderCommands, TheInstalledReadmeIsTheOneBesideTheExecutable)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/parleyminder");
    // The ".." is folded away in the text of the path: /x/bin/../share becomes /x/share. The
    // comparison at the end needs this form, as installedReadme() returns the cleaned path.
    const QString readme = QDir::cleanPath(folder + QStringLiteral("/README.md"));
    // Ends the test if something is already there, as the first stage needs the path to be free.
    ASSERT_FALSE(QFileInfo::exists(readme));
    EXPECT_EQ(ParleyminderCommands::installedReadme(), std::nullopt);

    // Makes README.md itself a folder, along with its parents. A mere check for existence would
    // accept it.
    ASSERT_TRUE(QDir().mkpath(readme)) << "a folder of that name is no README";
    EXPECT_EQ(ParleyminderCommands::installedReadme(), std::nullopt);
    // Removes the last folder alone. The parents stay, and the file opened next needs them.
    QDir().rmdir(readme);

    QFile file(readme);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Nothing was written: an empty file is enough to be found.
    file.close();
    EXPECT_EQ(ParleyminderCommands::installedReadme(), readme);
    QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share")).removeRecursively();
}

// Writes each menu as one line, its title and then its items, so that a failure shows the whole
// layout. Separators are written as "-".
TEST(ParleyminderCommands, TheMenusHoldTheCommandsInOrder)
{
    // No feed is given, so the expected layout has no "Check for Updates…".
    ShellRig rig(ShellRig::scriptedServices({}, {}, std::nullopt));
    QMenuBar bar;
    // Handed in empty and titled without an ampersand. The expected "&Transcript: " shows that
    // installing sets the title and adds no items.
    QMenu transcript(QStringLiteral("Transcript"));
    rig.commands->installMenus(bar, &transcript);
    QStringList layout;
    for (const QAction* menu : bar.actions()) {
        QStringList items;
        // Needs every entry of the bar to be a menu; menu() would be null for a plain action. The
        // list holds hidden items and separators at either end too, hence the empty text before
        // "Add Credit…" and the "-" that opens the Window menu.
        for (const QAction* item : menu->menu()->actions())
            items.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        layout.append(menu->text() + ": " + items.join(" | "));
    }
    EXPECT_EQ(layout, (QStringList{
                          "&Parleyminder: About Parleyminder | - |  | Add Credit… | - | Settings… | - | Quit Parleyminder",
                          "&File: Transcribe Audio File… | Open Recordings Folder | Show in File Manager | - | Rename… | "
                          "Move to Trash | - | Show Activity Log File | Clear Activity Log…",
                          "&Edit: Find",
                          "&Recording: Start Recording | - | Play | - | Record Calls Automatically | Transcribe "
                          "Recordings Automatically | Analyze Transcripts Automatically",
                          "&Transcript: ",
                          "&View: Recorder | -",
                          "&Window: - | Parleyminder | Show Mini Recorder | Activity",
                          "&Help: Parleyminder Help",
                      }));
}

// The line is read again on two occasions: when the account tells of a change, and when update()
// is called. A new balance alone changes nothing.
TEST(ParleyminderCommands, TheCreditLineShowsOnlyWithTheAccountsBalance)
{
    ShellRig rig;
    EXPECT_FALSE(rig.commands->creditLine()->isVisible());
    rig.creditLine = QStringLiteral("Parleyminder credit: €4.20");
    rig.settle();
    // The rig already has the balance and the loop has turned, but the item isn't refreshed by
    // that.
    EXPECT_FALSE(rig.commands->creditLine()->isVisible()) << "nothing told of the change yet";
    rig.accountChanged();
    rig.settle();
    EXPECT_TRUE(rig.commands->creditLine()->isVisible()) << "the account told of it";
    rig.creditLine.reset();
    // Works at once, so no settle follows, in contrast to the account's notice above.
    rig.commands->update();
    EXPECT_FALSE(rig.commands->creditLine()->isVisible()) << "read again as a menu opens";
    rig.creditLine = QStringLiteral("Parleyminder credit: €4.20");
    rig.commands->update();
    EXPECT_TRUE(rig.commands->creditLine()->isVisible());
    // Shown but not to be chosen: the line only informs, and "Add Credit…" is the item that acts.
    EXPECT_FALSE(rig.commands->creditLine()->isEnabled());
    EXPECT_EQ(rig.commands->creditLine()->text(), "Parleyminder credit: €4.20");
    rig.commands->addCredit()->trigger();
    // One trigger makes two calls, and the main window has to come before the account sheet.
    EXPECT_EQ(rig.calls, (QStringList{"showMainWindow", "showAccountSheet"}));
}

} // namespace
} // namespace pm
