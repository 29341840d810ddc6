// Moving a recording or one of its edited copies to the Trash and back, and the undo of an
// edited copy just made.

#include "MainWindow/State/RecordingActions.h"

#include "Foundation/FilePaths.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/State/MainWindowNavigation.h"

namespace pm {

namespace {

// Works on its own copy of the item and matches edits by path; an edit that isn't listed leaves
// the list of edits as it was.
RecordingLibrary::Item withoutEdit(RecordingLibrary::Item item, const RecordingLibrary::Edit& edit)
{
    item.edits.removeIf([&](const RecordingLibrary::Edit& listed) { return listed.url == edit.url; });
    return item;
}

} // namespace

void RecordingActions::moveToTrash(const RecordingLibrary::Item& item)
{
    // A recording that may not change is passed over silently. Redo comes through here too, so the
    // check is made again then.
    if (!canChange(item.url))
        return;
    // Chosen now, while the recording is still in the sidebar: once it has left the list, its
    // neighbours couldn't be found from it.
    const MainWindowSelection next = selection(item.url);
    const QStringList files = item.allFiles();
    // Stopped before the job starts, so that the player isn't on a file as it goes; playback of
    // another recording's file runs on.
    if (m_player.url() && files.contains(*m_player.url()))
        m_player.stop();
    // runMove and not moveInBackground: the failure text needs the list of stranded files, which
    // is known only inside the job, so the job catches the error itself and builds the whole
    // message.
    runMove<QList<RecordingFiles::Move>>(
        {item.url},
        [files, trasher = m_trasher] {
            Moved<QList<RecordingFiles::Move>> moved;
            QList<RecordingFiles::Move> stranded;
            try {
                moved.result = RecordingFiles::trash(files, trasher, &stranded);
            } catch (const std::exception& error) {
                moved.failure = trashFailure(error, files, stranded);
            }
            return moved;
        },
        [this, item, next, later = later()](const Moved<QList<RecordingFiles::Move>>& moved) {
            if (moved.result) {
                trashed(item, next, *moved.result, later);
            } else {
                //: %1 = the recording's title
                report(tr("Couldn't Move “%1” to the Trash").arg(item.title), moved.failure);
            }
        });
}

void RecordingActions::trashed(const RecordingLibrary::Item& item, const MainWindowSelection& next,
                               const QList<RecordingFiles::Move>& moves, const Later& later)
{
    m_library.recordingChanged(item.url, std::nullopt);
    // The user may have picked something else while the files were moving; that choice stays.
    // `next` is used only if the trashed recording is still the one selected.
    if (m_navigation.recording() == FilePaths::standardized(item.url))
        m_navigation.setSelection(next);
    m_effects.recordingTrashed(item.url);
    //: %1 = the recording's file name without extension
    log(tr("Moved “%1” to the Trash").arg(item.baseName()), names(moves));
    // The item is kept as it was before the move, so that putBack can list it again without
    // reading the folder.
    registerUndo(later, tr("Move to Trash"), [item, moves](RecordingActions& actions) { actions.putBack(item, moves); });
}

QString RecordingActions::trashFailure(const std::exception& error, const QStringList& files,
                                       const QList<RecordingFiles::Move>& stranded)
{
    QStringList lines{AppError::description(error)};
    if (stranded.isEmpty()) {
        lines.append(tr("Its files are where they were: you can delete them in the file manager."));
        return lines.join(u'\n');
    }
    // In the recording's order of files, whatever order they were tried back in.
    for (const QString& file : files) {
        for (const RecordingFiles::Move& move : stranded) {
            if (move.from == file) {
                //: %1 = a file's name, %2 = the place of the file in the Trash
                lines.append(tr("“%1” couldn't come back from the Trash: it is at “%2”.").arg(fileName(file), move.to));
            }
        }
    }
    lines.append(tr("Its other files are where they were: you can delete them in the file manager."));
    return lines.join(u'\n');
}

void RecordingActions::putBack(const RecordingLibrary::Item& item, const QList<RecordingFiles::Move>& moves)
{
    moveInBackground<bool>(
        {item.url},
        [back = reversed(moves)] {
            RecordingFiles::apply(back);
            return true;
        },
        [this, item, moves, later = later()](const Moved<bool>& moved) {
            if (!moved.result) {
                //: %1 = the recording's title
                report(tr("Couldn't Put “%1” Back").arg(item.title),
                       //: %1 = why the files couldn't be moved
                       tr("Its files couldn't be moved back from the Trash: %1").arg(moved.failure));
                return;
            }
            // No earlier entry is given, as the recording had left the list. The files are back at
            // their old paths, so the item held since the move to the Trash fits again and follow
            // isn't needed.
            m_library.recordingChanged(std::nullopt, item);
            m_navigation.setSelection(MainWindowSelection::recording(item.url));
            //: %1 = the recording's file name without extension
            log(tr("Put “%1” back from the Trash").arg(item.baseName()), names(moves));
            // Redo is a new move to the Trash and not a replay of `moves`: the places in the Trash
            // are found afresh, and the undo registered after it gets the new ones.
            registerUndo(later, tr("Move to Trash"), [item](RecordingActions& actions) { actions.moveToTrash(item); });
        });
}

void RecordingActions::trashEdit(const RecordingLibrary::Edit& edit, const QString& recording,
                                 std::function<void(const QList<RecordingFiles::Move>& moves)> then)
{
    // Holds the whole recording, not just the copy, so canChange refuses a rename of it until the
    // copy has gone.
    moveInBackground<QList<RecordingFiles::Move>>(
        {recording}, [url = edit.url, trasher = m_trasher] { return RecordingFiles::trash({url}, trasher); },
        [this, edit, then = std::move(then)](const Moved<QList<RecordingFiles::Move>>& moved) {
            if (!moved.result) {
                //: %1 = the edited copy's name
                report(tr("Couldn't Move “%1” to the Trash").arg(edit.name), moved.failure);
                return;
            }
            // The copy stops being shown before `then` takes it off the list; another document
            // shown meanwhile stays.
            if (m_navigation.shownDocument() == FilePaths::standardized(edit.url))
                m_navigation.setShownDocument(std::nullopt);
            then(*moved.result);
        });
}

void RecordingActions::moveEditBack(const RecordingLibrary::Edit& edit, const QString& recording,
                                    const QList<RecordingFiles::Move>& moves, std::function<void()> then)
{
    // Leaves listing and showing the copy to `then`, as the callers do that differently.
    moveInBackground<bool>(
        {recording},
        [back = reversed(moves)] {
            RecordingFiles::apply(back);
            return true;
        },
        [this, edit, then = std::move(then)](const Moved<bool>& moved) {
            if (!moved.result) {
                //: %1 = the edited copy's name
                report(tr("Couldn't Put “%1” Back").arg(edit.name),
                       //: %1 = why the file couldn't be moved
                       tr("It couldn't be moved back from the Trash: %1").arg(moved.failure));
                return;
            }
            then();
        });
}

void RecordingActions::editMade(const RecordingLibrary::Edit& edit, const QString& recording)
{
    editMade(edit, recording, later());
}

void RecordingActions::editMade(const RecordingLibrary::Edit& edit, const QString& recording, const Later& later)
{
    if (const std::optional<RecordingLibrary::Item> listed = m_library.item(recording))
        m_library.recordingChanged(listed->url, listed->addingEdit(edit));
    // Shown only while its recording is selected, so that a copy that comes late doesn't replace
    // what the user looks at now.
    if (m_navigation.recording() == FilePaths::standardized(recording))
        m_navigation.setShownDocument(edit.url);
    registerUndo(later, tr("Make Edited Copy"),
                 [edit, recording](RecordingActions& actions) { actions.unmakeEdit(edit, recording); });
}

void RecordingActions::unmakeEdit(const RecordingLibrary::Edit& edit, const QString& recording)
{
    // later() is taken as the undo runs, not once the copy has gone, so the redo step belongs to
    // this undo whatever was done meanwhile.
    trashEdit(edit, recording, [this, edit, recording, later = later()](const QList<RecordingFiles::Move>& moves) {
        if (const std::optional<RecordingLibrary::Item> listed = m_library.item(recording))
            m_library.recordingChanged(listed->url, withoutEdit(*listed, edit));
        //: %1 = the edited copy's file name
        log(tr("Moved the edited copy “%1” to the Trash (Undo Make Edited Copy)").arg(fileName(edit.url)));
        registerUndo(later, tr("Make Edited Copy"), [edit, recording, moves](RecordingActions& actions) {
            actions.remakeEdit(edit, recording, moves);
        });
    });
}

void RecordingActions::remakeEdit(const RecordingLibrary::Edit& edit, const QString& recording,
                                  const QList<RecordingFiles::Move>& moves)
{
    moveEditBack(edit, recording, moves, [this, edit, recording, later = later()] {
        //: %1 = the edited copy's file name
        log(tr("Put the edited copy “%1” back (Redo Make Edited Copy)").arg(fileName(edit.url)));
        // Passes on the `later` taken as the redo began; the two-argument overload would take a
        // new one now, after the move has ended.
        editMade(edit, recording, later);
    });
}

void RecordingActions::moveEditToTrash(const RecordingLibrary::Edit& edit, const RecordingLibrary::Item& item)
{
    trashEdit(edit, item.url, [this, edit, item, later = later()](const QList<RecordingFiles::Move>& moves) {
        // The recording as it is listed now: another change may have come meanwhile.
        const RecordingLibrary::Item listed = m_library.item(item.url).value_or(item);
        m_library.recordingChanged(listed.url, withoutEdit(listed, edit));
        //: %1 = the edited copy's file name
        log(tr("Moved “%1” to the Trash").arg(fileName(edit.url)));
        // Keeps the recording's path and not the item, so that putEditBack adds the copy to the
        // entry listed at that time.
        registerUndo(later, tr("Move to Trash"), [edit, recording = item.url, moves](RecordingActions& actions) {
            actions.putEditBack(edit, recording, moves);
        });
    });
}

void RecordingActions::putEditBack(const RecordingLibrary::Edit& edit, const QString& recording,
                                   const QList<RecordingFiles::Move>& moves)
{
    moveEditBack(edit, recording, moves, [this, edit, recording, later = later()] {
        if (const std::optional<RecordingLibrary::Item> listed = m_library.item(recording)) {
            m_library.recordingChanged(listed->url, listed->addingEdit(edit));
            if (m_navigation.recording() == FilePaths::standardized(recording))
                m_navigation.setShownDocument(edit.url);
        } else {
            // Without a listed entry there is nothing to add the copy to, so the folder is listed
            // again.
            m_library.refresh();
        }
        //: %1 = the edited copy's file name
        log(tr("Put “%1” back from the Trash").arg(fileName(edit.url)));
        registerUndo(later, tr("Move to Trash"), [edit, recording](RecordingActions& actions) {
            // The recording as it is listed now: its files may have changed since.
            if (const std::optional<RecordingLibrary::Item> listed = actions.m_library.item(recording))
                actions.moveEditToTrash(edit, *listed);
        });
    });
}

} // namespace pm
