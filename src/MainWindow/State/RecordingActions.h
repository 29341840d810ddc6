#pragma once
// The one way the main window changes a recording's files: renaming a recording, moving a
// recording or one edited copy to the Trash and back, and taking note of an edited copy just
// saved, each with its undo and redo; the list, the selection, the player and the app model's
// states follow the moved files. Owns its fields and the background work that moves the files
// (every rename, move to the Trash and back, and their undo and redo), which its going away
// waits for (the history lives in the window's undo manager). Main thread only.

#include "Core/ActivityEntry.h"
#include "Foundation/AppError.h"
#include "Foundation/BackgroundWork.h"
#include "Foundation/FilePaths.h"
#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/State/MainWindowSelection.h"
#include "Platform/UndoManager.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pm {

class AnalysisStates;
class AppModel;
class InlinePlayer;
class MainWindowNavigation;
class TranscriptionStates;

class RecordingActions final {
    Q_DECLARE_TR_FUNCTIONS(RecordingActions)

public:
    // What the actions tell the rest of the application, on the main thread; each does
    // nothing unless set.
    struct Effects {
        std::function<void(const QList<RecordingFiles::Move>& moves)> filesMoved = [](const auto&) {};
        std::function<void(const QString& recording)> recordingTrashed = [](const QString&) {};
        ActivityLogFunction log = [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {};

        // The app model follows moves and trashed recordings; the log is the shared activity
        // log, category recording.
        static Effects app(AppModel& model);
    };

    // The recording's transcription is waiting or running, or an answer is being written.
    class Busy : public AppError {
    public:
        QString localizedDescription() const override;
    };

    // Told on the main thread once a started rename has ended: why it failed, none when done.
    using RenameDone = std::function<void(const std::optional<QString>& failure)>;
    using UndoManagerProvider = std::function<UndoManager*()>;
    using VisibleRecordings = std::function<QStringList()>;

    // `undoManager` is asked again at every registration (none: the change stands without
    // undo); `visibleRecordings` gives the sidebar's recordings in its order, newest first.
    RecordingActions(MainWindowNavigation& navigation, RecordingLibrary& library, InlinePlayer& player,
                     TranscriptionStates& transcriptions, AnalysisStates& analyses, UndoManagerProvider undoManager,
                     VisibleRecordings visibleRecordings, RecordingFiles::TrashFunction trasher, Effects effects);
    // Drops the undo steps that would call this object.
    ~RecordingActions();

    RecordingActions(const RecordingActions&) = delete;
    RecordingActions& operator=(const RecordingActions&) = delete;

    // Whether the recording's files may change now: not while its transcript or an answer is
    // written, nor while its files or an edited copy's are being moved.
    bool canChange(const QString& recording) const;
    // Whether files of any recording are being moved in the background.
    bool isMovingFiles() const { return !m_moving.isEmpty(); }
    // Asks for the Rename Recording sheet; a recording that may not change is ignored.
    void askToRename(const RecordingLibrary::Item& item);
    // Throws RecordingFiles::NameProblem (checked first) or Busy; else moves the files and
    // rewrites their title lines in the background, and tells `done` (a failed move is also
    // logged). A title that moves nothing is done at once.
    void rename(const RecordingLibrary::Item& item, const QString& title, RenameDone done = {});
    // Moves the files in the background; the list and the selection follow once they have
    // gone. Failures go to the window's file-problem alert.
    void moveToTrash(const RecordingLibrary::Item& item);
    // An edited copy of the recording was just saved: lists and shows it.
    void editMade(const RecordingLibrary::Edit& edit, const QString& recording);
    // No busy check: an edited copy may go while its recording is busy. In the background.
    void moveEditToTrash(const RecordingLibrary::Edit& edit, const RecordingLibrary::Item& item);

private:
    using Handler = std::function<void(RecordingActions&)>;
    using Later = UndoManager::Later;

    // What a move of files in the background gives back: what it made, or why it failed.
    template <typename Result>
    struct Moved {
        std::optional<Result> result;
        QString failure;
    };

