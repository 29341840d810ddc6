/*
 * Writes a recording with three text files that share a misspelled name, lists it through
 * RecordingLibrary and drives a FindReplaceModel over the listed item. The steps build on each
 * other: counting leaves the files alone, Replace All then changes them, undo and redo take that
 * back and repeat it, and the last step starts from the replaced files. Texts read before and
 * after each step are compared file by file, in the fixture's order.
 */
#include "SelfTests/Edits/EditedCopyFindReplaceChecks.h"

#include "Core/FileRevision.h"
#include "Core/NotificationCenter.h"
#include "Foundation/DebugText.h"
#include "Foundation/FilePaths.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/EditedCopies/FindReplaceModel.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Platform/UndoManager.h"
#include "Recording/RecordingIdentity.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Frame/Waits.h"
#include "Transcription/Transcript.h"
#include "Transcription/TranscriptEdit.h"

#include <QFileInfo>
#include <QTimeZone>
#include <QUuid>

namespace pm {

namespace {

using Texts = QList<std::optional<QString>>;

// The name stands three times in what is said, twice in the first line and once in the second, and
// one of the three is in lower case. A fourth one, in the header, must be neither counted nor
// replaced.
Transcript misspelled()
{
    Transcript transcript;
    transcript.header = {QStringLiteral("2026-09-27 09.00 Product review"),
                         QStringLiteral("Transcribed with x \u00B7 Parleymynder")};
    transcript.segments = {
        {0.0, QStringLiteral("Speaker 1"), QStringLiteral("Parleymynder is ready, and parleymynder.app too.")},
        {5.0, QStringLiteral("Speaker 2"), QStringLiteral("Great: Parleymynder ships Monday.")},
    };
    transcript.footer = Transcript::signature();
    return transcript;
}

// Made with the same edit the program applies, so the copy holds only the second line and with it
// one misspelled name in its speech.
Transcript secondSpeakerOnly(const Transcript& transcript)
{
    TranscriptEdit edit;
    edit.keptSpeakers = QList<QString>{QStringLiteral("Speaker 2")};
    return transcript.applying(edit, std::nullopt, QTimeZone::systemTimeZone());
}

// One entry for each path, in the same order, so two results can be compared as a whole and a
// position always means the same file.
Texts textsOf(const QStringList& paths)
{
    Texts texts;
    for (const QString& path : paths)
        texts.append(TextFiles::readUTF8(path));
    return texts;
}

QStringList urlsOf(const QList<FileRevision>& revisions)
{
    QStringList urls;
    for (const FileRevision& revision : revisions)
        urls.append(revision.url);
    return urls;
}

QString writtenCounts(const FindReplaceModel& model)
{
    return DebugText::list(model.counts(), [](int count) { return QString::number(count); });
}

void dropEntry(ActivityEntry::Level, const QString&, const std::optional<QString>&) {}

// A recording whose transcript, edited copy and answer each hold the product's name misspelled.
struct ReplaceFixture {
    // The path without an ending; the names of the audio, transcript, copy and answer all start
    // with it.
    QString base;
    QString transcriptFile;
    QString copyFile;
    QString answerFile;
    QStringList files;  // the three, in the order the sheet searches them
    RecordingIdentity copyIdentity;
    Texts texts;  // as written
};

ReplaceFixture writeFixture(const QString& folder)
{
    Files::makeFolder(folder);
    const QString base = folder + QStringLiteral("/2026-09-27 09.00 Product review");
    const QString transcriptFile = base + QStringLiteral(".txt");
    const QString copyFile = base + QStringLiteral(" - Speaker 2 only.txt");
    const QString answerFile = base + QStringLiteral(" - Summary.md");
    const QStringList files{transcriptFile, copyFile, answerFile};

    const Transcript transcript = misspelled();
    TextFiles::writeBytesAtomically(base + QStringLiteral(".m4a"), QByteArrayLiteral("not audio"));
    TextFiles::writeAtomically(transcriptFile, transcript.render());
    TextFiles::writeAtomically(copyFile, secondSpeakerOnly(transcript).render());
    // The ID is new in every run, so finding it again after a rewrite shows that it was carried
    // over and not made up from the file's name.
    const RecordingIdentity copyIdentity{QUuid::createUuid(),
                                         RecordingIdentity::Role::edit(QStringLiteral("Speaker 2 only"))};
    RecordingIdentity::write(copyIdentity, copyFile);
    TextFiles::writeAtomically(answerFile, QStringLiteral("## Summary\nParleymynder ships Monday.\n"));
    // The fields are filled by position and four of them are plain strings, so a changed order
    // would still compile. The texts are read back from the disk, which makes them comparable with
    // later reads.
    return {base, transcriptFile, copyFile, answerFile, files, copyIdentity, textsOf(files)};
}

// Undo and Redo of a Replace All whose revisions left the files as `after`.
void checkRevert(EditedCopyChecks& checks, const QList<FileRevision>& revisions, const ReplaceFixture& fixture,
                 const Texts& after)
{
    UndoManager undo;
    // The group is opened and closed by hand around the registration, so the three files make one
    // step and a single undo() covers them all.
    undo.setGroupsByEvent(false);
    const QObject target;
    undo.beginUndoGrouping();
    int steps = 0;
    FileRevision::registerRevert(undo, revisions, QStringLiteral("Find and Replace"), &target,
                                 [&steps](const QStringList&, bool) { ++steps; });
    undo.endUndoGrouping();
    // The files are written on the revisions' writer; the report comes back to the main loop.
    const auto stepped = [&steps](int count) { return SelfTest::Waits::until(10, [&] { return steps >= count; }); };
    undo.undo();
    // The wait comes first in the condition: the files are read only once the report has arrived,
    // since before that they may be half done.
    checks.check(stepped(1) && textsOf(fixture.files) == fixture.texts
                     && RecordingIdentity::read(fixture.copyFile) == fixture.copyIdentity,
                 QStringLiteral("Undo puts the three files back"));
    undo.redo();
    // The counter isn't reset after Undo, so Redo's report is the second one.
    checks.check(stepped(2) && textsOf(fixture.files) == after, QStringLiteral("Redo replaces again"));
}

// Takes the files as they are after Redo. The model is made and given its search before the answer
// is rewritten behind its back; the other way round there would be no change for it to notice.
void checkChangedMeanwhile(EditedCopyChecks& checks, const RecordingLibrary::Item& item, NotificationCenter& centre,
                           const ReplaceFixture& fixture)
{
    FindReplaceModel again(item, centre, dropEntry);
    again.setFind(QStringLiteral("Monday"));
    // The new text still holds the word searched for, so the file is left alone because it changed
    // and not because nothing matched.
    const QString rewritten = QStringLiteral("## Summary\nRewritten meanwhile: Monday.\n");
    TextFiles::writeAtomically(fixture.answerFile, rewritten);
    const QList<FileRevision> left = again.replaceAll();
    // Three things have to hold: only the other two files have revisions, the answer keeps its new
    // text, and the message names the file.
    checks.check(urlsOf(left) == QStringList{fixture.transcriptFile, fixture.copyFile}
                     && TextFiles::readUTF8(fixture.answerFile) == rewritten && again.message()
                     && again.message()->contains(QFileInfo(fixture.answerFile).fileName()),
                 QStringLiteral("a file changed since the sheet opened is left alone, and said so"),
                 [&again] { return again.message().value_or(QString()); });
}

} // namespace

void EditedCopyFindReplaceChecks::checkFindReplace()
{
    SelfTest::print(QStringLiteral("\nFind and Replace"));
    // The fixture's paths are later compared as strings with those the revisions carry, so another
    // spelling of the same folder would fail the checks.
    const QString folder = FilePaths::standardized(pathInFolder(QStringLiteral("Replace")));
    const ReplaceFixture fixture = writeFixture(folder);

    const RecordingLibrary::Listing listing = RecordingLibrary::list(folder);
    // Everything below uses the first item and expects one copy and one answer, so the section
    // ends here when the listing differs; first() on an empty list isn't allowed.
    if (listing.items.isEmpty() || listing.items.first().edits.size() != 1
        || listing.items.first().analyses.size() != 1) {
        fail(QStringLiteral("the recording is listed with its copy and its answer"));
        return;
    }
    // A reference into the listing, which therefore has to stay alive to the end of the section.
    const RecordingLibrary::Item& item = listing.items.first();

    // Declared ahead of the log function and the model, because the function writes into this list
    // by reference.
    QStringList messages;
    NotificationCenter centre;
    const ActivityLogFunction keepMessages
        = [&messages](ActivityEntry::Level, const QString& message, const std::optional<QString>&) {
              messages.append(message);
          };
    FindReplaceModel replacing(item, centre, keepMessages);
    QStringList documentNames;
    for (const FindReplaceModel::Document& document : replacing.documents())
        documentNames.append(QFileInfo(document.url).fileName());
    check(documentNames
              == QStringList{QStringLiteral("2026-09-27 09.00 Product review.txt"),
                             QStringLiteral("2026-09-27 09.00 Product review - Speaker 2 only.txt"),
                             QStringLiteral("2026-09-27 09.00 Product review - Summary.md")},
          QStringLiteral("the transcript, its edited copy and its answer are searched, in that order"));

    // Typed in lower case with case ignored: two and one in the transcript's lines make 3, and the
    // copy and the answer have 1 each.
    replacing.setFind(QStringLiteral("parleymynder"));
    const auto counts = [&replacing] { return writtenCounts(replacing); };
    check(replacing.counts() == QList<int>{3, 1, 1} && replacing.total() > 0,
          QStringLiteral("counted as it's typed: what was said, not the headers"), counts);
    const QString summary = replacing.summary();
    check(summary.contains(QStringLiteral("3 in the transcript"))
              && summary.contains(QStringLiteral("1 in “Speaker 2 only”"))
              && summary.contains(QStringLiteral("1 in “Summary”")),
          QStringLiteral("the count, file by file"), [summary] { return summary; });
    // Only the lower-case name in the transcript's first line matches now, hence 1, 0 and 0.
    replacing.setMatchCase(true);
    check(replacing.counts() == QList<int>{1, 0, 0}, QStringLiteral("matching case"), counts);
    // Switched off again for the rest of the section: the Replace All below has to find the
    // lower-case name too.
    replacing.setMatchCase(false);
    replacing.setFind(QStringLiteral("nobody said this"));
    // Replace All with nothing found must not touch a file.
    const bool nothingReplaced = replacing.replaceAll().isEmpty() && textsOf(fixture.files) == fixture.texts;
    check(replacing.summary() == QStringLiteral("Not found.") && replacing.total() <= 0 && nothingReplaced,
          QStringLiteral("nothing found: Replace All waits"), [&replacing] { return replacing.summary(); });

    replacing.setFind(QStringLiteral("Parleymynder"));
    replacing.setReplacement(QStringLiteral("Parleyminder"));
    // The texts are read right after this, before anything else writes, and serve as the state
    // Redo must bring back.
    const QList<FileRevision> revisions = replacing.replaceAll();
    const Texts after = textsOf(fixture.files);
    const QString replacedTranscript = after.at(0).value_or(QString());
    // The replacement goes in as typed, so the lower-case match gets a capital as well. The header
    // line is expected with its old spelling.
    check(urlsOf(revisions) == fixture.files
              && replacedTranscript.contains(QStringLiteral("Parleyminder is ready, and Parleyminder.app too."))
              && replacedTranscript.contains(QStringLiteral("Transcribed with x \u00B7 Parleymynder"))
              && after.at(1).value_or(QString()).contains(QStringLiteral("Great: Parleyminder ships Monday."))
              && after.at(2) == QStringLiteral("## Summary\nParleyminder ships Monday.\n"),
          QStringLiteral("Replace All rewrites the three files, the transcript's header left alone"),
          [&after] { return after.at(0).value_or(QString()); });
    check(RecordingIdentity::read(fixture.copyFile) == fixture.copyIdentity,
          QStringLiteral("a file rewritten keeps the recording's ID"));
    // Five is the sum of 3, 1 and 1. As this has to be the first message, the Replace All that
    // found nothing must not have logged any.
    const QString logged = QStringLiteral("Replaced “Parleymynder” with “Parleyminder” 5 times in the files of “")
                         + QFileInfo(fixture.base).fileName() + u'\u201D';
    check(!messages.isEmpty() && messages.first() == logged, QStringLiteral("the activity log says so"),
          [&messages] { return messages.value(0); });

    // The order matters: this one needs the files as Replace All left them and restores that
    // state, while the next one changes them for good.
    checkRevert(*this, revisions, fixture, after);
    checkChangedMeanwhile(*this, item, centre, fixture);
}

} // namespace pm
