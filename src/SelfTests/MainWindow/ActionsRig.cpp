/*
 * Wires real window objects together for checks on renaming and trashing, with the trash replaced
 * by a counting one and the reports of the actions collected in lists. A check refreshes the
 * library, acts through the rig and then reads the lists, the selection or the folder.
 */
#include "SelfTests/MainWindow/ActionsRig.h"

#include "Foundation/FilePaths.h"
#include "MainWindow/State/ShownRecordingMemory.h"
#include "Platform/Files.h"
#include "SelfTests/MainWindow/MainWindowChecks.h"

#include <memory>
#include <optional>

namespace pm {

// Members are built in the order the header declares them, so what the actions and the focused
// recording are handed exists before they do. Keep those two last there. The callbacks hold this,
// which is why the rig can't be copied.
ActionsRig::ActionsRig(const QString& actionsFolder, const QString& trashFolder)
    : folder(actionsFolder)
    , library(folder, 0.5)
    , navigation(ShownRecordingMemory::inMemory())
    , transcriptions(transcriptionSubject.source())
    , trash(trashFolder)
    , actions(navigation, library, player, transcriptions, analyses, [this] { return &undo; },
              MainWindowChecks::listedRecordings(library), [this](const QString& path) { return trash(path); },
              {.filesMoved = [this](const QList<RecordingFiles::Move>& moves) { moved.append(moves); },
               .recordingTrashed = [this](const QString& recording) { trashed.append(recording); }})
    , focused(navigation, library, player, transcriptions, analyses, actions, nullptr,
              [] { return true; }, [] { return false; }, MainWindowFocusedRecording::Services{})
{
    undo.setGroupsByEvent(false);
}

QString ActionsRig::at(const QString& name) const
{
    // Goes through the same standardizing for every name, so the results can be compared with each
    // other as plain strings.
    return FilePaths::standardized(folder + u'/' + name);
}

bool ActionsRig::exists(const QString& name) const
{
    return Files::exists(at(name));
}

bool ActionsRig::selects(const QString& recording) const
{
    return navigation.selection() == MainWindowSelection::recording(recording);
}

bool ActionsRig::rename(const RecordingLibrary::Item& item, const QString& title)
{
    // Shared with the call, which may come after a wait that gave up.
    auto outcome = std::make_shared<std::optional<bool>>();
    // The callback receives a failure text or nothing, so an absent text is stored as true. Until
    // it is called the outer optional stays empty, which tells "not ended" from "failed".
    actions.rename(item, title, [outcome](const std::optional<QString>& failure) { *outcome = !failure; });
    MainWindowChecks::waitUntil(10, [&outcome] { return outcome->has_value(); });
    // A rename that hasn't ended when the wait gives up reads as false, just like one that failed.
    return outcome->value_or(false);
}

} // namespace pm
