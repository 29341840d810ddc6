/*
 * Runs the groups one after another inside a temporary folder and gives them the helpers they
 * share. A run makes the folder, then hands this same object to each group in turn, so what one
 * step stores, such as the path of the synthetic recordings, is there for the steps after it. The
 * helpers for asynchronous work start it and then turn the main loop until a condition holds or a
 * limit passes; refresh and load count a missed limit as a failure. Nothing here blocks the main
 * thread without turning the loop.
 */
#include "SelfTests/MainWindow/MainWindowChecks.h"

#include "Library/RecordingLibrary.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "Platform/TextFiles.h"
#include "Platform/UndoManager.h"
#include "SelfTests/Frame/Waits.h"
#include "SelfTests/MainWindow/MainWindowDropChecks.h"
#include "SelfTests/MainWindow/MainWindowEditedCopyChecks.h"
#include "SelfTests/MainWindow/MainWindowImportChecks.h"
#include "SelfTests/MainWindow/MainWindowLinkChecks.h"
#include "SelfTests/MainWindow/MainWindowListingChecks.h"
#include "SelfTests/MainWindow/MainWindowMenuChecks.h"
#include "SelfTests/MainWindow/MainWindowMigrationChecks.h"
#include "SelfTests/MainWindow/MainWindowNameChecks.h"
#include "SelfTests/MainWindow/MainWindowNavigationChecks.h"
#include "SelfTests/MainWindow/MainWindowPlayerChecks.h"
#include "SelfTests/MainWindow/MainWindowRenameAndTrashChecks.h"
#include "SelfTests/MainWindow/MainWindowSearchChecks.h"
#include "SelfTests/MainWindow/MainWindowShellChecks.h"
#include "SelfTests/MainWindow/MainWindowTranscriptChecks.h"
#include "SelfTests/MainWindow/MainWindowTranscriptionStateChecks.h"
#include "SelfTests/MainWindow/MainWindowWatcherChecks.h"

#include <QFileInfo>

