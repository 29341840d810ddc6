#pragma once
// The window's objects that rename and trash recordings, over a folder of a check group's own:
// the recording actions with undo, the menu bridge, transcription states the group sends itself,
// a counting Trash folder whose moves can be made to fail, and what the actions tell the player
// and the Mini Recorder. Owns them all; main thread.

#include "Library/RecordingFiles.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/State/AnalysisStates.h"
#include "MainWindow/State/InlinePlayer.h"
#include "MainWindow/Frame/MainWindowFocusedRecording.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "MainWindow/State/RecordingActions.h"
#include "MainWindow/State/TranscriptionStates.h"
#include "Platform/UndoManager.h"
#include "SelfTests/MainWindow/CountingTrash.h"
#include "SelfTests/MainWindow/StatesSubject.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pm {

struct ActionsRig {
    // Nothing is listed until the group refreshes the library.
    ActionsRig(const QString& actionsFolder, const QString& trashFolder);
    ActionsRig(const ActionsRig&) = delete;
    ActionsRig& operator=(const ActionsRig&) = delete;

    // The name's standardized path in the folder.
    QString at(const QString& name) const;
    bool exists(const QString& name) const;
    // Whether the window shows the recording.
    bool selects(const QString& recording) const;
    // Renames through the actions and turns the main loop until the rename has ended (10 s at
    // most); whether it was done. Throws what the actions refuse at once.
    bool rename(const RecordingLibrary::Item& item, const QString& title);

    const QString folder;
    RecordingLibrary library;
    MainWindowNavigation navigation;
    StatesSubject<TranscriptionStates::Source> transcriptionSubject;
    TranscriptionStates transcriptions;
    AnalysisStates analyses;
    InlinePlayer player;
    UndoManager undo;
    CountingTrash trash;
    // What the actions told: each change's moves, each recording trashed.
    QList<QList<RecordingFiles::Move>> moved;
    QStringList trashed;
    RecordingActions actions;
    MainWindowFocusedRecording focused;
};

} // namespace pm
