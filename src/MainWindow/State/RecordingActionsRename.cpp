// Renaming a recording, with its undo and redo.

#include "MainWindow/State/RecordingActions.h"

#include "Library/MovedPaths.h"
#include "Library/TitleLineNotes.h"
#include "MainWindow/State/MainWindowNavigation.h"

namespace pm {

namespace {

QStringList paths(const QList<FileRevision>& revisions)
{
    QStringList paths;
    for (const FileRevision& revision : revisions)
        paths.append(revision.url);
    return paths;
}

} // namespace

void RecordingActions::rename(const RecordingLibrary::Item& item, const QString& title, RenameDone done)
{
    // The plan comes before the busy check, so a bad title throws whatever the recording is doing,
    // and a title that moves nothing counts as done even while it is busy. In that case `done` is
    // called before rename returns, and nothing is logged or registered for undo.
    const RecordingFiles::Renaming plan = RecordingFiles::renaming(item, title);
    if (plan.moves.isEmpty()) {
        if (done)
            done(std::nullopt);
        return;
    }
    if (!canChange(item.url))
        throw Busy();
    // The job works on copies of the item and the plan, while later() is taken here, as the rename
    // starts, and not when the files have moved.
    moveInBackground<RecordingFiles::Renamed>(
        {item.url},
        [item, plan] { return RecordingFiles::rename(item, plan, RecordingFiles::TitleLines::transcriptAndEdits); },
        [this, item, plan, later = later(), done = std::move(done)](const Moved<RecordingFiles::Renamed>& moved) {
            if (moved.result) {
                renamed(item, plan, *moved.result, later);
            } else {
                //: %1 = the recording's file name without extension
                m_effects.log(ActivityEntry::Level::error, tr("Couldn't rename “%1”").arg(item.baseName()),
                              moved.failure);
            }
            // Told last, so on success the list and the navigation already follow the new name.
            if (done)
                done(moved.result ? std::nullopt : std::optional<QString>(moved.failure));
        });
}

void RecordingActions::renamed(const RecordingLibrary::Item& item, const RecordingFiles::Renaming& plan,
                               const RecordingFiles::Renamed& done, const Later& later)
{
    const RecordingLibrary::Item& renamed = done.item;
    const QList<FileRevision>& revisions = done.revisions;
    follow(plan.moves, item, renamed);
    //: %1 = the recording's old file name, %2 = its new one (both without extension)
    log(tr("Renamed “%1” to “%2”").arg(item.baseName(), renamed.baseName()), renames(plan.moves));
    // The step swaps the two items: after Call became Interview, it calls renameBack from
    // Interview to Call, but hands over the moves as they were made, and renameBack reverses them
    // itself.
    registerUndo(later, tr("Rename"), [renamed, item, moves = plan.moves, revisions](RecordingActions& actions) {
        actions.renameBack(renamed, item, moves, revisions);
    });
}

void RecordingActions::renameBack(const RecordingLibrary::Item& from, const RecordingLibrary::Item& to,
                                  const QList<RecordingFiles::Move>& moves, const QList<FileRevision>& revisions)
{
    const QList<RecordingFiles::Move> back = reversed(moves);
    // Both paths are held, since the files stand under one name before the move and under the
    // other after it.
    moveInBackground<bool>(
        {from.url, to.url},
        [from, to, back, revisions] {
            TitleLineNotes::noted(paths(revisions), from.baseName(), to.baseName(), back, [&] {
                // The revisions name files by their new paths, so the old title lines have to be
                // written before the files move away from there. If this write throws, no file has
                // been moved yet.
                FileRevision::apply(FileRevision::turned(revisions));
                try {
                    RecordingFiles::apply(back);
                } catch (...) {
                    // Every file kept its new name: so do the title lines.
                    FileRevision::apply(revisions);
                    // Thrown on, so that moveInBackground turns it into the failure sentence and
                    // nothing follows the files.
                    throw;
                }
            });
            return true;
        },
        [this, from, to, moves, back, revisions, later = later()](const Moved<bool>& moved) {
            if (!moved.result) {
                //: %1 = the recording's file name without extension, %2 = why it failed
                report(tr("Couldn't Undo Rename"),
                       tr("“%1” couldn't be renamed back: %2").arg(from.baseName(), moved.failure));
                return;
            }
            follow(back, from, to);
            m_navigation.setSelection(MainWindowSelection::recording(to.url));
            //: %1 = the recording's file name before the undo, %2 = the name it has again
            log(tr("Renamed “%1” back to “%2”").arg(from.baseName(), to.baseName()), renames(back));
            // Redo gets the forward moves, not the reversed ones used here, so that undo and redo
            // can alternate on the same lists.
            registerUndo(later, tr("Rename"), [to, from, moves, revisions](RecordingActions& actions) {
                actions.renameAgain(to, from, moves, revisions);
            });
        });
}

void RecordingActions::renameAgain(const RecordingLibrary::Item& from, const RecordingLibrary::Item& to,
                                   const QList<RecordingFiles::Move>& moves, const QList<FileRevision>& revisions)
{
    // Before the redo the files carry their old names, while the revisions carry the new ones:
    // with a move from Call.txt to Interview.txt, the revision's Interview.txt is mapped to
    // Call.txt, the name that is noted.
    const MovedPaths before(reversed(moves));
    QStringList titled;
    for (const QString& path : paths(revisions))
        titled.append(before.of(path));
    moveInBackground<bool>(
        {from.url, to.url},
        [from, to, moves, revisions, titled] {
            TitleLineNotes::noted(titled, from.baseName(), to.baseName(), moves, [&] {
                // The opposite order to renameBack: the files have to be at their new paths before
                // the revisions, which name those paths, can be written.
                RecordingFiles::apply(moves);
                FileRevision::apply(revisions);
            });
            return true;
        },
        [this, from, to, moves, revisions, later = later()](const Moved<bool>& moved) {
            if (!moved.result) {
                //: %1 = the recording's file name without extension, %2 = why it failed
                report(tr("Couldn't Redo Rename"),
                       tr("“%1” couldn't be renamed again: %2").arg(from.baseName(), moved.failure));
                return;
            }
            follow(moves, from, to);
            m_navigation.setSelection(MainWindowSelection::recording(to.url));
            //: %1 = the recording's old file name, %2 = its new one (both without extension)
            log(tr("Renamed “%1” to “%2” again").arg(from.baseName(), to.baseName()), renames(moves));
            registerUndo(later, tr("Rename"), [to, from, moves, revisions](RecordingActions& actions) {
                actions.renameBack(to, from, moves, revisions);
            });
        });
}

} // namespace pm
