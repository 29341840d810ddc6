#pragma once
// One change of a recording's text file (its whole text before and after) and the undo of
// a list of them: undoing or redoing writes only the files that still hold the expected text.
// A plain value. The undo and redo are registered and run on the main thread; their writes go
// to the revisions' own writer thread, in order, done before the process ends.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace pm {

class UndoManager;

struct FileRevision {
    QString url;  // absolute path of the text file
    QString before;
    QString after;

    bool operator==(const FileRevision&) const = default;

    // The same file with before and after exchanged.
    FileRevision turned() const { return {url, after, before}; }
    // Each of the revisions turned, in the same order: what undoes the list.
    static QList<FileRevision> turned(const QList<FileRevision>& revisions);

    // Writes the text as UTF-8 in one step, keeping the file's extended attributes
    // (recording identity, answer author). Throws FileError; the file is then unchanged.
    static void write(const QString& text, const QString& url);

    // Writes each revision's after text where the file still holds its before text
    // (compared as Unicode text); gives the paths written, in list order. Never throws.
    static QStringList apply(const QList<FileRevision>& revisions);

    // Receives the paths written and whether the step was an undo (false: a redo).
    using Afterwards = std::function<void(const QStringList& written, bool isUndo)>;

    // Registers the undo of an action that made these revisions; every undo registers its
    // redo and every redo its undo, under the same action name and target, at once. The step's
    // files are written on the writer thread; `afterwards` gets what was written on the main
    // thread's next turn after that.
    static void registerRevert(UndoManager& undoManager, const QList<FileRevision>& revisions,
                               const QString& actionName, const void* target, Afterwards afterwards);

    // Runs the work on the writer thread once the writes of the steps asked before are done.
    static void afterQueuedWrites(std::function<void()> work);
};

} // namespace pm
