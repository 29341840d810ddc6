// Moving a recording or one of its edited copies to the Trash and back, and the undo of an
// edited copy just made.

#include "MainWindow/State/RecordingActions.h"

#include "Foundation/FilePaths.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/State/MainWindowNavigation.h"

namespace pm {

namespace {

RecordingLibrary::Item withoutEdit(RecordingLibrary::Item item, const RecordingLibrary::Edit& edit)
{
    item.edits.removeIf([&](const RecordingLibrary::Edit& listed) { return listed.url == edit.url; });
    return item;
}

} // namespace

void RecordingActions::moveToTrash(const RecordingLibrary::Item& item)
{
    if (!canChange(item.url))
        return;
    const MainWindowSelection next = selection(item.url);
    const QStringList files = item.allFiles();
    if (m_player.url() && files.contains(*m_player.url()))
        m_player.stop();
    QList<RecordingFiles::Move> moves;
    QList<RecordingFiles::Move> stranded;
    try {
        moves = RecordingFiles::trash(files, m_trasher, &stranded);
    } catch (const std::exception& error) {
        //: %1 = the recording's title
        report(tr("Couldn't Move “%1” to the Trash").arg(item.title), trashFailure(error, files, stranded));
        return;
    }
    m_library.recordingChanged(item.url, std::nullopt);
    if (m_navigation.recording() == FilePaths::standardized(item.url))
        m_navigation.setSelection(next);
    m_effects.recordingTrashed(item.url);
    //: %1 = the recording's file name without extension
    log(tr("Moved “%1” to the Trash").arg(item.baseName()), names(moves));
    registerUndo(tr("Move to Trash"),
                 [item, moves](RecordingActions& actions) { actions.putBack(item, moves); });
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
    try {
        RecordingFiles::apply(reversed(moves));
    } catch (const std::exception& error) {
        //: %1 = the recording's title
        report(tr("Couldn't Put “%1” Back").arg(item.title),
               //: %1 = why the files couldn't be moved
               tr("Its files couldn't be moved back from the Trash: %1").arg(AppError::description(error)));
        return;
    }
    m_library.recordingChanged(std::nullopt, item);
    m_navigation.setSelection(MainWindowSelection::recording(item.url));
    //: %1 = the recording's file name without extension
    log(tr("Put “%1” back from the Trash").arg(item.baseName()), names(moves));
    registerUndo(tr("Move to Trash"), [item](RecordingActions& actions) { actions.moveToTrash(item); });
}

std::optional<QList<RecordingFiles::Move>> RecordingActions::trashEdit(const RecordingLibrary::Edit& edit)
{
    QList<RecordingFiles::Move> moves;
    try {
        moves = RecordingFiles::trash({edit.url}, m_trasher);
    } catch (const std::exception& error) {
        //: %1 = the edited copy's name
        report(tr("Couldn't Move “%1” to the Trash").arg(edit.name), AppError::description(error));
        return std::nullopt;
    }
    if (m_navigation.shownDocument() == FilePaths::standardized(edit.url))
        m_navigation.setShownDocument(std::nullopt);
    return moves;
}

bool RecordingActions::moveEditBack(const RecordingLibrary::Edit& edit, const QList<RecordingFiles::Move>& moves)
{
    try {
        RecordingFiles::apply(reversed(moves));
    } catch (const std::exception& error) {
        //: %1 = the edited copy's name
        report(tr("Couldn't Put “%1” Back").arg(edit.name),
               //: %1 = why the file couldn't be moved
               tr("It couldn't be moved back from the Trash: %1").arg(AppError::description(error)));
        return false;
    }
    return true;
}

void RecordingActions::editMade(const RecordingLibrary::Edit& edit, const QString& recording)
{
    if (const std::optional<RecordingLibrary::Item> listed = m_library.item(recording))
        m_library.recordingChanged(listed->url, listed->addingEdit(edit));
    if (m_navigation.recording() == FilePaths::standardized(recording))
        m_navigation.setShownDocument(edit.url);
    registerUndo(tr("Make Edited Copy"),
                 [edit, recording](RecordingActions& actions) { actions.unmakeEdit(edit, recording); });
}

void RecordingActions::unmakeEdit(const RecordingLibrary::Edit& edit, const QString& recording)
{
    const std::optional<QList<RecordingFiles::Move>> moves = trashEdit(edit);
    if (!moves)
        return;
    if (const std::optional<RecordingLibrary::Item> listed = m_library.item(recording))
        m_library.recordingChanged(listed->url, withoutEdit(*listed, edit));
    //: %1 = the edited copy's file name
    log(tr("Moved the edited copy “%1” to the Trash (Undo Make Edited Copy)").arg(fileName(edit.url)));
    registerUndo(tr("Make Edited Copy"), [edit, recording, moves = *moves](RecordingActions& actions) {
        actions.remakeEdit(edit, recording, moves);
    });
}

void RecordingActions::remakeEdit(const RecordingLibrary::Edit& edit, const QString& recording,
                                  const QList<RecordingFiles::Move>& moves)
{
    if (!moveEditBack(edit, moves))
        return;
    //: %1 = the edited copy's file name
    log(tr("Put the edited copy “%1” back (Redo Make Edited Copy)").arg(fileName(edit.url)));
    editMade(edit, recording);
}

void RecordingActions::moveEditToTrash(const RecordingLibrary::Edit& edit, const RecordingLibrary::Item& item)
{
    const std::optional<QList<RecordingFiles::Move>> moves = trashEdit(edit);
    if (!moves)
        return;
    m_library.recordingChanged(item.url, withoutEdit(item, edit));
    //: %1 = the edited copy's file name
    log(tr("Moved “%1” to the Trash").arg(fileName(edit.url)));
    registerUndo(tr("Move to Trash"), [edit, recording = item.url, moves = *moves](RecordingActions& actions) {
        actions.putEditBack(edit, recording, moves);
    });
}

void RecordingActions::putEditBack(const RecordingLibrary::Edit& edit, const QString& recording,
                                   const QList<RecordingFiles::Move>& moves)
{
    if (!moveEditBack(edit, moves))
        return;
    if (const std::optional<RecordingLibrary::Item> listed = m_library.item(recording)) {
        m_library.recordingChanged(listed->url, listed->addingEdit(edit));
        if (m_navigation.recording() == FilePaths::standardized(recording))
            m_navigation.setShownDocument(edit.url);
    } else {
        m_library.refresh();
    }
    //: %1 = the edited copy's file name
    log(tr("Put “%1” back from the Trash").arg(fileName(edit.url)));
    registerUndo(tr("Move to Trash"), [edit, recording](RecordingActions& actions) {
        // The recording as it is listed now: its files may have changed since.
        if (const std::optional<RecordingLibrary::Item> listed = actions.m_library.item(recording))
            actions.moveEditToTrash(edit, *listed);
    });
}

} // namespace pm
