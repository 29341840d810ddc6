// Renaming a recording, with its undo and redo.

#include "MainWindow/State/RecordingActions.h"

#include "Foundation/FilePaths.h"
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
    const RecordingFiles::Renaming plan = RecordingFiles::renaming(item, title);
    if (plan.moves.isEmpty()) {
        if (done)
            done(std::nullopt);
        return;
    }
    if (!canChange(item.url))
        throw Busy();
    const QString key = FilePaths::standardized(item.url);
    m_renaming.insert(key);
    struct Outcome {
        std::optional<RecordingFiles::Renamed> renamed;
        QString failure;
    };
    // Moves and rewrites that began are finished even when the window goes: the job doesn't
    // look at its token.
    m_work.start<Outcome>(
        [item, plan](const std::stop_token&) {
            Outcome outcome;
            try {
                outcome.renamed = RecordingFiles::rename(item, plan, RecordingFiles::TitleLines::transcriptAndEdits);
            } catch (const std::exception& error) {
                outcome.failure = AppError::description(error);
            }
            return outcome;
        },
        [this, key, item, plan, done = std::move(done)](const Outcome& outcome) {
            m_renaming.remove(key);
            if (outcome.renamed) {
                renamed(item, plan, *outcome.renamed);
            } else {
                //: %1 = the recording's file name without extension
                m_effects.log(ActivityEntry::Level::error, tr("Couldn't rename “%1”").arg(item.baseName()),
                              outcome.failure);
            }
            if (done)
                done(outcome.renamed ? std::nullopt : std::optional<QString>(outcome.failure));
        });
}

void RecordingActions::renamed(const RecordingLibrary::Item& item, const RecordingFiles::Renaming& plan,
                               const RecordingFiles::Renamed& done)
{
    const RecordingLibrary::Item& renamed = done.item;
    const QList<FileRevision>& revisions = done.revisions;
    follow(plan.moves, item, renamed);
    //: %1 = the recording's old file name, %2 = its new one (both without extension)
    log(tr("Renamed “%1” to “%2”").arg(item.baseName(), renamed.baseName()), renames(plan.moves));
    registerUndo(tr("Rename"), [renamed, item, moves = plan.moves, revisions](RecordingActions& actions) {
        actions.renameBack(renamed, item, moves, revisions);
    });
}

void RecordingActions::renameBack(const RecordingLibrary::Item& from, const RecordingLibrary::Item& to,
                                  const QList<RecordingFiles::Move>& moves, const QList<FileRevision>& revisions)
{
    const QList<RecordingFiles::Move> back = reversed(moves);
    try {
        TitleLineNotes::noted(paths(revisions), from.baseName(), to.baseName(), back, [&] {
            FileRevision::apply(FileRevision::turned(revisions));
            try {
                RecordingFiles::apply(back);
            } catch (...) {
                // Every file kept its new name: so do the title lines.
                FileRevision::apply(revisions);
                throw;
            }
        });
    } catch (const std::exception& error) {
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
    const MovedPaths before(reversed(moves));
    QStringList titled;
    for (const QString& path : paths(revisions))
        titled.append(before.of(path));
    try {
        TitleLineNotes::noted(titled, from.baseName(), to.baseName(), moves, [&] {
            RecordingFiles::apply(moves);
            FileRevision::apply(revisions);
        });
    } catch (const std::exception& error) {
        //: %1 = the recording's file name without extension, %2 = why it failed
        report(tr("Couldn't Redo Rename"),
               tr("“%1” couldn't be renamed again: %2").arg(from.baseName(), AppError::description(error)));
        return;
    }
    follow(moves, from, to);
    m_navigation.setSelection(MainWindowSelection::recording(to.url));
    //: %1 = the recording's old file name, %2 = its new one (both without extension)
    log(tr("Renamed “%1” to “%2” again").arg(from.baseName(), to.baseName()), renames(moves));
    registerUndo(tr("Rename"), [to, from, moves, revisions](RecordingActions& actions) {
        actions.renameBack(to, from, moves, revisions);
    });
}

} // namespace pm
