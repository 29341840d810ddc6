/*
 * Writes text revisions to files and makes them undoable. A registered step turns its revisions
 * round, queues the writes on one serial writer and registers its own opposite at once, without
 * waiting for the files. The writer compares each file with the expected text just before writing,
 * so a file changed in the meantime is skipped. The paths really written travel back to the main
 * thread for the caller's callback.
 */
#include "Core/FileRevision.h"

#include "Foundation/MainQueue.h"
#include "Foundation/SerialQueue.h"
#include "Platform/FileError.h"
#include "Platform/TextFiles.h"
#include "Platform/UndoManager.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRevision, "parleyminder.app.revision")

namespace pm {

namespace {

// Canonically equivalent texts are the same text.
bool sameText(const QString& first, const QString& second)
{
    // An "é" stored as one character equals an "e" followed by a combining accent; the plain
    // comparison first spares normalizing equal texts.
    return first == second
        || first.normalized(QString::NormalizationForm_C) == second.normalized(QString::NormalizationForm_C);
}

bool applyOne(const FileRevision& revision)
{
    // Unreadable files are skipped just like files with other text, so nobody's later edit is
    // overwritten.
    const std::optional<QString> current = TextFiles::readUTF8(revision.url);
    if (!current || !sameText(*current, revision.before))
        return false;
    try {
        FileRevision::write(revision.after, revision.url);
    } catch (const FileError& error) {
        // Logged and swallowed, so one failed file doesn't keep the rest of the list from being
        // written.
        qCWarning(lcRevision) << "can't write" << revision.url << error.localizedDescription();
        return false;
    }
    return true;
}

// Undo and redo write on a thread of their own, in the order they were asked; going away with
// the process's other statics, it writes what is queued first.
SerialQueue& writer()
{
    static SerialQueue queue(QStringLiteral("Parleyminder.FileRevisions"));
    return queue;
}

// The undo manager is captured by reference and must outlive the handlers registered with it.
void registerHandler(UndoManager& undoManager, QList<FileRevision> revisions, const QString& actionName,
                     const void* target, FileRevision::Afterwards afterwards)
{
    undoManager.registerUndo(target, [&undoManager, revisions, actionName, target, afterwards] {
        // Asked now, since the undo manager may have finished this step by the time the writer
        // runs.
        const bool isUndo = undoManager.isUndoing();
        const QList<FileRevision> reverted = FileRevision::turned(revisions);
        writer().async([reverted, afterwards, isUndo] {
            QStringList written = FileRevision::apply(reverted);
            if (afterwards)
                MainQueue::post([afterwards, written = std::move(written), isUndo] { afterwards(written, isUndo); });
        });
        // Registered while the step is still running, which makes it the opposite step. For a
        // change from A to B, undo writes A where B stands, and the redo registered here writes B
        // where A stands.
        registerHandler(undoManager, reverted, actionName, target, afterwards);
        undoManager.setActionName(actionName);
    });
}

} // namespace

void FileRevision::write(const QString& text, const QString& url)
{
    // The atomic write carries the file's user attributes over to the new file.
    TextFiles::writeAtomically(url, text);
}

QList<FileRevision> FileRevision::turned(const QList<FileRevision>& revisions)
{
    QList<FileRevision> result;
    result.reserve(revisions.size());
    for (const FileRevision& revision : revisions)
        result.append(revision.turned());
    return result;
}

QStringList FileRevision::apply(const QList<FileRevision>& revisions)
{
    QStringList written;
    for (const FileRevision& revision : revisions) {
        if (applyOne(revision))
            written.append(revision.url);
    }
    return written;
}

void FileRevision::registerRevert(UndoManager& undoManager, const QList<FileRevision>& revisions,
                                  const QString& actionName, const void* target, Afterwards afterwards)
{
    registerHandler(undoManager, revisions, actionName, target, std::move(afterwards));
    undoManager.setActionName(actionName);
}

void FileRevision::afterQueuedWrites(std::function<void()> work)
{
    // The queue is serial, so work added now starts after the writes already in it.
    writer().async(std::move(work));
}

} // namespace pm
