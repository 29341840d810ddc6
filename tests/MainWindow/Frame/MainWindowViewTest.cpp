// The main window's content: what the detail area and the toolbar show for the selection, the
// sheets the navigation asks for, and the undo of the text edits the sheets make, on real files.

#include "Core/FileRevision.h"
#include "Library/RecordingSearch.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Frame/RecordToolbarButton.h"
#include "MainWindow/Frame/RenameRecordingSheet.h"
#include "MainWindow/Frame/MainWindowRig.h"
#include "Platform/UndoManager.h"
#include "Support/Screenshots.h"
#include "UI/ParleyminderCommands.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <gtest/gtest.h>

namespace pm::test {
namespace {

// Checks drive the window through its state objects rather than through clicks: a selection or a
// sheet request is set on the navigation, then the view, the title, the undo manager or the
// activity log is read. ListedWindow holds the rig, whose part factories put plain labels and
// dialogs in place of the real panes and keep the finish callbacks the window hands them. A check
// calls such a callback to end a sheet as its user would. Effects that arrive through the event
// loop are waited for with spinUntil; those read straight away must happen within the call itself.
// The toolbar button's check needs only an app model.
void write(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.toUtf8());
}

// A file that can't be opened reads as a null string, which compares equal to an empty one. The
// expected texts here are never empty, so a missing file still fails its comparison.
QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The items of the window's Edit menu, in order.
QList<QAction*> editMenuItems(QMainWindow& window)
{
    // Found by the menu's object name, so the title it shows doesn't matter. With no such menu the
    // list is empty, and callers must check its size before they index it.
    for (QAction* item : window.menuBar()->actions()) {
        if (item->menu() && item->menu()->objectName() == QLatin1String(ParleyminderCommands::kEditMenuName))
            return item->menu()->actions();
    }
    return {};
}

// A window over a recordings folder of the check's own, listed.
class ListedWindow {
public:
    // Takes names without an extension and adds ".m4a" itself, whereas path() wants the full file
    // name. Names must differ: two equal ones make one file, and the wait for the count would time
    // out.
    explicit ListedWindow(const QStringList& recordings = {})
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QString& name : recordings)
            write(folder + "/" + name + ".m4a", "audio");
        // Set once the files exist, so that the listing of this folder finds them all.
        rig.app.model->settings().setOutputFolder(folder);
        controller().show();
        EXPECT_TRUE(spinUntil([&] {
            // The count alone proves nothing for an empty library, where 0 == 0 holds before any
            // listing is done; the ready status shows that the folder was read. Files left in the
            // folder by an earlier window would make the count too high.
            return controller().library().status().kind == RecordingLibrary::Status::Case::ready
                   && controller().library().items().size() == recordings.size();
        }));
    }

    MainWindowController& controller() const { return *rig.controller; }
    MainWindowView& view() const { return *rig.controller->view(); }
    MainWindowNavigation& navigation() const { return rig.controller->navigation(); }
    QString path(const QString& name) const { return folder + "/" + name; }

    const QString folder = qEnvironmentVariable("TMPDIR") + "/Recordings";
    MainWindowRig rig;
};

