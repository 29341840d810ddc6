/*
 * Registers the undo of a text edit made to a recording's files, and words the activity entry for
 * each undo or redo. registerUndo() hands the revisions to the undo manager with a callback; when
 * that runs, it announces the change and passes the result to entry(). There the number of files
 * written decides between a plain report and a warning.
 */
#include "MainWindow/Frame/RevisionUndo.h"

#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Foundation/FilePaths.h"
#include "Foundation/QuotedText.h"
#include "Platform/UndoManager.h"

#include <QFileInfo>

namespace pm {

QString RevisionUndo::actionName(Kind kind)
{
    return kind == Kind::speakerNames ? tr("Name Speakers") : tr("Find and Replace");
}

// With 3 revisions and 3 files written, the entry is an info that lists them. With 2 written it is
// a warning with those two under "Undone in:" or "Redone in:", and with none written the warning
// has no details.
ActivityEntry RevisionUndo::entry(Kind kind, const QString& recording, const QStringList& written, int revisions,
                                  bool isUndo)
{
    const QString name = QuotedText::curly(FilePaths::nameWithoutExtension(recording));
    const ActivityEntry::Category category =
        kind == Kind::speakerNames ? ActivityEntry::Category::speakers : ActivityEntry::Category::transcription;
    QStringList names;
    // Only file names are listed, one to a line, without their folders.
    for (const QString& file : written)
        names.append(QFileInfo(file).fileName());
    const QString files = names.join(QLatin1Char('\n'));
    if (written.size() == revisions) {
        const QString message =
            kind == Kind::speakerNames
                ? (isUndo ? tr("Undid the speaker names of %1") : tr("Redid the speaker names of %1")).arg(name)
                : (isUndo ? tr("Undid Find and Replace in the files of %1") : tr("Redid Find and Replace in the files of %1"))
                      .arg(name);
        return ActivityEntry::make(ActivityEntry::Level::info, category, message, files);
    }
    const QString message =
        kind == Kind::speakerNames
            ? tr("Some files of %1 changed since the speakers were named: they were left alone").arg(name)
            : tr("Some files of %1 changed since Find and Replace: they were left alone").arg(name);
    std::optional<QString> details;
    if (!written.isEmpty())
        details = (isUndo ? tr("Undone in:") : tr("Redone in:")) + QLatin1Char('\n') + files;
    return ActivityEntry::make(ActivityEntry::Level::warning, category, message, details);
}

void RevisionUndo::registerUndo(Kind kind, UndoManager* undoManager, const QList<FileRevision>& revisions,
                                const QString& recording, const void* target, const Services& services)
{
    if (!undoManager)
        return;
    NotificationCenter* center = services.notifications ? services.notifications : &NotificationCenter::defaultCenter();
    // Kept for the callback, which gets only the files written and needs the full number to tell
    // whether some were left alone.
    const int count = int(revisions.size());
    FileRevision::registerRevert(*undoManager, revisions, actionName(kind), target,
                                 [kind, recording, count, center, record = services.record](const QStringList& written,
                                                                                            bool isUndo) {
                                     // Posted on each undo and redo, even when no file was
                                     // written, and before the entry is recorded. The centre is
                                     // captured as a plain pointer, so it must live as long as the
                                     // registered undo.
                                     center->post(QString::fromLatin1(Notifications::recordingsDidChange));
                                     if (record)
                                         record(entry(kind, recording, written, count, isUndo));
                                 });
}

} // namespace pm
