#pragma once
// The one way the main window changes a recording's files: renaming a recording, moving a
// recording or one edited copy to the Trash and back, and taking note of an edited copy just
// saved, each with its undo and redo; the list, the selection, the player and the app model's
// states follow the moved files. Owns its fields and the background work of the renames it
// starts, which its going away waits for (the history lives in the window's undo manager).
// Main thread only.

#include "Core/ActivityEntry.h"
#include "Foundation/AppError.h"
#include "Foundation/BackgroundWork.h"
#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/State/MainWindowSelection.h"

#include <QCoreApplication>
#include <QList>
#include <QSet>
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
class UndoManager;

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
    // written, nor while a rename of it runs.
    bool canChange(const QString& recording) const;
    // Asks for the Rename Recording sheet; a recording that may not change is ignored.
    void askToRename(const RecordingLibrary::Item& item);
    // Throws RecordingFiles::NameProblem (checked first) or Busy; else moves the files and
    // rewrites their title lines in the background, and tells `done` (a failed move is also
    // logged). A title that moves nothing is done at once.
    void rename(const RecordingLibrary::Item& item, const QString& title, RenameDone done = {});
    // Failures go to the window's file-problem alert.
    void moveToTrash(const RecordingLibrary::Item& item);
    // An edited copy of the recording was just saved: lists and shows it.
    void editMade(const RecordingLibrary::Edit& edit, const QString& recording);
    // No busy check: an edited copy may go while its recording is busy.
    void moveEditToTrash(const RecordingLibrary::Edit& edit, const RecordingLibrary::Item& item);

private:
    using Handler = std::function<void(RecordingActions&)>;

    void renamed(const RecordingLibrary::Item& item, const RecordingFiles::Renaming& plan,
                 const RecordingFiles::Renamed& done);
    void follow(const QList<RecordingFiles::Move>& moves, const RecordingLibrary::Item& before,
                const RecordingLibrary::Item& after);
    void renameBack(const RecordingLibrary::Item& from, const RecordingLibrary::Item& to,
                    const QList<RecordingFiles::Move>& moves, const QList<FileRevision>& revisions);
    void renameAgain(const RecordingLibrary::Item& from, const RecordingLibrary::Item& to,
                     const QList<RecordingFiles::Move>& moves, const QList<FileRevision>& revisions);
    void putBack(const RecordingLibrary::Item& item, const QList<RecordingFiles::Move>& moves);
    void unmakeEdit(const RecordingLibrary::Edit& edit, const QString& recording);
    void remakeEdit(const RecordingLibrary::Edit& edit, const QString& recording,
                    const QList<RecordingFiles::Move>& moves);
    void putEditBack(const RecordingLibrary::Edit& edit, const QString& recording,
                     const QList<RecordingFiles::Move>& moves);
    // Trashes the copy and stops showing it; none after a failure, which is reported.
    std::optional<QList<RecordingFiles::Move>> trashEdit(const RecordingLibrary::Edit& edit);
    // Moves the copy back from the Trash; false after a failure, which is reported.
    bool moveEditBack(const RecordingLibrary::Edit& edit, const QList<RecordingFiles::Move>& moves);
    MainWindowSelection selection(const QString& replacing) const;
    UndoManager* undoManager() const;
    void registerUndo(const QString& actionName, Handler handler);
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
    QSet<QString> m_renaming;  // the recordings whose rename runs
    // Last: joined first, while what its results reach is still here.
    BackgroundWork m_work{QStringLiteral("rename")};
};

} // namespace pm
