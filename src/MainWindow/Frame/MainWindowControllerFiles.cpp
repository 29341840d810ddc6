// The main window controller's files: drops, imports, and the library's relinks, tags and
// names that share a file.

#include "MainWindow/Frame/MainWindowController.h"

#include "App/AppModel.h"
#include "Core/SettingsKeys.h"
#include "Foundation/FilePaths.h"
#include "Foundation/QuotedText.h"
#include "Library/DroppedAudioFiles.h"
#include "Library/RecordingLibraryLinksChange.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/Frame/MainWindowFrame.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "Platform/UserDefaults.h"

#include <QUuid>

namespace pm {

namespace {

QString nameOf(const QString& path)
{
    return FilePaths::name(path).toString();
}

} // namespace

QString MainWindowController::describe(const QStringList& files)
{
    if (files.size() == 1)
        return QuotedText::curly(nameOf(files.first()));
    return tr("%1 dropped files").arg(files.size());
}

bool MainWindowController::dragEntered(const QMimeData* data)
{
    // An open sheet refuses the drag, and so does data without usable files. The highlight gets
    // the same answer as the drag, so it lights up only where a drop would be taken.
    const bool accepted = !m_view->showsSheet() && !DroppedAudioFiles::files(data).isEmpty();
    m_dropped->setTargeted(accepted);
    return accepted;
}

bool MainWindowController::dropped(const QMimeData* data)
{
    // Comes before the checks, so the highlight fades after a refused drop too.
    m_dropped->setTargeted(false);
    const QStringList files = DroppedAudioFiles::files(data);
    // Checked again here, as a sheet may have opened since the drag came in.
    if (m_view->showsSheet() || files.isEmpty())
        return false;
    filesDropped(files);
    return true;
}

void MainWindowController::filesDropped(const QStringList& files)
{
    m_dropped->add(files);
    // Names everything that waits, not just this drop: one file dropped while two others wait is
    // logged as "3 dropped files". The 60 s in the text is written out and has to stay in step
    // with kDropDelaySeconds.
    const QStringList waiting = m_dropped->files();
    record(ActivityEntry::Level::info, ActivityEntry::Category::transcription,
           tr("Transcription of %1 starts in 60 s (it can be cancelled until then)").arg(describe(waiting)),
           waiting.join(QLatin1Char('\n')));
    // imported() later compares against this selection to see whether the user has moved on.
    m_navigation->setSelection(MainWindowSelection::recorder());
    // Queued, so the drop event is finished before the window is raised.
    QMetaObject::invokeMethod(this, [this] { show(); }, Qt::QueuedConnection);
}

void MainWindowController::imported(const QString& source, const QString& recording, bool first)
{
    // Stored before anything else, so from here on hasRecorded() is true; that is why the watching
    // can start below without asking it.
    m_services.defaults->setBool(QString::fromLatin1(SettingsKeys::hasImportedRecordings), true);
    if (isVisible())
        m_library->startWatching();
    m_library->recordingAdded(recording);
    // Removing also tells whether the path was there. A first file from the panel opens at once; a
    // first dropped file opens only while the recorder is still selected; later files of a batch
    // never open.
    const bool wasDropped = m_droppedSources.remove(source);
    // A dropped file doesn't take the window from a recording the user went to meanwhile.
    if (first && (!wasDropped || m_navigation->selection() == MainWindowSelection::recorder()))
        m_navigation->open(recording, false, std::nullopt);
    record(ActivityEntry::Level::success, ActivityEntry::Category::recording,
           tr("Imported %1 as %2")
               .arg(QuotedText::curly(nameOf(source)), QuotedText::curly(FilePaths::nameWithoutExtension(recording))),
           source);
    // Each imported recording is transcribed, whether the window opened it or not.
    m_model.transcribe(recording, std::nullopt);
}

void MainWindowController::importFailed(const QString& source, const AppError& error)
{
    // Forgotten on failure too, so a second try from the panel isn't taken for a drop.
    m_droppedSources.remove(source);
    const QString name = QuotedText::curly(nameOf(source));
    record(ActivityEntry::Level::error, ActivityEntry::Category::recording, tr("Couldn't import %1").arg(name),
           error.localizedDescription());
    // The new ID tells two failures apart even when the file and the reason are the same.
    m_navigation->setFileProblem(MainWindowNavigation::FileProblem{
        QUuid::createUuid(),
        //: An alert's title. %1 = the file's name
        tr("Couldn't Import %1").arg(name), error.localizedDescription()});
}

// Used for renames by the app model and for relinks by the library. The player gets a new path
// only if it holds a file that moved.
void MainWindowController::followMoves(const QList<RecordingFiles::Move>& moves)
{
    m_navigation->filesMoved(moves);
    for (const RecordingFiles::Move& move : moves) {
        if (m_player->url() == move.from)
            m_player->setURL(move.to);
    }
}

// A relink or a set of shared names is logged as one entry and ends there. Any other kind falls
// through to the tags, where one change can report both successes and failures.
void MainWindowController::linksChanged(const RecordingLibrary::LinksChange& change)
{
    using Level = ActivityEntry::Level;
    using Category = ActivityEntry::Category;
    if (change.kind == RecordingLibrary::LinksChange::Kind::relinked) {
        followMoves(change.moves);
        // The app model is told only here: in recordingRenamed() it made the rename itself.
        m_model.filesMoved(change.moves);
        QStringList lines;
        for (const RecordingFiles::Move& move : change.moves)
            lines.append(nameOf(move.from) + QStringLiteral(" → ") + nameOf(move.to));
        const QString message = change.moves.size() == 1
                                    ? tr("Renamed a file to follow its recording again")
                                    : tr("Renamed %1 files to follow their recording again").arg(change.moves.size());
        record(Level::info, Category::recording, message, lines.join(QLatin1Char('\n')));
        return;
    }
    if (change.kind == RecordingLibrary::LinksChange::Kind::shared) {
        QStringList lines;
        // Each inner list holds the names of one file, joined as "a.m4a = b.m4a". A single list of
        // three names gives "3 names share one file"; two lists give "2 files have more than one
        // name".
        for (const QStringList& names : change.sharedNames) {
            QStringList shown;
            for (const QString& name : names)
                shown.append(nameOf(name));
            lines.append(shown.join(QStringLiteral(" = ")));
        }
        //: The names are hard links of one file; the details list them, one file a line
        const QString message = change.sharedNames.size() == 1
                                    ? tr("%1 names share one file: they are neither tagged nor renamed")
                                          .arg(change.sharedNames.first().size())
                                    : tr("%1 files have more than one name: they are neither tagged nor renamed")
                                          .arg(change.sharedNames.size());
        record(Level::info, Category::recording, message, lines.join(QLatin1Char('\n')));
        return;
    }
    // A change with nothing but failures writes no entry about tagged files.
    if (!change.tagged.isEmpty()) {
        const QString message =
            change.tagged.size() == 1
                ? tr("Tagged %1 with its title, date and ID").arg(QuotedText::curly(nameOf(change.tagged.first())))
                : tr("Tagged %1 audio files with their recording's title, date and ID").arg(change.tagged.size());
        record(Level::info, Category::recording, message, change.taggedNames);
    }
    // One warning for each file, as each has its own reason.
    for (const RecordingLibrary::LinksChange::Failure& failure : change.failures)
        record(Level::warning, Category::recording, tr("Couldn't tag %1").arg(QuotedText::curly(nameOf(failure.url))),
               failure.reason);
}

} // namespace pm