    // Runs `move` in the background, the recordings held from other changes meanwhile; `then`
    // gets what it gave, or the sentence of what it threw, on the main thread. Moves that
    // began are finished even when the window goes: the job doesn't look at its token.
    template <typename Result>
    void moveInBackground(const QStringList& recordings, std::function<Result()> move,
                          std::function<void(const Moved<Result>& moved)> then)
    {
        runMove<Result>(
            recordings,
            [move = std::move(move)] {
                Moved<Result> moved;
                try {
                    moved.result = move();
                } catch (const std::exception& error) {
                    moved.failure = AppError::description(error);
                }
                return moved;
            },
            std::move(then));
    }
    // The same, for a move that tells its own failure.
    template <typename Result>
    void runMove(const QStringList& recordings, std::function<Moved<Result>()> move,
                 std::function<void(const Moved<Result>& moved)> then)
    {
        QStringList keys;
        for (const QString& recording : recordings)
            keys.append(FilePaths::standardized(recording));
        m_moving += keys;
        const bool listing = m_library.isRefreshing();
        const int listings = m_library.listingCount();
        m_work.start<Moved<Result>>(
            [move = std::move(move)](const std::stop_token&) { return move(); },
            [this, keys, listing, listings, then = std::move(then)](const Moved<Result>& moved) {
                for (const QString& key : keys)
                    m_moving.removeOne(key);
                then(moved);
                // A listing that ran meanwhile may have found the files half moved: the folder
                // is listed again as it now is.
                if (listing || m_library.isRefreshing() || m_library.listingCount() != listings)
                    m_library.refresh();
            });
    }

    void renamed(const RecordingLibrary::Item& item, const RecordingFiles::Renaming& plan,
                 const RecordingFiles::Renamed& done, const Later& later);
    void follow(const QList<RecordingFiles::Move>& moves, const RecordingLibrary::Item& before,
                const RecordingLibrary::Item& after);
    void renameBack(const RecordingLibrary::Item& from, const RecordingLibrary::Item& to,
                    const QList<RecordingFiles::Move>& moves, const QList<FileRevision>& revisions);
    void renameAgain(const RecordingLibrary::Item& from, const RecordingLibrary::Item& to,
                     const QList<RecordingFiles::Move>& moves, const QList<FileRevision>& revisions);
    void putBack(const RecordingLibrary::Item& item, const QList<RecordingFiles::Move>& moves);
    void trashed(const RecordingLibrary::Item& item, const MainWindowSelection& next,
                 const QList<RecordingFiles::Move>& moves, const Later& later);
    void editMade(const RecordingLibrary::Edit& edit, const QString& recording, const Later& later);
    void unmakeEdit(const RecordingLibrary::Edit& edit, const QString& recording);
    void remakeEdit(const RecordingLibrary::Edit& edit, const QString& recording,
                    const QList<RecordingFiles::Move>& moves);
    void putEditBack(const RecordingLibrary::Edit& edit, const QString& recording,
                     const QList<RecordingFiles::Move>& moves);
    // Trashes the copy in the background, stops showing it and tells `then` its moves; a
    // failure is reported instead.
    void trashEdit(const RecordingLibrary::Edit& edit, const QString& recording,
                   std::function<void(const QList<RecordingFiles::Move>& moves)> then);
    // Moves the copy back from the Trash in the background, then calls `then`; a failure is
    // reported instead.
    void moveEditBack(const RecordingLibrary::Edit& edit, const QString& recording,
                      const QList<RecordingFiles::Move>& moves, std::function<void()> then);
    MainWindowSelection selection(const QString& replacing) const;
    UndoManager* undoManager() const;
    // Where a step that ends in the background registers its undo: taken as it starts.
    Later later() const;
    void registerUndo(const Later& later, const QString& actionName, Handler handler);
    void report(const QString& title, const QString& message);
    void log(const QString& message, const std::optional<QString>& details = std::nullopt) const;
    // The alert's message when a recording's files couldn't all go to the Trash.
    static QString trashFailure(const std::exception& error, const QStringList& files,
                                const QList<RecordingFiles::Move>& stranded);

    // The same moves, last first, each the other way round.
    static QList<RecordingFiles::Move> reversed(const QList<RecordingFiles::Move>& moves);
    static QString fileName(const QString& path);
    static QString names(const QList<RecordingFiles::Move>& moves);
    static QString renames(const QList<RecordingFiles::Move>& moves);

    MainWindowNavigation& m_navigation;
    RecordingLibrary& m_library;
    InlinePlayer& m_player;
    TranscriptionStates& m_transcriptions;
    AnalysisStates& m_analyses;
    UndoManagerProvider m_undoManager;
    VisibleRecordings m_visibleRecordings;
    RecordingFiles::TrashFunction m_trasher;
    Effects m_effects;
    QStringList m_moving;  // the recordings whose files are being moved, once for each move
    // Last: joined first, while what its results reach is still here.
    BackgroundWork m_work{QStringLiteral("recording files")};
};

} // namespace pm
