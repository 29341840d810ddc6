// Renaming a recording, with its undo and redo.

#include "MainWindow/RecordingActions.h"

#include "MainWindow/MainWindowNavigation.h"
#include "Platform/FileDates.h"

namespace pm {

void RecordingActions::rename(const RecordingLibrary::Item& item, const QString& title)
{
    const RecordingFiles::Renaming plan = RecordingFiles::renaming(item, title);
    if (plan.moves.isEmpty())
        return;
    if (!canChange(item.url))
        throw Busy();
    const QString oldName = item.baseName();
    try {
        RecordingFiles::apply(plan.moves);
    } catch (const std::exception& error) {
        //: %1 = the recording's file name without extension
        m_effects.log(ActivityEntry::Level::error, tr("Couldn't rename “%1”").arg(oldName),
                      AppError::description(error));
        throw;
    }

    // Only now that every file has its new name: a failed move changes no title line.
    RecordingLibrary::Item renamed = plan.renamed;
    const QString newName = renamed.baseName();
    QList<FileRevision> revisions;
    if (item.hasTranscript()) {
        if (auto revision = RecordingFiles::retitleTranscript(renamed.transcriptURL(), oldName, newName)) {
            revisions.append(*revision);
            renamed.transcriptModified = FileDates::modificationDate(revision->url);
        }
    }
    for (RecordingLibrary::Edit& edit : renamed.edits) {
        if (auto revision = RecordingFiles::retitleTranscript(edit.url, oldName, newName)) {
            revisions.append(*revision);
            edit.modified = FileDates::modificationDate(edit.url);
        }
    }

    follow(plan.moves, item, renamed);
    //: %1 = the recording's old file name, %2 = its new one (both without extension)
    log(tr("Renamed “%1” to “%2”").arg(oldName, newName), renames(plan.moves));
    registerUndo(tr("Rename"), [renamed, item, moves = plan.moves, revisions](RecordingActions& actions) {
        actions.renameBack(renamed, item, moves, revisions);
    });
}

void RecordingActions::renameBack(const RecordingLibrary::Item& from, const RecordingLibrary::Item& to,
                                  const QList<RecordingFiles::Move>& moves, const QList<FileRevision>& revisions)
{
    FileRevision::apply(FileRevision::turned(revisions));
    const QList<RecordingFiles::Move> back = reversed(moves);
    try {
        RecordingFiles::apply(back);
    } catch (const std::exception& error) {
        // Every file kept its new name: so do the title lines.
        FileRevision::apply(revisions);
        //: %1 = the recording's file name without extension, %2 = why it failed
        report(tr("Couldn't Undo Rename"),
               tr("“%1” couldn't be renamed back: %2").arg(from.baseName(), AppError::description(error)));
        return;
    }
    follow(back, from, to);
    m_navigation.setSelection(MainWindowSelection::recording(to.url));
    //: %1 = the recording's file name before the undo, %2 = the name it has again
    log(tr("Renamed “%1” back to “%2”").arg(from.baseName(), to.baseName()), renames(back));
    registerUndo(tr("Rename"), [to, from, moves, revisions](RecordingActions& actions) {
        actions.renameAgain(to, from, moves, revisions);
    });
}

void RecordingActions::renameAgain(const RecordingLibrary::Item& from, const RecordingLibrary::Item& to,
                                   const QList<RecordingFiles::Move>& moves, const QList<FileRevision>& revisions)
{
    try {
        RecordingFiles::apply(moves);
    } catch (const std::exception& error) {
        //: %1 = the recording's file name without extension, %2 = why it failed
        report(tr("Couldn't Redo Rename"),
               tr("“%1” couldn't be renamed again: %2").arg(from.baseName(), AppError::description(error)));
        return;
    }
    FileRevision::apply(revisions);
    follow(moves, from, to);
    m_navigation.setSelection(MainWindowSelection::recording(to.url));
    //: %1 = the recording's old file name, %2 = its new one (both without extension)
    log(tr("Renamed “%1” to “%2” again").arg(from.baseName(), to.baseName()), renames(moves));
    registerUndo(tr("Rename"), [to, from, moves, revisions](RecordingActions& actions) {
        actions.renameBack(to, from, moves, revisions);
    });
}

} // namespace pm
