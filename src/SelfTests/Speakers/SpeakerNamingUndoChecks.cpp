/*
 * Gives two speakers the same name across a transcript, its edited copy and its summary, then
 * steps undo and redo over those files and compares their text after each step. The revisions left
 * by the model's save are registered with a local undo manager, whose callback adds one report per
 * step to a shared list. The length of that list orders the test: the files are read only once the
 * step's report is in. Each step starts from the files as the one before left them, so the steps
 * can't be reordered.
 */
#include "SelfTests/Speakers/SpeakerNamingUndoChecks.h"

#include "SelfTests/Frame/Waits.h"

#include "Core/FileRevision.h"
#include "Foundation/DebugText.h"
#include "Platform/TextFiles.h"
#include "Platform/UndoManager.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Frame/Waits.h"
#include "SelfTests/Speakers/SpeakerNamingFixtures.h"
#include "SpeakerNaming/SpeakerNamingModel.h"
#include "Transcription/TranscriptEdit.h"

#include <QFileInfo>
#include <QTimeZone>

namespace pm {

namespace {

const QString kAction = QStringLiteral("Name Speakers");

// One undo or redo as reported: the files it wrote and whether it undid.
using Report = std::pair<QStringList, bool>;

// The copy is rendered through the real edit code, so it has the layout and the edit note that the
// rename has to handle. Speaker 1 is kept in full and the others are shortened.
QString editedCopy(const QString& original)
{
    TranscriptEdit edit;
    edit.times = TranscriptEdit::Times::offsets;
    edit.speakerNames = true;
    edit.keptSpeakers = QList<QString>{QStringLiteral("Speaker 1")};
    edit.shortenOthers = true;
    return Transcript::parse(original).applying(edit, std::nullopt, QTimeZone::systemTimeZone()).render();
}

// Used only when the last check fails: each report becomes a tuple of its quoted file paths and
// its undo flag.
QString writtenReports(const QList<Report>& reports)
{
    return DebugText::list(reports, [](const Report& report) {
        return DebugText::tuple(
            QStringList{DebugText::list(report.first, DebugText::quoted), DebugText::flag(report.second)});
    });
}

} // namespace

void SpeakerNamingUndoChecks::checkUndo()
{
    SelfTest::print(QStringLiteral("\nUndoing the names"));
    const QString transcript = pathInFolder(QStringLiteral("2026-09-26 16.00 Zoom.txt"));
    // The model below is given only the transcript and audio paths, so it must find this copy and
    // the summary by itself. Both names begin with the transcript's base name.
    const QString copy = pathInFolder(QStringLiteral("2026-09-26 16.00 Zoom - Speaker 1 only.txt"));
    const QString summary = pathInFolder(QStringLiteral("2026-09-26 16.00 Zoom - Summary.md"));
    // Never written.
    const QString audio = pathInFolder(QStringLiteral("2026-09-26 16.00 Zoom.m4a"));

    const QString original
        = QStringLiteral("2026-09-26 16.00 Zoom\n\n[00:00:00] Speaker 1: Hello.\n[00:00:02] Speaker 2: Hi.\n");
    const QString copyText = editedCopy(original);
    // The speaker's name changes in the note as well as in the lines, and the two Alice lines stay
    // separate.
    const QString copyNamed = QStringLiteral("2026-09-26 16.00 Zoom\nEdited: Alice only \u00B7 others shortened\n\n"
                                             "[00:00:00] Alice: Hello.\n[00:00:02] Alice: Hi.\n");
    const QString summaryText = QStringLiteral("Speaker 1 greets Speaker 2.\n");
    const QString summaryNamed = QStringLiteral("Alice greets Alice.\n");
    TextFiles::writeAtomically(transcript, original);
    TextFiles::writeAtomically(copy, copyText);
    TextFiles::writeAtomically(summary, summaryText);

    const Model named = model(transcript, audio);
    // Giving both the same name loses who said what, so undo can't work by renaming Alice back. It
    // needs the earlier text kept in the revisions.
    named->setNames({{QStringLiteral("Speaker 1"), QStringLiteral("Alice")},
                     {QStringLiteral("Speaker 2"), QStringLiteral("Alice")}});
    check(named->save(), QStringLiteral("two speakers named alike, merged"), SpeakerNamingFixtures::message(*named));
    const std::optional<QString> saved = TextFiles::readUTF8(transcript);

    const QList<FileRevision>& revisions = named->revisions();
    QStringList names;
    for (const FileRevision& revision : revisions)
        names.append(QFileInfo(revision.url).fileName());
    // The comparison of names comes first: it proves the list has three entries before first() is
    // called. The order is part of the check: transcript, copy, summary.
    check(names
                  == QStringList{QFileInfo(transcript).fileName(), QFileInfo(copy).fileName(),
                                 QFileInfo(summary).fileName()}
              && revisions.first().before == original && saved && revisions.first().after == *saved,
          QStringLiteral("the transcript, its edited copy and its summary are kept as they were, for Undo"));
    const QString copyNow = SpeakerNamingFixtures::textOf(copy);
    check(copyNow == copyNamed, QStringLiteral("the edited copy is renamed as a transcript, its edit note too"),
          [&copyNow] { return DebugText::quoted(copyNow); });

    UndoManager undo;
    // The group is opened and closed by hand around the registration, so undoing needs no turn of
    // the event loop first.
    undo.setGroupsByEvent(false);
    const int target = 0;
    QList<Report> reports;
    undo.beginUndoGrouping();
    FileRevision::registerRevert(undo, revisions, kAction, &target,
                                 [&reports](const QStringList& written, bool isUndo) {
                                     reports.append({written, isUndo});
                                 });
    undo.endUndoGrouping();
    check(undo.undoActionName() == kAction, QStringLiteral("Edit → Undo Name Speakers"));

    // The parameters hide the outer copyText and summaryText, so a call states the full expected
    // state of all three files.
    const auto holds = [&](const QString& transcriptText, const QString& copyText, const QString& summaryText) {
        return SpeakerNamingFixtures::textOf(transcript) == transcriptText
            && SpeakerNamingFixtures::textOf(copy) == copyText && SpeakerNamingFixtures::textOf(summary) == summaryText;
    };
    // The files are written on the revisions' writer; the report comes back to the main loop.
    const auto stepped = [&reports](qsizetype count) {
        // The count is a running total, since reports are never removed: the third step waits for
        // 3, not for 1.
        return SelfTest::Waits::until(10, [&reports, count] { return reports.size() >= count; });
    };
    undo.undo();
    // Checked before waiting: redo has to be on offer even while the files may still be being
    // written.
    check(undo.canRedo() && undo.redoActionName() == kAction, QStringLiteral("it can be redone at once"));
    // The wait must stand left of the comparison, or the files could be read before the undo has
    // written them.
    check(stepped(1) && holds(original, copyText, summaryText),
          QStringLiteral("undoing puts the files back: the merged speakers are apart again"));
    undo.redo();
    check(stepped(2) && saved && holds(*saved, copyNamed, summaryNamed), QStringLiteral("redoing names them again"));

    // This text is neither the transcript's kept "before" nor its "after", which is how a change
    // from elsewhere looks to the coming undo.
    const QString again = QStringLiteral("Transcribed again.\n");
    TextFiles::writeAtomically(transcript, again);
    undo.undo();
    check(stepped(3) && holds(again, copyText, summaryText),
          QStringLiteral("a file changed in between is left alone, the others are undone"));
    // The size test guards the indexing. Expected are three files undone, three redone, then two
    // undone, because the changed transcript is skipped.
    const bool reported = reports.size() == 3 && reports[0].first.size() == 3 && reports[0].second
        && reports[1].first.size() == 3 && !reports[1].second && reports[2].first.size() == 2 && reports[2].second;
    check(reported, QStringLiteral("each undo and redo is reported with the files it wrote"),
          [&reports] { return writtenReports(reports); });
}

} // namespace pm