TEST(MainWindowView, ShowsTheRecorderARecordingOrWhyNone)
{
    ListedWindow window({"2025-03-04 10.30 Call", "2025-03-03 09.00 Standup"});
    // The rig's panes are bare labels: "Recorder" for the recorder, the item's title for a
    // recording. A detail widget that is no label gives an empty string.
    auto detailText = [&] {
        const auto* label = qobject_cast<QLabel*>(window.view().detail());
        return label ? label->text() : QString();
    };
    EXPECT_EQ(detailText(), "Recorder");
    EXPECT_FALSE(window.view().showsRecordButton());
    EXPECT_EQ(window.controller().window()->windowTitle(), "Parleyminder");

    window.navigation().setSelection(MainWindowSelection::recording(window.path("2025-03-04 10.30 Call.m4a")));
    // The title is the file name without its date and time: "2025-03-04 10.30 Call" shows as
    // "Call".
    EXPECT_EQ(detailText(), "Call");
    EXPECT_TRUE(window.view().showsRecordButton());
    EXPECT_EQ(window.controller().window()->windowTitle(), "Recordings — 2 recordings");

    // The title counts every recording, whatever the search narrows.
    window.controller().search().setText("Standup");
    EXPECT_EQ(window.controller().window()->windowTitle(), "Recordings — 2 recordings");

    // A path the library doesn't list is still accepted as the selection; the detail then explains
    // that nothing is selected. That page is a widget with labels inside, hence the search through
    // its children instead of detailText().
    window.navigation().setSelection(MainWindowSelection::recording(window.path("Gone.m4a")));
    ASSERT_NE(window.view().detail(), nullptr);
    EXPECT_NE(window.view().detail()->findChild<QLabel*>(), nullptr);
    QStringList texts;
    for (const QLabel* label : window.view().detail()->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains("No Recording Selected"));
    EXPECT_TRUE(texts.contains("Select a recording to play it and read its transcript."));
    auto* record = window.view().toolbar()->findChild<RecordToolbarButton*>();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(spinUntil([&] { return record->isVisible(); }));
    saveScreenshot(*window.controller().window(), "main-window-no-recording-selected");
}

TEST(MainWindowView, ASplitOfSidebarAndDetailWithinTheirWidths)
{
    ListedWindow window;
    QSplitter* splitter = window.view().splitter();
    // Stops here unless both panes exist, since widget(1) would otherwise be null and be
    // dereferenced below.
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(splitter->widget(0)->minimumWidth(), 220);
    EXPECT_EQ(splitter->widget(0)->maximumWidth(), 380);
    EXPECT_GE(splitter->widget(1)->minimumWidth(), 440);
    // The starting width, inside the sidebar's range of 220 to 380.
    EXPECT_EQ(splitter->sizes().value(0), 270);
    saveScreenshot(*window.controller().window(), "main-window-empty-library");
}

TEST(MainWindowView, ChangingTheFolderWhileARecordingIsShownShowsTheRecorder)
{
    ListedWindow window({"2025-03-04 10.30 Call"});
    window.navigation().setSelection(MainWindowSelection::recording(window.path("2025-03-04 10.30 Call.m4a")));
    const QString other = qEnvironmentVariable("TMPDIR") + "/Other";
    QDir().mkpath(other);

    // The recording shown belongs to the folder being left. The selection is read right after this
    // with no turn of the event loop, so the window must fall back to the recorder within the
    // call.
    window.rig.app.model->settings().setOutputFolder(other);

    EXPECT_EQ(window.navigation().selection(), MainWindowSelection::recorder());
}

TEST(MainWindowView, ASheetWithoutItsPartOrItsRecordingIsTakenBackAtOnce)
{
    ListedWindow window({"2025-03-04 10.30 Call"});
    const QString listed = window.path("2025-03-04 10.30 Call.m4a");
    MainWindowNavigation& navigation = window.navigation();

    // Three requests that can't be met: the rig supplies no part for editing although the
    // recording is listed, and the other two name a file that isn't in the library. Each must be
    // cleared again, or the navigation would go on claiming a sheet that isn't there.
    navigation.setEditing(MainWindowNavigation::EditRequest{listed});
    navigation.setReplacing(MainWindowNavigation::ReplaceRequest{window.path("Gone.m4a")});
    navigation.setRenaming(MainWindowNavigation::RenameRequest{window.path("Gone.m4a")});

    EXPECT_TRUE(spinUntil([&] { return !navigation.editing() && !navigation.replacing() && !navigation.renaming(); }));
    EXPECT_FALSE(window.view().showsSheet());

    // The same request for a listed recording does open a sheet. The rig has no factory for it, so
    // this is the window's real rename sheet.
    navigation.setRenaming(MainWindowNavigation::RenameRequest{listed});
    auto* sheet = window.view().findChild<RenameRecordingSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(window.view().showsSheet());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Called through QDialog, where reject() is public and virtual, so an override in the sheet
    // would still run.
    static_cast<QDialog*>(sheet)->reject();
    EXPECT_TRUE(spinUntil([&] { return !navigation.renaming() && !window.view().showsSheet(); }));
}