namespace pm {

namespace {

// Both limits are in seconds and are upper bounds: a wait ends as soon as its condition holds, so
// raising one costs time only when something hangs.
constexpr double kListingLimit = 10;
constexpr double kLoadLimit = 10;

} // namespace

const QString& MainWindowChecks::meet()
{
    static const QString name = QStringLiteral("2026-09-26 14.03 Google Meet");
    return name;
}

const QString& MainWindowChecks::transcript()
{
    // The text opens with meet() itself, so a check can replace that name to get the transcript of
    // another recording, as makeInterview does. Built once, on the first call; callers that want a
    // variant have to change a copy.
    static const QString text = meet()
        + QStringLiteral("\nTranscribed with gemini-3.5-transcribe \u00B7 1 min\n"
                         "\n"
                         "[00:00:00] Speaker 1: Hello everyone, thanks for joining.\n"
                         "[00:00:01] Speaker 2: Hi!\n"
                         "[00:00:01] Speaker 1: Let's start.\n");
    return text;
}

int MainWindowChecks::runMainWindowChecks(const QStringList&)
{
    MainWindowChecks checks;
    return checks.run();
}

QList<MainWindowChecks::Group> MainWindowChecks::groups()
{
    // The order matters. The second step stores the folder that recordings() returns, and a step
    // that passes recordings() on would hand over an empty path if it ran earlier. Each step reads
    // it when it runs, not when this list is built.
    return {
        [](MainWindowChecks& checks) { MainWindowNameChecks(checks).checkNames(); },
        [](MainWindowChecks& checks) { checks.m_recordings = checks.makeRecordings(); },
        [](MainWindowChecks& checks) { MainWindowListingChecks(checks).checkListing(checks.recordings()); },
        [](MainWindowChecks& checks) { MainWindowListingChecks(checks).checkDurations(checks.recordings()); },
        [](MainWindowChecks& checks) { MainWindowListingChecks(checks).checkFolderStates(checks.recordings()); },
        [](MainWindowChecks& checks) { MainWindowWatcherChecks(checks).checkWatcher(); },
        [](MainWindowChecks& checks) { MainWindowWatcherChecks(checks).checkLiveUpdates(); },
        [](MainWindowChecks& checks) { MainWindowTranscriptChecks(checks).checkTranscriptLoading(checks.recordings()); },
        [](MainWindowChecks& checks) { MainWindowTranscriptChecks(checks).checkTranscriptText(); },
        [](MainWindowChecks& checks) { MainWindowShellChecks(checks).checkSigning(); },
        [](MainWindowChecks& checks) { MainWindowShellChecks(checks).checkLanguageMenu(); },
        [](MainWindowChecks& checks) { MainWindowShellChecks(checks).checkQuitReasons(); },
        [](MainWindowChecks& checks) { MainWindowNavigationChecks(checks).checkNavigation(checks.recordings()); },
        [](MainWindowChecks& checks) { MainWindowSearchChecks(checks).checkSearch(checks.recordings()); },
        [](MainWindowChecks& checks) { MainWindowMenuChecks(checks).checkMenus(checks.recordings()); },
        [](MainWindowChecks& checks) { MainWindowRenameAndTrashChecks(checks).checkRenameAndTrash(); },
        [](MainWindowChecks& checks) { MainWindowLinkChecks(checks).checkLinks(); },
        [](MainWindowChecks& checks) { MainWindowEditedCopyChecks(checks).checkEditedCopies(); },
        [](MainWindowChecks& checks) { MainWindowImportChecks(checks).checkAudioImport(); },
        [](MainWindowChecks& checks) { MainWindowDropChecks(checks).checkDroppedFiles(); },
        [](MainWindowChecks& checks) { MainWindowMigrationChecks(checks).checkFolderMigration(); },
        [](MainWindowChecks& checks) { MainWindowTranscriptionStateChecks(checks).checkTranscriptionStates(checks.recordings()); },
        [](MainWindowChecks& checks) { MainWindowTranscriptionStateChecks(checks).checkProgressFraction(); },
        [](MainWindowChecks& checks) { MainWindowPlayerChecks(checks).checkPlayer(checks.recordings()); },
    };
}

MainWindowChecks::MainWindowChecks()
    : m_root(QStringLiteral("main-window"))
{
}

int MainWindowChecks::run(const QList<Group>& groups)
{
    // An exception from a group leaves the loop, so the groups after it don't run, while the
    // summary below is still printed and gives the exit code.
    suiteRun().guarded(QStringLiteral("writing the synthetic files"), [&] {
        m_root.runWithin([&] {
            for (const Group& group : groups)
                group(*this);
        });
    });
    return suiteRun().finish({QStringLiteral("\nMain window: {passed} passed, {failed} failed")});
}


void MainWindowChecks::fail(const QString& label)
{
    suiteRun().check(false, label);
}

void MainWindowChecks::wait(double seconds)
{
    SelfTest::Waits::pause(seconds);
}

bool MainWindowChecks::waitUntil(double seconds, const std::function<bool()>& condition)
{
    return SelfTest::Waits::until(seconds, condition);
}

RecordingActions::VisibleRecordings MainWindowChecks::listedRecordings(const RecordingLibrary& library)
{
    // The library is captured by reference and read at each call, so the actions see its order as
    // it is then, not as it was here. The library has to outlive the returned function.
    return [&library] {
        QStringList urls;
        for (const RecordingLibrary::Item& item : library.items())
            urls.append(item.url);
        return urls;
    };
}

void MainWindowChecks::undoStep(UndoManager& undo, const std::function<void()>& action)
{
    // The group is closed on both ways out. Left open after a throw, it would take in the steps
    // registered later, and one Undo would then revert several of them.
    undo.beginUndoGrouping();
    try {
        action();
    } catch (...) {
        undo.endUndoGrouping();
        throw;
    }
    undo.endUndoGrouping();
}

void MainWindowChecks::settle(const RecordingActions& actions)
{
    // Running out of time adds no failure here, unlike in refresh() and load().
    waitUntil(10, [&actions] { return !actions.isMovingFiles(); });
}

QString MainWindowChecks::fileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    return names.join(QStringLiteral(", "));
}

std::optional<QString> MainWindowChecks::firstLine(const QString& path)
{
    const std::optional<QString> text = TextFiles::readUTF8(path);
    if (!text)
        return std::nullopt;
    // Without a line feed this is the whole text, and for an empty file an empty string, which
    // callers can tell from the none of an unreadable file. "Title\nBody" gives "Title".
    return text->section(u'\n', 0, 0);
}

void MainWindowChecks::refresh(RecordingLibrary& library)
{
    library.refresh();
    if (!waitUntil(kListingLimit, [&library] { return !library.isRefreshing(); }))
        fail(QStringLiteral("listing ") + library.folder() + QStringLiteral(" in time"));
}

QString MainWindowChecks::dateText(const std::optional<QDateTime>& date)
{
    return date ? date->toLocalTime().toString(Qt::ISODate) : QStringLiteral("nil");
}

void MainWindowChecks::load(RecordingDetailModel& model, const QString& url)
{
    // Read before the load starts: a load that ended inside the call would otherwise be in the
    // number already, and the wait would run to its limit. With 2 loads counted before, the wait
    // ends once the count is 3.
    const int before = model.loadCount();
    model.load(url);
    if (!waitUntil(kLoadLimit, [&] { return model.loadCount() > before; }))
        fail(QStringLiteral("loading ") + QFileInfo(url).fileName() + QStringLiteral(" in time"));
}

} // namespace pm
