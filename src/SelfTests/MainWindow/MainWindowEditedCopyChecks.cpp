// "Edited copies": a transcript's edited copies as files of their recording: listed apart
// from its answers, stamped and relinked, shown through the menu bridge, and renamed and
// trashed with it through the window's actions, on two interview folders and a Trash folder
// of the group's own.

#include "SelfTests/MainWindow/MainWindowEditedCopyChecks.h"

#include "Foundation/FilePaths.h"
#include "Library/RecordingLibrary.h"
#include "Library/RecordingLinks.h"
#include "Platform/Files.h"
#include "Recording/RecordingIdentity.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/MainWindow/ActionsRig.h"
#include "Transcription/Transcript.h"
#include "Transcription/TranscriptEdit.h"

#include <QFileInfo>
#include <QTimeZone>
#include <QUuid>

namespace pm {

namespace {

using Role = RecordingIdentity::Role;

// The limit handed to waitUntil for the copies' stamps. The checks after the wait read the files
// afresh, so a stamp that comes too late shows as a failed check.
constexpr double kAdoptionLimit = 20;

// These two names serve three ends: the ending of the file name, the name the library lists, and
// the name inside an edit role. "Speaker 2 only" is also spelled out in the raw role checked
// below. They sort in this order, which the checks rely on when they take edits.at(0) and
// edits.at(1).
const QString kSpeakerTwo = QStringLiteral("Speaker 2 only");
const QString kWithoutTimestamps = QStringLiteral("Without timestamps");
const QString kRenamedInterview = QStringLiteral("2026-09-24 10.00 Interview with Ottel");

QString copy1(const QString& base)
{
    return base + QStringLiteral(" - ") + kSpeakerTwo + QStringLiteral(".txt");
}

QString copy2(const QString& base)
{
    return base + QStringLiteral(" - ") + kWithoutTimestamps + QStringLiteral(".txt");
}

QStringList names(const QList<RecordingLibrary::NamedFile>& files)
{
    QStringList listed;
    for (const RecordingLibrary::NamedFile& file : files)
        listed.append(file.name);
    return listed;
}

// Each edited copy of the base name is in the rig's folder, and titled by it.
bool retitled(const ActionsRig& rig, const QString& name)
{
    // Comparing first lines tests two things at once: the files are there under the new name, and
    // their text was rewritten to match it.
    return MainWindowChecks::firstLine(rig.at(copy1(name))) == name && MainWindowChecks::firstLine(rig.at(copy2(name))) == name;
}

// A recording's edited copies in a folder whose files are linked: listed apart from its answers,
// stamped with its ID, and named back after the file manager renames one. False when the
// recording isn't listed.
bool checkLinkedCopies(MainWindowChecks& checks, const QString& linkedFolder)
{
    const auto [a, base] = MainWindowEditedCopyChecks::makeInterview(linkedFolder);
    // Standardized like the path makeInterview returns, because these paths are used to look items
    // up in the library and are compared with the ones it lists.
    const auto inLinked = [&linkedFolder](const QString& name) {
        return FilePaths::standardized(linkedFolder + u'/' + name);
    };
    RecordingLibrary linked(linkedFolder, 0.5);
    // Linking is turned on before the first refresh, so that the listing and the stamps checked
    // below come from a library that links.
    linked.setLinksRecordings(true);
    checks.refresh(linked);
    const std::optional<RecordingLibrary::Item> interview = linked.item(a);
    if (!interview) {
        checks.fail(QStringLiteral("the recording with edited copies is listed"));
        return false;
    }
    // The five files are the audio, the transcript, the two edited copies and the Summary answer.
    // The "- Notes" pair starts with the same base name but must not be counted here.
    checks.check(names(interview->edits) == QStringList{kSpeakerTwo, kWithoutTimestamps}
                      && names(interview->analyses) == QStringList{QStringLiteral("Summary")}
                      && interview->allFiles().size() == 5,
                  QStringLiteral("a recording lists its edited copies by name, apart from its answers"),
                  [&interview] { return MainWindowChecks::fileNames(interview->allFiles()); });
    // "<base> - Notes.txt" has the very shape of an edited copy's name. What decides is the
    // "<base> - Notes.m4a" beside it, which makes the pair a recording of its own and brings the
    // list to two items.
    const std::optional<RecordingLibrary::Item> notes = linked.item(inLinked(base + QStringLiteral(" - Notes.m4a")));
    checks.check(notes && notes->hasTranscript() && linked.items().size() == 2,
                  QStringLiteral(
                      "a text file named like another recording is that recording's transcript, not an edited copy"));

    // Stamping goes on after the refresh, so the wait is for a stamp on the second copy and for
    // the library to be idle. The init-capture gives the lambda a variable of its own, since a
    // structured binding can't be captured before C++20.
    MainWindowChecks::waitUntil(kAdoptionLimit,
                                [&, base = base] { return RecordingIdentity::read(inLinked(copy2(base))) && !linked.isRefreshing(); });
    const std::optional<RecordingIdentity> identity = RecordingIdentity::read(a);
    checks.check(identity
                      && RecordingIdentity::read(inLinked(copy1(base)))
                             == RecordingIdentity{identity->id, Role::edit(kSpeakerTwo)},
                  QStringLiteral("an edited copy is stamped with its recording's ID, as an edited copy"));

    // Where a copy stamped "Brenwy only" would be put back beside the recording.
    const QUuid id = QUuid::createUuid();
    // The plan is worked out from these entries alone, and Elsewhere.txt is not written to disk.
    // The shared ID ties it to the recording and its role supplies the end of the name, so the
    // move expected is from "Elsewhere.txt" to "2026-09-24 10.00 Interview - Brenwy only.txt".
    const QList<RecordingLinks::Entry> entries{
        {a, {id, Role::recording()}},
        {inLinked(QStringLiteral("Elsewhere.txt")), {id, Role::edit(QStringLiteral("Brenwy only"))}},
    };
    // The second argument tells the plan whether a path is taken. Answering false throughout means
    // that no move is held back by a file already there.
    const QList<RecordingFiles::Move> back = RecordingLinks::plan(entries, [](const QString&) { return false; });
    // The size is tested before first() is called, as first() on an empty list is undefined.
    checks.check(Role::fromRaw(QStringLiteral("edit:Speaker 2 only")) == Role::edit(kSpeakerTwo) && back.size() == 1
                      && QFileInfo(back.first().to).fileName() == base + QStringLiteral(" - Brenwy only.txt"),
                  QStringLiteral("the role reads back as written, and names the file"));

    // The new name has nothing of the recording's name in it, so the stamp checked above is what
    // leads the file back. This step has to follow the wait for the stamps.
    Files::move(inLinked(copy1(base)), inLinked(QStringLiteral("Speaker 2.txt")));
    checks.refresh(linked);
    checks.check(Files::exists(inLinked(copy1(base))) && !Files::exists(inLinked(QStringLiteral("Speaker 2.txt"))),
                  QStringLiteral("renamed in the file manager, an edited copy takes its name back"));
    // True means that the recording was listed, not that the checks passed: those are counted one
    // by one through checks.
    return true;
}

// What the menu bridge offers for an edited copy shown, with and without timestamps.
void checkShownCopy(MainWindowChecks& checks, ActionsRig& rig, const RecordingLibrary::Item& item, const QString& base)
{
    rig.navigation.setSelection(MainWindowSelection::recording(item.url));
    rig.navigation.setShownDocument(rig.at(copy1(base)));
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    // Asks for the state anew at each call, so that a check made after a wait sees the state of
    // that moment and not an earlier copy.
    const auto state = [&rig] { return rig.focused.state(); };
    checks.check(state() && state()->edit && state()->edit->name == kSpeakerTwo && !state()->analysis,
                  QStringLiteral("an edited copy shown: the Transcript menu's Open and Copy are about it"));
    checks.check(state() && !state()->canExportSubtitles,
                  QStringLiteral("Export Subtitles… waits for the copy to be loaded"));

    // Both copies are reported loaded while the first is the one shown. The later report, which
    // says "no timestamps" of the second copy, must not change what is offered for the first; the
    // bridge has to go by the document shown.
    rig.navigation.documentLoaded(rig.at(copy1(base)), true);
    rig.navigation.documentLoaded(rig.at(copy2(base)), false);
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    checks.check(state() && state()->canExportSubtitles,
                  QStringLiteral("loaded with timestamps: the copy can be exported as subtitles"));
    // No further load is reported here. What was said of the second copy earlier has to be
    // remembered and take effect now that it is shown.
    rig.navigation.setShownDocument(rig.at(copy2(base)));
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    checks.check(state() && !state()->canExportSubtitles, QStringLiteral("a copy without timestamps can't"));
}

// Rename with edited copies, Undo and Redo; the recording as listed after Redo, none after a failure.
std::optional<RecordingLibrary::Item> checkRenamedCopies(MainWindowChecks& checks, ActionsRig& rig,
                                                         const RecordingLibrary::Item& item, const QString& base)
{
    // The checks before left the second copy shown. The first is put back so that the window can
    // be seen to follow it to its new name.
    rig.navigation.setShownDocument(rig.at(copy1(base)));
    // A random ID written by hand. Finding the same one under the new name shows that the stamp
    // was carried through the rewriting of the first line and not made afresh.
    const RecordingIdentity stamped{QUuid::createUuid(), Role::edit(kSpeakerTwo)};
    RecordingIdentity::write(stamped, rig.at(copy1(base)));
    const QString& renamed = kRenamedInterview;
    // Just the title is passed. The date and time in front stay, which gives "2026-09-24 10.00
    // Interview with Ottel", the name held in kRenamedInterview.
    rig.rename(item, QStringLiteral("Interview with Ottel"));
    checks.check(retitled(rig, renamed) && !rig.exists(copy1(base)) && !rig.exists(copy2(base)),
                  QStringLiteral("Rename moves the edited copies and retitles their first line, as the transcript's"));
    checks.check(RecordingIdentity::read(rig.at(copy1(renamed))) == stamped,
                  QStringLiteral("retitled, an edited copy keeps its recording's ID"));
    const QString renamedURL = rig.at(renamed + QStringLiteral(".m4a"));
    const std::optional<RecordingLibrary::Item> afterRename = rig.library.item(renamedURL);
    // The size comes first because at() needs an index within the list. The order by name puts
    // "Speaker 2 only" at 0 and "Without timestamps" at 1.
    checks.check(afterRename && afterRename->edits.size() == 2 && afterRename->edits.at(0).url == rig.at(copy1(renamed))
                      && afterRename->edits.at(1).url == rig.at(copy2(renamed))
                      && rig.navigation.shownDocument() == rig.at(copy1(renamed)),
                  QStringLiteral("the list knows them by their new names, and the window still shows the same one"));

    // Undo and Redo are followed by settle before the files or the list are looked at, here and in
    // the Trash checks, as the actions may still be at work when the call returns.
    rig.undo.undo();
    MainWindowChecks::settle(rig.actions);
    checks.check(retitled(rig, base), QStringLiteral("Undo Rename: their old names and first lines back"));
    rig.undo.redo();
    MainWindowChecks::settle(rig.actions);
    const std::optional<RecordingLibrary::Item> again = rig.library.item(renamedURL);
    // checkTrashedCopies takes edits.at(1) without asking, so an item with two edits is its
    // precondition. Returning none here makes the caller leave those checks out.
    if (!again || again->edits.size() != 2) {
        checks.fail(QStringLiteral("Redo Rename: renamed again"));
        return std::nullopt;
    }
    return again;
}

// Move to Trash of one edited copy, then of the recording with its copies.
void checkTrashedCopies(MainWindowChecks& checks, ActionsRig& rig, const RecordingLibrary::Item& again)
{
    const QString& renamed = kRenamedInterview;
    const QString renamedURL = rig.at(renamed + QStringLiteral(".m4a"));
    // The "Without timestamps" copy, by the order of names. The caller has made sure that there
    // are two.
    const RecordingLibrary::Edit untimedCopy = again.edits.at(1);
    // The copy about to go is shown first, so that the checks can see the window leave it for the
    // transcript and come back to it on Undo.
    rig.navigation.setShownDocument(untimedCopy.url);
    MainWindowChecks::undoStep(rig.undo, [&] { rig.actions.moveEditToTrash(untimedCopy, again); });
    MainWindowChecks::settle(rig.actions);
    // An unlisted recording gives an empty list too. The checks expect one or two names, so losing
    // the recording fails them as surely as losing a copy.
    const auto listedEdits = [&] {
        const std::optional<RecordingLibrary::Item> listed = rig.library.item(renamedURL);
        return listed ? names(listed->edits) : QStringList();
    };
    checks.check(!rig.exists(copy2(renamed)) && listedEdits() == QStringList{kSpeakerTwo} && !rig.navigation.shownDocument()
                      && rig.undo.undoActionName() == QStringLiteral("Move to Trash"),
                  QStringLiteral("Move to Trash takes an edited copy alone, and the window shows the transcript"));
    rig.undo.undo();
    MainWindowChecks::settle(rig.actions);
    checks.check(rig.exists(copy2(renamed)) && listedEdits().size() == 2 && rig.navigation.shownDocument() == untimedCopy.url,
                  QStringLiteral("Undo puts it back, and shows it"));
    rig.undo.redo();
    MainWindowChecks::settle(rig.actions);
    checks.check(!rig.exists(copy2(renamed)), QStringLiteral("Redo: in the Trash again"));

    // Takes back the Redo above, so that both copies are in the folder again when the whole
    // recording goes to the Trash. The item is then fetched anew, because the one passed in was
    // listed before these changes.
    rig.undo.undo();
    MainWindowChecks::settle(rig.actions);
    checks.refresh(rig.library);
    const std::optional<RecordingLibrary::Item> listedAgain = rig.library.item(renamedURL);
    if (!listedAgain) {
        checks.fail(QStringLiteral("the recording is listed again"));
        return;
    }
    // The rig's count also has the calls made for the single copy, so the difference is what
    // matters. Five calls are one for each file of the recording: audio, transcript, two copies
    // and answer. The "- Notes" recording must stay out of it.
    const int before = rig.trash.calls();
    MainWindowChecks::undoStep(rig.undo, [&] { rig.actions.moveToTrash(*listedAgain); });
    MainWindowChecks::settle(rig.actions);
    checks.check(rig.trash.calls() - before == 5 && !rig.exists(copy1(renamed)) && !rig.exists(copy2(renamed)),
                  QStringLiteral("Move to Trash takes the recording's edited copies with it"));
    rig.undo.undo();
    MainWindowChecks::settle(rig.actions);
    checks.check(rig.exists(copy1(renamed)) && rig.exists(copy2(renamed)), QStringLiteral("and Undo puts them back"));
}

} // namespace

std::pair<QString, QString> MainWindowEditedCopyChecks::makeInterview(const QString& folder)
{
    const QString base = QStringLiteral("2026-09-24 10.00 Interview");
    Files::makeFolder(folder);
    const QString audio = writeAudio(base + QStringLiteral(".m4a"), 1.0, 2, folder);
    // The suite's sample transcript carries its own meeting name. Putting the base name in its
    // place makes the first line agree with the file name, which the rename checks compare.
    const Transcript transcript = Transcript::parse(QString(MainWindowChecks::transcript()).replace(meet(), base));
    writeText(base + QStringLiteral(".txt"), transcript.render(), folder);
    // The first copy changes the speakers alone and leaves the times at their default; the second
    // drops the times alone. This difference is what the subtitle checks stand on.
    TranscriptEdit speakerTwo;
    speakerTwo.keptSpeakers = QList<QString>{QStringLiteral("Speaker 2")};
    TranscriptEdit untimed;
    untimed.times = TranscriptEdit::Times::none;
    writeText(copy1(base), transcript.applying(speakerTwo, std::nullopt, QTimeZone::systemTimeZone()).render(), folder);
    writeText(copy2(base), transcript.applying(untimed, std::nullopt, QTimeZone::systemTimeZone()).render(), folder);
    writeText(base + QStringLiteral(" - Summary.md"), QStringLiteral("## Summary"), folder);
    // A pair named like companions of the interview. It tests that a text file beside audio of the
    // same name is read as that recording's transcript.
    writeAudio(base + QStringLiteral(" - Notes.m4a"), 0.5, 2, folder);
    writeText(base + QStringLiteral(" - Notes.txt"), QStringLiteral("[00:00:00] Speaker 1: Notes."), folder);
    return {FilePaths::standardized(audio), base};
}

// Works on two copies of the fixture in separate folders: one for a library that links files, one
// for the window's actions. The steps on the second build on one another, since the copies are
// shown, renamed and then trashed under their new name.
void MainWindowEditedCopyChecks::checkEditedCopies()
{
    SelfTest::print(QStringLiteral("\nEdited copies"));
    if (!checkLinkedCopies(*this, FilePaths::standardized(root() + QStringLiteral("/Edits linked"))))
        return;

    const QString trashFolder = root() + QStringLiteral("/Edits Trash");
    Files::makeFolder(trashFolder);
    const QString folder = FilePaths::standardized(root() + QStringLiteral("/Edits"));
    const auto [a2, base] = makeInterview(folder);
    ActionsRig rig(folder, trashFolder);
    refresh(rig.library);
    const std::optional<RecordingLibrary::Item> item = rig.library.item(a2);
    if (!item) {
        fail(QStringLiteral("the recording is listed"));
        return;
    }
    // This step changes no files, so the item fetched above can still be used for the rename. The
    // rename makes it stale, which is why the Trash checks get the item listed after Redo instead.
    checkShownCopy(*this, rig, *item, base);
    if (const std::optional<RecordingLibrary::Item> again = checkRenamedCopies(*this, rig, *item, base))
        checkTrashedCopies(*this, rig, *again);
}

} // namespace pm