TEST(MainWindowView, OpeningTheNamingSheetPausesPlayback)
{
    ListedWindow window({"2025-03-04 10.30 Call"});
    const QString recording = window.path("2025-03-04 10.30 Call.m4a");
    // The player opens its audio through the rig's fake sounds, so the file has to be known there
    // before play().
    window.rig.sounds.addFile(recording, 60);
    window.controller().player().play(recording);
    ASSERT_TRUE(window.controller().player().isPlaying());

    window.navigation().setNaming(MainWindowNavigation::NamingRequest{recording});

    EXPECT_FALSE(window.controller().player().isPlaying());
    EXPECT_TRUE(window.view().showsSheet());
    // Cancelled: nothing registered, nothing listed again.
    const int listings = window.controller().library().listingCount();
    window.rig.namingFinish(std::nullopt);
    EXPECT_FALSE(window.navigation().naming());
    EXPECT_FALSE(window.controller().undoManager().canUndo());
    EXPECT_EQ(window.controller().library().listingCount(), listings);
}

// The undo of what a sheet wrote, both sheets alike.
TEST(MainWindowView, UndoAndRedoOfASheetsEditsWriteOnlyUnchangedFiles)
{
    const struct {
        const char* name;
        // Chooses the request that opens the sheet and the finish callback taken from the rig; the
        // steps after that are the same for both.
        bool naming;
        const char* actionName;
        const char* undid;
        const char* redid;
        const char* leftAlone;
        ActivityEntry::Category category;
    } cases[] = {
        {"speaker names", true, "Name Speakers", "Undid the speaker names of “2025-03-04 10.30 Call”",
         "Redid the speaker names of “2025-03-04 10.30 Call”",
         "Some files of “2025-03-04 10.30 Call” changed since the speakers were named: they were left alone",
         ActivityEntry::Category::speakers},
        {"find and replace", false, "Find and Replace", "Undid Find and Replace in the files of “2025-03-04 10.30 Call”",
         "Redid Find and Replace in the files of “2025-03-04 10.30 Call”",
         "Some files of “2025-03-04 10.30 Call” changed since Find and Replace: they were left alone",
         ActivityEntry::Category::transcription},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same folder. Without this the second window would start among the
        // texts the first case left behind; it has to come before the window lists the folder.
        QDir(qEnvironmentVariable("TMPDIR") + "/Recordings").removeRecursively();
        ListedWindow window({"2025-03-04 10.30 Call"});
        const QString recording = window.path("2025-03-04 10.30 Call.m4a");
        const QString transcript = window.path("2025-03-04 10.30 Call.txt");
        const QString edit = window.path("2025-03-04 10.30 Call - Short.txt");
        // Each revision is a path, the text before the edit and the text after it. Undo puts back
        // the first text only where the file still holds the second, and redo works the other way
        // round.
        const QList<FileRevision> revisions{{transcript, "Speaker 1: Hello.\n", "Ann: Hello.\n"},
                                            {edit, "Speaker 1: Hi.\n", "Ann: Hi.\n"}};
        // The rig's sheet is an empty dialog that writes nothing, so the check puts the edited
        // texts on disk itself, as a real sheet would have done before it finished.
        for (const FileRevision& revision : revisions)
            write(revision.url, revision.after);
        UndoManager& undo = window.controller().undoManager();
        // The baseline for the exact count after the first undo: posted + 1 means that finishing
        // the sheet posted nothing and that undoing two files posted once, not once per file.
        const int posted = window.rig.notifications.postCount(Notifications::recordingsDidChange);
        if (c.naming)
            window.navigation().setNaming(MainWindowNavigation::NamingRequest{recording});
        else
            window.navigation().setReplacing(MainWindowNavigation::ReplaceRequest{recording});
        ASSERT_TRUE(window.view().showsSheet());
        MainWindowView::Parts::RevisionsFinish finish = c.naming ? window.rig.namingFinish : window.rig.replaceFinish;
        ASSERT_TRUE(finish);

        finish(revisions);

        EXPECT_FALSE(c.naming ? window.navigation().naming().has_value() : window.navigation().replacing().has_value());
        ASSERT_TRUE(undo.canUndo());
        EXPECT_EQ(undo.undoActionName(), c.actionName);
        const QList<QAction*> items = editMenuItems(*window.controller().window());
        ASSERT_GE(items.size(), 2);
        // The step is complete once the event loop turns, as when the user opens the menu.
        EXPECT_TRUE(spinUntil([&] { return items[0]->text() == QString("Undo ") + c.actionName; }))
            << items[0]->text().toStdString();
        EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+Z"));
        EXPECT_TRUE(items[0]->isEnabled());
        EXPECT_EQ(items[1]->text(), "Redo");
        EXPECT_EQ(items[1]->shortcut(), QKeySequence("Ctrl+Shift+Z"));
        EXPECT_FALSE(items[1]->isEnabled());

        // The files are written off the main thread; the word that they changed follows on the
        // main loop, with the entry.
        const auto stepped = [&](auto step) {
            // Read before the step runs, so a post made during the step counts too. Read
            // afterwards, it could leave the wait looking for a second post that never comes.
            const int before = window.rig.notifications.postCount(Notifications::recordingsDidChange);
            step();
            return spinUntil([&] {
                return window.rig.notifications.postCount(Notifications::recordingsDidChange) > before;
            });
        };
        ASSERT_TRUE(stepped([&] { undo.undo(); }));
        EXPECT_EQ(read(transcript), revisions[0].before);
        EXPECT_EQ(read(edit), revisions[1].before);
        // Asked for by category, because the library's own work may log in between.
        std::optional<ActivityEntry> entry = window.rig.lastOf(c.category);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->level, ActivityEntry::Level::info);
        EXPECT_EQ(entry->message, c.undid);
        EXPECT_EQ(entry->details, "2025-03-04 10.30 Call.txt\n2025-03-04 10.30 Call - Short.txt");
        EXPECT_EQ(window.rig.notifications.postCount(Notifications::recordingsDidChange), posted + 1);

        ASSERT_TRUE(stepped([&] { undo.redo(); }));
        EXPECT_EQ(read(transcript), revisions[0].after);
        ASSERT_TRUE(window.rig.lastOf(c.category));
        EXPECT_EQ(window.rig.lastOf(c.category)->message, c.redid);

        // The transcript still holds "Ann: Hello." from the redo, but this file no longer holds
        // "Ann: Hi.". The next undo therefore restores the transcript alone, keeps the foreign
        // text, and logs a warning whose details name just the file it did write.
        write(edit, "Edited elsewhere.\n");
        ASSERT_TRUE(stepped([&] { undo.undo(); }));
        EXPECT_EQ(read(transcript), revisions[0].before);
        EXPECT_EQ(read(edit), "Edited elsewhere.\n");
        entry = window.rig.lastOf(c.category);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->level, ActivityEntry::Level::warning);
        EXPECT_EQ(entry->message, c.leftAlone);
        EXPECT_EQ(entry->details, "Undone in:\n2025-03-04 10.30 Call.txt");
    }
}

