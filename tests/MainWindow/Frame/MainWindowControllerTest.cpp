// The main window's controller: when the library lists and watches the recordings folder, what the
// first show keeps of what was asked, the window's frame, dropped files through their countdown,
// the importer and the alert.

#include "Analysis/RecordingAnalysis.h"
#include "App/AppWindows.h"
#include "Core/AppInfo.h"
#include "Core/SettingsKeys.h"
#include "Library/DroppedAudioFiles.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/Sidebar/RecordingsColumn.h"
#include "MainWindow/Frame/RenameRecordingSheet.h"
#include "MainWindow/Frame/MainWindowRig.h"
#include "Platform/Paths.h"
#include "Recording/AudioFixtures.h"
#include "MainWindow/Sidebar/SidebarRows.h"
#include "Support/Screenshots.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace pm::test {
namespace {

QString freshFolder(const QString& name)
{
    const QString folder = qEnvironmentVariable("TMPDIR") + QLatin1Char('/') + name;
    EXPECT_TRUE(QDir().mkpath(folder));
    return folder;
}

// Makes the file's folder when it is missing.
void writeFile(const QString& path, const QByteArray& bytes = "audio")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A one-second tone made by the ffmpeg program, in the format the name's extension asks for.
QString tone(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", path})) << name.toStdString();
    return path;
}

// Drags the files over the window and drops them, as the window system does; whether the drop
// was taken.
bool drop(QWidget& window, const QStringList& files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &dropped);
    return dropped.isAccepted();
}

TEST(MainWindowController, WatchesTheFolderOnlyOnceSomethingWasRecordedAndWhileShown)
{
    MainWindowRig rig;
    MainWindowController& controller = *rig.controller;
    EXPECT_EQ(controller.window(), nullptr);

    controller.show();
    ASSERT_TRUE(rig.window().isVisible());
    EXPECT_FALSE(controller.library().isWatching());
    EXPECT_EQ(controller.library().listingCount(), 0);
    EXPECT_EQ(rig.window().windowTitle(), "Parleyminder");

    // The first recording makes the working folder and posts its saving.
    ASSERT_TRUE(QDir().mkpath(AppInfo::sessionsDirectory()));
    rig.postRecordingsDidChange();
    EXPECT_TRUE(controller.library().isWatching());

    const QString playing = freshFolder("Sounds") + "/playing.m4a";
    rig.sounds.addFile(playing, 30);
    controller.player().play(playing);
    ASSERT_TRUE(controller.player().isPlaying());

    // A close the window refused would refuse the application's quit too.
    EXPECT_TRUE(rig.window().close());
    EXPECT_FALSE(rig.window().isVisible());
    EXPECT_FALSE(controller.player().isPlaying());
    EXPECT_FALSE(controller.player().url());
    EXPECT_FALSE(controller.library().isWatching());
    // Closed, nothing starts watching.
    rig.postRecordingsDidChange();
    EXPECT_FALSE(controller.library().isWatching());

    MainWindowFrame* window = controller.window();
    controller.show();
    EXPECT_EQ(controller.window(), window);
    EXPECT_TRUE(rig.window().isVisible());
    EXPECT_TRUE(controller.library().isWatching());
}

