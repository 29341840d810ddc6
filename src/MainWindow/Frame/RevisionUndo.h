#pragma once
// The undo and redo of text edits made by the main window's sheets (speaker names, Find and
// Replace): registered on the window's undo manager, each step writes only the files that
// still hold the expected text, then has the library list the folder again and logs whether
// every file was written. Owns nothing; main thread.

#include "Core/ActivityEntry.h"
#include "Core/FileRevision.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <functional>

namespace pm {

class NotificationCenter;
class UndoManager;

class RevisionUndo {
    Q_DECLARE_TR_FUNCTIONS(RevisionUndo)

public:
    enum class Kind { speakerNames, findAndReplace };

    struct Services {
        NotificationCenter* notifications = nullptr;   // none: the default centre
        std::function<void(const ActivityEntry& entry)> record;
    };

    // Registers the revert of the revisions made to the recording's files; nothing without
    // an undo manager. `target` is what the steps belong to.
    static void registerUndo(Kind kind, UndoManager* undoManager, const QList<FileRevision>& revisions,
                             const QString& recording, const void* target, const Services& services);

    static QString actionName(Kind kind);
    // The log entry after a step: info when every file was written, else a warning.
    static ActivityEntry entry(Kind kind, const QString& recording, const QStringList& written, int revisions,
                               bool isUndo);
};

} // namespace pm