TEST(MainWindowView, FindAndReplaceAsksWhetherFilesMayChangeEachTimeAndAnEmptyListRegistersNothing)
{
    ListedWindow window({"2025-03-04 10.30 Call"});
    const QString recording = window.path("2025-03-04 10.30 Call.m4a");
    window.navigation().setReplacing(MainWindowNavigation::ReplaceRequest{recording});
    ASSERT_TRUE(window.rig.replaceCanChange);
    EXPECT_TRUE(window.rig.replaceCanChange());

    // The same callback answered true a moment ago. It must look at the transcription state at
    // each call, so that a transcription begun while the sheet is open blocks the replacing.
    AppModel::TranscriptionState running;
    running.kind = AppModel::TranscriptionState::Kind::running;
    window.rig.app.states.transcriptions.setTranscription(recording, running);
    EXPECT_FALSE(window.rig.replaceCanChange());

    const int listings = window.controller().library().listingCount();
    // An empty list means the sheet ended without changing a file: the request is cleared, but
    // there is nothing to undo and no reason to list the folder again.
    window.rig.replaceFinish(QList<FileRevision>{});
    EXPECT_FALSE(window.navigation().replacing());
    EXPECT_FALSE(window.controller().undoManager().canUndo());
    EXPECT_EQ(window.controller().library().listingCount(), listings);
}

