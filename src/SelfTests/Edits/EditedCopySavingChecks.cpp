/*
 * Saves one edited copy with known choices and compares what lands on disk, in the log and at the
 * notification centre with what those choices must give. The closures handed to the model and the
 * centre write into local counters, which the checks then read. The expected log line is built
 * from the copy's own edit note, so the two have to agree. The changed-transcript section comes
 * last, because it overwrites the transcript that the earlier checks compare, and then puts it
 * back.
 */
#include "SelfTests/Edits/EditedCopySavingChecks.h"

#include "Core/NotificationCenter.h"
#include "Core/Notifications.h"
#include "Foundation/DebugText.h"
#include "Foundation/FilePaths.h"
#include "MainWindow/EditedCopies/TranscriptEditModel.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Recording/RecordingIdentity.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "Transcription/Transcript.h"

#include <QFileInfo>
#include <QObject>
#include <QTimeZone>
#include <QUuid>
#include <tuple>

namespace pm {

namespace {

using Entry = std::tuple<ActivityEntry::Level, QString, std::optional<QString>>;

// Shown only when the log check fails: one tuple per entry with its level, quoted message and
// optional details.
QString writtenEntries(const QList<Entry>& entries)
{
    return DebugText::list(entries, [](const Entry& entry) {
        return DebugText::tuple(QStringList{rawValue(std::get<0>(entry)), DebugText::quoted(std::get<1>(entry)),
                                            DebugText::optional(std::get<2>(entry), DebugText::quoted)});
    });
}

// The copy's edit note: its last header line that begins with "Edited: ".
QString editNote(const std::optional<Transcript>& copy)
{
    // Searched from the end, so the last note wins when the header holds several. An empty copy
    // and a header without a note both give “unreadable”.
    if (copy) {
        for (auto line = copy->header.crbegin(); line != copy->header.crend(); ++line) {
            if (line->startsWith(Transcript::editNotePrefix))
                return *line;
        }
    }
    return QStringLiteral("unreadable");
}

} // namespace

void EditedCopySavingChecks::checkSaving()
{
    SelfTest::print(QStringLiteral("\nSaving the copy"));
    const QString audio = recordingFile(QStringLiteral(".m4a"));
    const QString transcriptFile = recordingFile(QStringLiteral(".txt"));
    const QString name = QStringLiteral("Without Dan Sorel, Clock times, Clean");
    const QString copyURL
        = FilePaths::standardized(recordingFile(QStringLiteral(" - ") + name + QStringLiteral(".txt")));

    // A fresh ID, written before the model is made: the copy can only match it below if saving
    // took it from this recording.
    const RecordingIdentity identity{QUuid::createUuid(), RecordingIdentity::Role::recording()};
    RecordingIdentity::write(identity, audio);

    // Declared ahead of the observer and the model, whose callbacks write here by reference, so
    // both variables outlive them.
    QList<Entry> entries;
    int notified = 0;
    NotificationCenter centre;
    QObject listener;
    const int subscription = centre.addObserver(QString::fromLatin1(Notifications::recordingsDidChange), &listener,
                                                [&notified] { ++notified; });
    // Also covers the early return after a failed save, and runs before the centre and the
    // listener are destroyed.
    const auto unsubscribe = qScopeGuard([&centre, subscription] { centre.removeObserver(subscription); });

    const Model saving = model(
        [&entries](ActivityEntry::Level level, const QString& message, const std::optional<QString>& details) {
            entries.append({level, message, details});
        },
        &centre);
    // Dan Sorel, the fourth; a model that read fewer speakers fails the name's check below.
    if (saving->speakers().size() > 3)
        saving->setKept(false, saving->speakers().at(3));
    // The same local edit is set twice. The second call still carries the clock times, so both
    // choices hold and the name gets its three parts.
    TranscriptEdit edit = saving->edit();
    edit.times = TranscriptEdit::Times::clock;
    saving->setEdit(edit);
    edit.fillerWords = true;
    saving->setEdit(edit);
    check(saving->suffix() == name, QStringLiteral("the name offered"), [&saving] { return saving->suffix(); });

    const std::optional<RecordingLibrary::Edit> saved = saving->save();
    // Everything below needs a saved copy, so a refused save is reported with the model's message
    // and the section ends here.
    if (!saved) {
        fail(QStringLiteral("saved"), saving->message());
        return;
    }
    check(saved->url == copyURL && saved->name == name,
          QStringLiteral("the copy is next to the recording, by that name"));

    // Read back from the disk and parsed anew, so the checks see the file itself and not the
    // model's idea of it.
    const std::optional<QString> copyText = TextFiles::readUTF8(copyURL);
    const std::optional<Transcript> copy = copyText ? std::optional(Transcript::parse(*copyText)) : std::nullopt;
    // An unreadable copy gives an empty list; the size test below then fails first, and the copy
    // isn't dereferenced. The first line starts at 3.0 seconds, which on a clock from 14:03:00
    // reads 14:03:03.
    const QList<QString> items = copy ? copy->editItems() : QList<QString>();
    // The clock item ends with the zone's offset, which depends on the process's time zone.
    check(items.size() == 3 && items.at(0).startsWith(QStringLiteral("clock times from 2026-09-26T14:03:00"))
              && items.at(1) == QStringLiteral("without Dan Sorel")
              && items.at(2) == QStringLiteral("without filler words") && copy->segments.size() == 4
              && copy->segments.first().start == 3.0
              && TextFiles::readUTF8(copyURL)
                     .value_or(QString())
                     .contains(QStringLiteral("[14:03:03] Anna Kessow: Hello everyone")),
          QStringLiteral("it parses, says what was changed, and has clock times from the name's"),
          [&copy] { return editNote(copy); });
    // The ID stays the recording's while the role changes from recording to edit, with the copy's
    // name in it.
    check(RecordingIdentity::read(copyURL) == RecordingIdentity{identity.id, RecordingIdentity::Role::edit(name)},
          QStringLiteral("it carries the recording's ID, as an edited copy"));
    check(TextFiles::readUTF8(transcriptFile) == transcript(), QStringLiteral("the transcript is left as it was"));
    // Joined from the items parsed out of the copy, so the zone's offset in the clock item needs
    // no fixed value here.
    const QString logged = QStringLiteral("Made an edited copy of “") + baseName() + QStringLiteral("”: ")
                         + items.join(Transcript::editNoteSeparator);
    // The size is tested first, as first() needs a list that isn't empty. The details hold the
    // bare file name, not the path.
    check(entries.size() == 1 && std::get<0>(entries.first()) == ActivityEntry::Level::success
              && std::get<1>(entries.first()) == logged
              && std::get<2>(entries.first()) == QFileInfo(copyURL).fileName(),
          QStringLiteral("the activity log says what was made"), [&entries] { return writtenEntries(entries); });
    // After a successful save the model can't save again: a second call gives no edit.
    check(notified == 1 && !saving->canSave() && !saving->save(),
          QStringLiteral("the window is told once; saving happens once"));

    checkChangedTranscripts(audio, copyURL);
}

// Once the copy is made: the transcript replaced or missing while the sheet is open.
void EditedCopySavingChecks::checkChangedTranscripts(const QString& audio, const QString& copyURL)
{
    const QString transcriptFile = recordingFile(QStringLiteral(".txt"));
    // Loaded before the file is rewritten below, so the model holds the old text while the disk
    // holds the new.
    const Model replaced = model();
    TranscriptEdit paragraphs = replaced->edit();
    paragraphs.paragraphs = true;
    replaced->setEdit(paragraphs);
    TextFiles::writeAtomically(transcriptFile, QStringLiteral("Transcribed again.\n"));
    // With paragraphs as the only choice the copy would be named “Paragraphs”; that file must not
    // appear when the save is refused.
    check(!replaced->save() && replaced->message() && replaced->message()->contains(QStringLiteral("changed"))
              && !Files::exists(recordingFile(QStringLiteral(" - Paragraphs.txt"))),
          QStringLiteral("a transcript replaced while the sheet was open isn't copied"),
          [&replaced] { return replaced->message().value_or(QString()); });

    // Puts back the transcript's text and removes the copy, so that a later section doesn't meet
    // the replaced text or a name already taken.
    TextFiles::writeAtomically(transcriptFile, transcript());
    Files::removeFile(copyURL);

    // Built directly, since it needs a transcript path of its own; the audio path stays the
    // recording's and log entries are dropped.
    NotificationCenter missingCentre;
    const TranscriptEditModel missing(
        pathInFolder(QStringLiteral("Missing.txt")), audio, missingCentre, QTimeZone::systemTimeZone(),
        [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
    check(missing.loadError() && missing.loadError()->contains(QStringLiteral("wasn't found")) && !missing.canSave(),
          QStringLiteral("a missing transcript is reported"));
}

} // namespace pm