TEST(MainWindowController, CountsAnImportAStoredFolderOrRecordingsInTheFolderAsRecorded)
{
    const QString folder = Paths::defaultRecordingsFolder();
    const struct {
        const char* name;
        std::function<void(MainWindowRig& rig)> record;
        bool recorded;
    } cases[] = {
        {"nothing", [](MainWindowRig&) {}, false},
        {"an import", [](MainWindowRig& rig) { rig.defaults->setBool(SettingsKeys::hasImportedRecordings, true); },
         true},
        {"a stored folder",
         [](MainWindowRig& rig) { rig.app.model->settings().setOutputFolder(freshFolder("Chosen")); }, true},
        {"the working folder", [](MainWindowRig&) { QDir().mkpath(AppInfo::sessionsDirectory()); }, true},
        {"a recording in the folder",
         [&](MainWindowRig&) { writeFile(folder + "/2025-03-04 10.30 Call.m4a"); }, true},
        {"no audio the list would show",
         [&](MainWindowRig&) {
             writeFile(folder + "/.2025-03-04 10.30 Hidden.m4a");
             writeFile(folder + "/2025-03-04 10.30 Notes.txt");
             QDir().mkpath(folder + "/2025-03-04 10.30 Folder.m4a");
             QFile::link(folder + "/2025-03-04 10.30 Notes.txt", folder + "/2025-03-04 10.30 Link.m4a");
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(AppInfo::sessionsDirectory()).removeRecursively();
        QDir(folder).removeRecursively();
        MainWindowRig rig;
        c.record(rig);
        rig.controller->show();
        EXPECT_EQ(rig.controller->library().isWatching(), c.recorded);
    }
}

TEST(MainWindowController, RecordingsAlreadyInTheFolderAreListedByDayOnTheFirstShow)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QDir(AppInfo::sessionsDirectory()).removeRecursively();
    MainWindowRig rig;
    ASSERT_FALSE(rig.app.model->settings().isStored("outputFolder")) << "a fresh installation";
    const QString folder = rig.app.model->settings().outputFolder();
    for (const QString name : {"2025-03-03 10.00 Planning", "2025-03-04 16.45 Budget"}) {
        writeFile(folder + "/" + name + ".m4a");
        writeFile(folder + "/" + name + ".txt", name.section(' ', 2).toUtf8() + "\n");
    }

    rig.controller->show();

    const auto& column = *qobject_cast<RecordingsColumn*>(rig.controller->view()->sidebar());
    const QStringList expected = {"day: Tuesday, March 4, 2025", "recording: Budget", "day: Monday, March 3, 2025",
                                  "recording: Planning"};
    EXPECT_TRUE(spinUntil([&] { return sidebarRows(column.model()) == expected; }, 30000))
        << sidebarRows(column.model()).join('\n').toStdString();
    for (const RecordingLibrary::Item& item : rig.controller->library().items())
        EXPECT_TRUE(item.hasTranscript()) << item.title.toStdString();
    QLocale::setDefault(QLocale::c());
}

// The folder was changed in Settings before the window was ever opened; the first show asks for
// a recording of that folder and its speaker naming or one of its answers.
TEST(MainWindowController, TheFirstShowKeepsWhatWasAskedAfterTheFolderChanged)
{
    for (const bool nameSpeakers : {true, false}) {
        SCOPED_TRACE(nameSpeakers ? "naming" : "answer");
        MainWindowRig rig;
        const QString folder = freshFolder(nameSpeakers ? "Chosen for naming" : "Chosen for an answer");
        const QString recording = folder + "/2025-03-04 10.30 Call.m4a";
        writeFile(recording);
        writeFile(folder + "/2025-03-04 10.30 Call.txt", "Call\n");
        const std::optional<QString> answer =
            nameSpeakers ? std::nullopt : std::optional<QString>(folder + "/2025-03-04 10.30 Call - Summary.md");
        rig.app.model->settings().setOutputFolder(folder);
        MainWindowController& controller = *rig.controller;

        controller.show(recording, nameSpeakers, answer);

        EXPECT_EQ(controller.library().folder(), folder);
        ASSERT_TRUE(spinUntil([&] { return controller.library().item(recording).has_value(); }));
        EXPECT_EQ(controller.navigation().selection(), MainWindowSelection::recording(recording));
        EXPECT_EQ(controller.navigation().shownDocument(), answer);
        EXPECT_EQ(controller.navigation().pendingNaming(), nameSpeakers ? std::optional(recording) : std::nullopt);
        // The detail pane reports the loaded transcript, with speakers: the naming sheet opens.
        controller.navigation().transcriptLoaded(recording, true);
        EXPECT_EQ(bool(rig.namingFinish), nameSpeakers);
    }
}

TEST(MainWindowController, RestoresTheStoredFrameElseCentresTheFirstOne)
{
    const std::shared_ptr<UserDefaults> defaults = freshSuite();
    QRect stored;
    {
        MainWindowRig rig(defaults);
        rig.controller->show();
        EXPECT_EQ(rig.window().size(), QSize(1000, 650));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // QRect's centre rounds down in each direction, for both rectangles.
        EXPECT_LE((rig.window().geometry().center() - screen.center()).manhattanLength(), 4);
        EXPECT_GE(rig.window().minimumWidth(), 720);
        EXPECT_GE(rig.window().minimumHeight(), 480);
        rig.window().setGeometry(QRect(140, 90, 900, 600));
        stored = rig.window().geometry();
        rig.window().close();
    }
    MainWindowRig again(defaults);
    again.controller->show();
    EXPECT_EQ(again.window().geometry(), stored);
}

TEST(MainWindowController, DroppedFilesWaitTheirCountdownThenAreImportedAndTranscribed)
{
    const struct {
        const char* name;
        bool leavesTheRecorder;
    } cases[] = {{"the recorder still selected", false}, {"another recording selected meanwhile", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowRig rig;
        const QString recordings = freshFolder(QString("Recordings %1").arg(c.leavesTheRecorder));
        rig.app.model->settings().setOutputFolder(recordings);
        const QString sources = freshFolder("Sources");
        const QStringList files{tone(sources, "a.wav"), tone(sources, "b.mp3")};
        MainWindowController& controller = *rig.controller;
        controller.show();

        ASSERT_TRUE(drop(rig.window(), files));

        EXPECT_EQ(controller.navigation().selection(), MainWindowSelection::recorder());
        EXPECT_EQ(rig.logged().value(0), "Transcription of 2 dropped files starts in 60 s (it can be cancelled "
                                         "until then)\n" + files.join('\n'));
        EXPECT_EQ(controller.dropped().files(), files);
        const QString elsewhere = recordings + "/2025-01-01 09.00 Elsewhere.m4a";
        if (c.leavesTheRecorder)
            controller.navigation().setSelection(MainWindowSelection::recording(elsewhere));
        rig.countdowns.advance(59);
        EXPECT_FALSE(controller.importer().isImporting());

        rig.countdowns.advance(1);

        ASSERT_TRUE(spinUntil([&] { return rig.app.model->transcriptions().size() == 2; }));
        ASSERT_TRUE(spinUntil([&] { return !controller.importer().isImporting(); }));
        QStringList imported;
        for (const ActivityEntry& entry : rig.entries) {
            if (entry.level == ActivityEntry::Level::success)
                imported.append(entry.message);
        }
        ASSERT_EQ(imported.size(), 2);
        EXPECT_TRUE(imported[0].startsWith("Imported “a.wav” as “")) << imported[0].toStdString();
        EXPECT_TRUE(imported[1].startsWith("Imported “b.mp3” as “")) << imported[1].toStdString();
        const QStringList transcribed = rig.app.model->transcriptions().keys();
        for (const QString& recording : transcribed) {
            EXPECT_TRUE(QFile::exists(recording)) << recording.toStdString();
            EXPECT_TRUE(controller.library().item(recording)) << recording.toStdString();
        }
        const QString first = recordings + "/" + imported[0].section("“", 2).section("”", 0, 0) + ".m4a";
        EXPECT_TRUE(transcribed.contains(first)) << first.toStdString();
        const MainWindowSelection expected =
            c.leavesTheRecorder ? MainWindowSelection::recording(elsewhere) : MainWindowSelection::recording(first);
        EXPECT_EQ(controller.navigation().selection(), expected);
        EXPECT_TRUE(rig.defaults->boolValue(SettingsKeys::hasImportedRecordings).value_or(false));
    }
}

TEST(MainWindowController, RefusesDropsWhileTheRenameSheetIsOpen)
{
    MainWindowRig rig;
    const QString folder = freshFolder("Recordings");
    const QString recording = folder + "/2025-03-04 10.30 Call.m4a";
    QFile(recording).open(QIODevice::WriteOnly);
    rig.app.model->settings().setOutputFolder(folder);
    const QString file = tone(freshFolder("Sources"), "a.wav");
    rig.controller->show();
    ASSERT_TRUE(spinUntil([&] { return rig.controller->library().item(recording).has_value(); }));
    rig.controller->navigation().setRenaming(MainWindowNavigation::RenameRequest{recording});
    ASSERT_NE(rig.controller->view()->findChild<RenameRecordingSheet*>(), nullptr);
    ASSERT_TRUE(rig.controller->view()->showsSheet());

    EXPECT_FALSE(drop(rig.window(), {file}));

    EXPECT_TRUE(rig.controller->dropped().files().isEmpty());
    EXPECT_TRUE(rig.entries.isEmpty());
    EXPECT_FALSE(rig.controller->dropped().isTargeted());
}

TEST(MainWindowController, CancelledDropsAddNothing)
{
    MainWindowRig rig;
    rig.app.model->settings().setOutputFolder(freshFolder("Recordings"));
    const QString file = tone(freshFolder("Sources"), "a.wav");
    rig.controller->show();
    ASSERT_TRUE(drop(rig.window(), {file}));
    EXPECT_EQ(rig.entries.value(0).message, "Transcription of “a.wav” starts in 60 s (it can be cancelled until then)");

    rig.controller->dropped().cancel();
    rig.countdowns.advance(60);

    EXPECT_EQ(rig.logged().value(1), "Transcription of “a.wav” cancelled: nothing was added to the recordings");
    EXPECT_FALSE(rig.controller->importer().isImporting());
    EXPECT_TRUE(rig.app.model->transcriptions().isEmpty());
}

TEST(MainWindowController, AFileThatCannotBeImportedIsLoggedAndShownInTheAlert)
{
    MainWindowRig rig;
    rig.app.model->settings().setOutputFolder(freshFolder("Recordings"));
    const QString text = freshFolder("Sources") + "/c.wav";
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Only words, no sound.\n");
    }
    MainWindowController& controller = *rig.controller;
    controller.show();
    ASSERT_TRUE(drop(rig.window(), {text}));
    rig.countdowns.advance(60);

    ASSERT_TRUE(spinUntil([&] { return controller.navigation().fileProblem().has_value(); }));
    const ActivityEntry failure = rig.entries.last();
    EXPECT_EQ(failure.level, ActivityEntry::Level::error);
    EXPECT_EQ(failure.message, "Couldn't import “c.wav”");
    EXPECT_EQ(controller.navigation().fileProblem()->title, "Couldn't Import “c.wav”");
    EXPECT_EQ(controller.navigation().fileProblem()->message, failure.details.value_or(QString()));
    EXPECT_FALSE(failure.details.value_or(QString()).isEmpty());
    EXPECT_EQ(controller.navigation().selection(), MainWindowSelection::recorder());

    QMessageBox* alert = controller.view()->alert();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(spinUntil([&] { return alert->isVisible(); }));
    EXPECT_EQ(alert->text(), "Couldn't Import “c.wav”");
    EXPECT_EQ(alert->informativeText(), failure.details.value_or(QString()));
    saveScreenshot(*alert, "main-window-alert");

    alert->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(controller.navigation().fileProblem());
    ASSERT_TRUE(spinUntil([&] { return controller.view()->alert() == nullptr; }));

    controller.navigation().setFileProblem(MainWindowNavigation::FileProblem{QUuid::createUuid(), "Again", "Told again"});
    ASSERT_NE(controller.view()->alert(), nullptr);
    EXPECT_EQ(controller.view()->alert()->text(), "Again");
}

TEST(MainWindowController, ARecordingRenamedByTheRecorderIsFollowedByTheWindowAndThePlayer)
{
    MainWindowRig rig;
    const QString folder = freshFolder("Recordings");
    rig.app.model->settings().setOutputFolder(folder);
    const QString before = folder + "/2025-03-04 10.30 Call.m4a";
    const QString after = folder + "/2025-03-04 10.30 Budget.m4a";
    QFile(before).open(QIODevice::WriteOnly);
    MainWindowController& controller = *rig.controller;
    controller.show();
    ASSERT_TRUE(spinUntil([&] { return controller.library().item(before).has_value(); }));
    controller.navigation().open(before, false, std::nullopt);
    rig.sounds.addFile(before, 30);
    controller.player().play(before);
    ASSERT_TRUE(QFile::rename(before, after));
    RecordingLibrary::Item renamed = *controller.library().item(before);
    renamed.url = after;
    renamed.title = "Budget";

    controller.recordingRenamed({{before, after}}, before, renamed);

    EXPECT_EQ(controller.navigation().recording(), after);
    EXPECT_EQ(controller.player().url(), after);
    EXPECT_TRUE(controller.player().isPlaying());
    EXPECT_FALSE(controller.library().item(before));
    EXPECT_EQ(controller.library().item(after).value_or(RecordingLibrary::Item{}).title, "Budget");
}

TEST(MainWindowController, FocusSearchShowsTheWindowWithTheSearchFieldFocused)
{
    MainWindowRig rig;

    rig.controller->focusSearch();

    ASSERT_TRUE(rig.controller->window() && rig.window().isVisible());
    EXPECT_EQ(rig.controller->navigation().searchFieldRequests(), 1);
    auto* field = rig.controller->view()->sidebar()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(rig.window().focusWidget(), field);
}

TEST(MainWindowController, OpensTheWindowOnAnAnswerTheSpeakersTheRecorderAndTheAccountSheet)
{
    MainWindowRig rig;
    const QString recording = freshFolder("Recordings") + "/2025-03-04 10.30 Call.m4a";
    AnalysisPrompt prompt = rig.app.model->settings().analysisPrompts().value(0);

    rig.controller->showAnswer(recording, prompt.id);

    ASSERT_TRUE(rig.controller->window() && rig.window().isVisible());
    EXPECT_EQ(rig.controller->navigation().recording(), recording);
    EXPECT_EQ(rig.controller->navigation().shownDocument(), RecordingAnalysis::url(recording, prompt));

    rig.controller->show(recording, true);
    EXPECT_EQ(rig.controller->navigation().pendingNaming(), recording);
    EXPECT_FALSE(rig.controller->navigation().shownDocument());

    rig.controller->showRecorder();
    EXPECT_EQ(rig.controller->navigation().selection(), MainWindowSelection::recorder());

    rig.controller->showAccountSheet();
    EXPECT_TRUE(rig.controller->navigation().showsAccount());
    // No account sheet is built here: the request is taken back.
    EXPECT_TRUE(spinUntil([&] { return !rig.controller->navigation().showsAccount(); }));
}

} // namespace
} // namespace pm::test