TEST(MainWindowView, SixRecordingsOverThreeDays)
{
    ListedWindow window({"2026-03-04 16.00 Planning", "2026-03-04 10.30 Call with Ann", "2026-03-03 15.15 Review",
                         "2026-03-03 09.00 Standup", "2026-03-02 14.00 Interview", "2026-03-02 08.45 Standup"});
    window.navigation().setSelection(MainWindowSelection::recording(window.path("2026-03-04 10.30 Call with Ann.m4a")));
    EXPECT_EQ(window.controller().window()->windowTitle(), "Recordings — 6 recordings");
    auto* record = window.view().toolbar()->findChild<RecordToolbarButton*>();
    ASSERT_NE(record, nullptr);
    // Waits for the full width as well, so the screenshot doesn't catch the button while the
    // toolbar is still squeezing it.
    EXPECT_TRUE(spinUntil([&] { return record->isVisible() && record->width() >= record->sizeHint().width(); }));
    saveScreenshot(*window.controller().window(), "main-window-six-recordings");
}

TEST(RecordToolbarButton, FollowsTheRecorderAndTheCall)
{
    using Kind = AppModel::RecorderState::Kind;
    // The rows run in order on one button, so each also checks the change from the row before. The
    // call alters only the help text, and not while recording, where "Stop" takes over; starting
    // and saving disable the button. The recording row must stay last, because the click after the
    // loop relies on it.
    const struct {
        Kind state;
        bool meeting;
        const char* title;
        const char* help;
        bool enabled;
    } cases[] = {
        {Kind::idle, false, "Record", "Record your microphone and the system audio (Ctrl+Shift+R)", true},
        {Kind::idle, true, "Record", "Record this call (Ctrl+Shift+R)", true},
        {Kind::saved, false, "Record", "Record your microphone and the system audio (Ctrl+Shift+R)", true},
        {Kind::starting, false, "Record", "Record your microphone and the system audio (Ctrl+Shift+R)", false},
        {Kind::saving, true, "Record", "Record this call (Ctrl+Shift+R)", false},
        {Kind::recording, true, "Stop", "Stop and save the recording (Ctrl+Shift+R)", true},
    };
    AppModelRig app;
    app.model->settings().setRecordingNoticeAcknowledged(true);
    RecordToolbarButton button(*app.model);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + std::string(" ") + c.help);
        AppModel::RecorderState state;
        state.kind = c.state;
        app.states.recorder.setState(state);
        app.states.call.setCurrentMeeting(c.meeting ? std::optional(meetingIn("zoom")) : std::nullopt);
        // All three are compared in one condition, since the button follows the states through the
        // event loop and could be seen half updated.
        EXPECT_TRUE(spinUntil([&] {
            return button.text() == c.title && button.toolTip() == c.help && button.isEnabled() == c.enabled;
        })) << button.text().toStdString() << " / " << button.toolTip().toStdString() << " / " << button.isEnabled();
    }
    // Drops whatever the loop caused to be noted, so the count below covers this click alone.
    app.calls.clear();
    button.click();
    EXPECT_EQ(app.callsNamed("stopRecording").size(), 1);
    AppModel::RecorderState idle;
    app.states.recorder.setState(idle);
    // Until the button has followed the state back to "Record", a click could still be taken as a
    // stop.
    ASSERT_TRUE(spinUntil([&] { return button.text() == "Record"; }));
    button.click();
    EXPECT_EQ(app.callsNamed("startRecording").size(), 1);
}

} // namespace
} // namespace pm::test
