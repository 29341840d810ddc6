// "Edited copies": a transcript's edited copies as files of their recording: listed apart
// from its answers, stamped and relinked, shown through the menu bridge, and renamed and
// trashed with it through the window's actions, on two interview folders and a Trash folder
// of the group's own.

#include "SelfTests/MainWindow/MainWindowChecks.h"

#include "Foundation/FilePaths.h"
#include "Library/RecordingLibrary.h"
#include "Library/RecordingLinks.h"
#include "Platform/Files.h"
#include "Recording/RecordingIdentity.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/MainWindow/ActionsBench.h"
#include "Transcription/Transcript.h"
#include "Transcription/TranscriptEdit.h"

#include <QFileInfo>
#include <QTimeZone>
#include <QUuid>

namespace pm {

namespace {

using Role = RecordingIdentity::Role;

// In seconds. Bounds the wait for the stamps in checkLinkedCopies, which may come after the
// listing itself has ended.
constexpr double kAdoptionLimit = 20;

// These two names serve both as the end of the copies' file names and as the names the library is
// expected to list, in this order. The checks rely on it: the first edit is the speaker's copy,
// the second the one without timestamps.
const QString kSpeakerTwo = QStringLiteral("Speaker 2 only");
const QString kWithoutTimestamps = QStringLiteral("Without timestamps");
// What a rename to "Interview with Ottel" has to lead to: the date and time of makeInterview's
// base name stay in front, so the two must begin alike.
const QString kRenamedInterview = QStringLiteral("2026-09-24 10.00 Interview with Ottel");

// For the base "2026-09-24 10.00 Interview" this gives "2026-09-24 10.00 Interview - Speaker 2
// only.txt".
QString copy1(const QString& base)
{
    return base + QStringLiteral(" - ") + kSpeakerTwo + QStringLiteral(".txt");
}

QString copy2(const QString& base)
{
    return base + QStringLiteral(" - ") + kWithoutTimestamps + QStringLiteral(".txt");
}

// Keeps the library's order, so comparing the result with a list checks the order along with the
// names.
QStringList names(const QList<RecordingLibrary::NamedFile>& files)
{
    QStringList listed;
    for (const RecordingLibrary::NamedFile& file : files)
        listed.append(file.name);
    return listed;
}

// Each edited copy of the base name is in the bench's folder, and titled by it.
bool retitled(const ActionsBench& bench, const QString& name)
{
    // A missing or unreadable copy has no first line and so never equals the name: this checks
    // that the files exist as well as their titles.
    return MainWindowChecks::firstLine(bench.at(copy1(name))) == name && MainWindowChecks::firstLine(bench.at(copy2(name))) == name;
}

// A recording's edited copies in a folder whose files are linked: listed apart from its answers,
// stamped with its ID, and named back after the file manager renames one. False when the
// recording isn't listed.
bool checkLinkedCopies(MainWindowChecks& checks, const QString& linkedFolder)
{
    const auto [a, base] = MainWindowChecks::makeInterview(linkedFolder);
    // Standardized like the path makeInterview returns, so that the same file is spelled the same
    // way throughout the group.
    const auto inLinked = [&linkedFolder](const QString& name) {
        return FilePaths::standardized(linkedFolder + u'/' + name);
    };
    RecordingLibrary linked(linkedFolder, 0.5);
    // Turned on before the first refresh, so no listing in this function runs without linking.
    linked.setLinksRecordings(true);
    checks.refresh(linked);
    const std::optional<RecordingLibrary::Item> interview = linked.item(a);
    if (!interview) {
        checks.fail(QStringLiteral("the recording with edited copies is listed"));
        return false;
    }
    // The five files are the audio, the transcript, the two copies and the summary. The folder
    // holds seven: the Notes audio and its text make up the second recording and must not be
    // counted here.
    checks.expect(names(interview->edits) == QStringList{kSpeakerTwo, kWithoutTimestamps}
                      && names(interview->analyses) == QStringList{QStringLiteral("Summary")}
                      && interview->allFiles().size() == 5,
                  QStringLiteral("a recording lists its edited copies by name, apart from its answers"),
                  [&interview] { return MainWindowChecks::fileNames(interview->allFiles()); });
    // "… - Notes.txt" has the very form of an edited copy's name. What sets it apart is the
    // Notes.m4a beside it, so the folder has to come out as two recordings.
    const std::optional<RecordingLibrary::Item> notes = linked.item(inLinked(base + QStringLiteral(" - Notes.m4a")));
    checks.expect(notes && notes->hasTranscript() && linked.items().size() == 2,
                  QStringLiteral(
                      "a text file named like another recording is that recording's transcript, not an edited copy"));

    // Waits for the stamp on the second copy and for the listing to be over, so that the reads
    // below don't meet a folder still being worked on. The capture base = base gives the lambda a
    // variable of its own in place of the structured binding.
    MainWindowChecks::waitUntil(kAdoptionLimit,
                                [&, base = base] { return RecordingIdentity::read(inLinked(copy2(base))) && !linked.isRefreshing(); });
    // The ID isn't known beforehand; it is read from the audio file, and the copy has to carry the
    // same one with the role of an edit. Without an ID on the audio the check fails before
    // anything is dereferenced.
    const std::optional<RecordingIdentity> identity = RecordingIdentity::read(a);
    checks.expect(identity
                      && RecordingIdentity::read(inLinked(copy1(base)))
                             == RecordingIdentity{identity->id, Role::edit(kSpeakerTwo)},
                  QStringLiteral("an edited copy is stamped with its recording's ID, as an edited copy"));

    // Where a copy stamped "Brenwy only" would be put back beside the recording.
    const QUuid id = QUuid::createUuid();
    // Made-up entries: Elsewhere.txt is never written, and the moves that come back are only
    // looked at, not carried out.
    const QList<RecordingLinks::Entry> entries{
        {a, {id, Role::recording()}},
        {inLinked(QStringLiteral("Elsewhere.txt")), {id, Role::edit(QStringLiteral("Brenwy only"))}},
    };
    const QList<RecordingFiles::Move> back = RecordingLinks::plan(entries, [](const QString&) { return false; });
    // One move is expected, since the recording itself stays where it is. The target joins the
    // recording's base name and the role's name: "2026-09-24 10.00 Interview - Brenwy only.txt".
    checks.expect(Role::fromRaw(QStringLiteral("edit:Speaker 2 only")) == Role::edit(kSpeakerTwo) && back.size() == 1
                      && QFileInfo(back.first().to).fileName() == base + QStringLiteral(" - Brenwy only.txt"),
                  QStringLiteral("the role reads back as written, and names the file"));

    // Moved directly on disk, without telling the library, as a file manager would. "Speaker
    // 2.txt" no longer holds the recording's name, so it takes the stamp checked above to find the
    // way back.
    Files::move(inLinked(copy1(base)), inLinked(QStringLiteral("Speaker 2.txt")));
    checks.refresh(linked);
    checks.expect(Files::exists(inLinked(copy1(base))) && !Files::exists(inLinked(QStringLiteral("Speaker 2.txt"))),
                  QStringLiteral("renamed in the file manager, an edited copy takes its name back"));
    return true;
}

// What the menu bridge offers for an edited copy shown, with and without timestamps.
void checkShownCopy(MainWindowChecks& checks, ActionsBench& bench, const RecordingLibrary::Item& item, const QString& base)
{
    bench.navigation.setSelection(MainWindowSelection::recording(item.url));
    bench.navigation.setShownDocument(bench.at(copy1(base)));
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    // Asks the bridge anew at each call. The state is empty when there is nothing to act on, which
    // is why each check tests it before reading a member.
    const auto state = [&bench] { return bench.focused.state(); };
    checks.expect(state() && state()->edit && state()->edit->name == kSpeakerTwo && !state()->analysis,
                  QStringLiteral("an edited copy shown: the Transcript menu's Open and Copy are about it"));
    checks.expect(state() && !state()->canExportSubtitles,
                  QStringLiteral("Export Subtitles… waits for the copy to be loaded"));

    // Both copies are reported as loaded, one with timestamps and one without, while only the
    // first is shown. The menu has to follow the shown one: subtitles are offered now, and no
    // longer once the second copy is shown below.
    bench.navigation.documentLoaded(bench.at(copy1(base)), true);
    bench.navigation.documentLoaded(bench.at(copy2(base)), false);
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    checks.expect(state() && state()->canExportSubtitles,
                  QStringLiteral("loaded with timestamps: the copy can be exported as subtitles"));
    bench.navigation.setShownDocument(bench.at(copy2(base)));
    MainWindowChecks::wait(MainWindowChecks::kSettle);
    checks.expect(state() && !state()->canExportSubtitles, QStringLiteral("a copy without timestamps can't"));
}

// Rename with edited copies, Undo and Redo; the recording as listed after Redo, none after a failure.
std::optional<RecordingLibrary::Item> checkRenamedCopies(MainWindowChecks& checks, ActionsBench& bench,
                                                         const RecordingLibrary::Item& item, const QString& base)
{
    // checkShownCopy left the other copy shown. This one is shown again so that the check after
    // the rename can see whether the window follows the file to its new name.
    bench.navigation.setShownDocument(bench.at(copy1(base)));
    // A stamp of known value, written before the rename. Retitling changes the copy's text, and
    // comparing the whole identity afterwards shows that both the ID and the role came through.
    const RecordingIdentity stamped{QUuid::createUuid(), Role::edit(kSpeakerTwo)};
    RecordingIdentity::write(stamped, bench.at(copy1(base)));
    const QString& renamed = kRenamedInterview;
    // Only the part after the date and time is given; the new files are expected under
    // kRenamedInterview. As one undo step, the moves and the new first lines are reverted by a
    // single Undo.
    MainWindowChecks::undoStep(bench.undo, [&] { bench.actions.rename(item, QStringLiteral("Interview with Ottel")); });
    checks.expect(retitled(bench, renamed) && !bench.exists(copy1(base)) && !bench.exists(copy2(base)),
                  QStringLiteral("Rename moves the edited copies and retitles their first line, as the transcript's"));
    checks.expect(RecordingIdentity::read(bench.at(copy1(renamed))) == stamped,
                  QStringLiteral("retitled, an edited copy keeps its recording's ID"));
    const QString renamedURL = bench.at(renamed + QStringLiteral(".m4a"));
    // Looked up again because item still holds the old paths. No refresh comes in between: the
    // list has to know the new names from the rename itself.
    const std::optional<RecordingLibrary::Item> afterRename = bench.library.item(renamedURL);
    checks.expect(afterRename && afterRename->edits.size() == 2 && afterRename->edits.at(0).url == bench.at(copy1(renamed))
                      && afterRename->edits.at(1).url == bench.at(copy2(renamed))
                      && bench.navigation.shownDocument() == bench.at(copy1(renamed)),
                  QStringLiteral("the list knows them by their new names, and the window still shows the same one"));

    bench.undo.undo();
    checks.expect(retitled(bench, base), QStringLiteral("Undo Rename: their old names and first lines back"));
    // Redo leaves the files under the new name, which is the state checkTrashedCopies starts from.
    bench.undo.redo();
    const std::optional<RecordingLibrary::Item> again = bench.library.item(renamedURL);
    // The next step reads the second edit by index, so a recording with any other number of copies
    // isn't passed on.
    if (!again || again->edits.size() != 2) {
        checks.fail(QStringLiteral("Redo Rename: renamed again"));
        return std::nullopt;
    }
    return again;
}

// Move to Trash of one edited copy, then of the recording with its copies.
void checkTrashedCopies(MainWindowChecks& checks, ActionsBench& bench, const RecordingLibrary::Item& again)
{
    const QString& renamed = kRenamedInterview;
    const QString renamedURL = bench.at(renamed + QStringLiteral(".m4a"));
    // A copy of the entry, the one without timestamps: its path is still needed once the file has
    // left the list.
    const RecordingLibrary::Edit untimedCopy = again.edits.at(1);
    bench.navigation.setShownDocument(untimedCopy.url);
    MainWindowChecks::undoStep(bench.undo, [&] { bench.actions.moveEditToTrash(untimedCopy, again); });
    // Looks the recording up at each call, so every check sees the list as it is then; a recording
    // that has gone gives an empty list.
    const auto listedEdits = [&] {
        const std::optional<RecordingLibrary::Item> listed = bench.library.item(renamedURL);
        return listed ? names(listed->edits) : QStringList();
    };
    // Three things go together here: the file leaves the folder, the list keeps the other copy,
    // and the window drops its shown document, since the one it showed is gone.
    checks.expect(!bench.exists(copy2(renamed)) && listedEdits() == QStringList{kSpeakerTwo} && !bench.navigation.shownDocument()
                      && bench.undo.undoActionName() == QStringLiteral("Move to Trash"),
                  QStringLiteral("Move to Trash takes an edited copy alone, and the window shows the transcript"));
    bench.undo.undo();
    checks.expect(bench.exists(copy2(renamed)) && listedEdits().size() == 2 && bench.navigation.shownDocument() == untimedCopy.url,
                  QStringLiteral("Undo puts it back, and shows it"));
    bench.undo.redo();
    checks.expect(!bench.exists(copy2(renamed)), QStringLiteral("Redo: in the Trash again"));

    // Brings the copy back from the Trash once more, so that the recording has all of its five
    // files when it is trashed as a whole.
    bench.undo.undo();
    checks.refresh(bench.library);
    const std::optional<RecordingLibrary::Item> listedAgain = bench.library.item(renamedURL);
    if (!listedAgain) {
        checks.fail(QStringLiteral("the recording is listed again"));
        return;
    }
    // The copy trashed alone above has already used up calls, so only the difference counts. Five
    // are expected, one for each file: audio, transcript, two edited copies and summary. The Notes
    // pair is a recording of its own and stays.
    const int before = bench.trash.calls();
    MainWindowChecks::undoStep(bench.undo, [&] { bench.actions.moveToTrash(*listedAgain); });
    checks.expect(bench.trash.calls() - before == 5 && !bench.exists(copy1(renamed)) && !bench.exists(copy2(renamed)),
                  QStringLiteral("Move to Trash takes the recording's edited copies with it"));
    bench.undo.undo();
    checks.expect(bench.exists(copy1(renamed)) && bench.exists(copy2(renamed)), QStringLiteral("and Undo puts them back"));
}

} // namespace

// Writes the recording with its transcript, two edited copies and an answer, plus a second
// recording whose name extends the first one's. Returns the standardized audio path and the base
// name shared by the files. The counts in the checks, 5 files and 2 recordings, rest on exactly
// this set, so a file added here changes them.
std::pair<QString, QString> MainWindowChecks::makeInterview(const QString& folder)
{
    const QString base = QStringLiteral("2026-09-24 10.00 Interview");
    Files::makeFolder(folder);
    const QString audio = writeAudio(base + QStringLiteral(".m4a"), 1.0, 2, folder);
    // The replacement works on a copy, as transcript() returns the text shared by the whole suite.
    // With the name replaced, the first line is this recording's own, which the retitling checks
    // start from.
    const Transcript transcript = Transcript::parse(QString(MainWindowChecks::transcript()).replace(meet(), base));
    writeText(base + QStringLiteral(".txt"), transcript.render(), folder);
    TranscriptEdit speakerTwo;
    speakerTwo.keptSpeakers = QList<QString>{QStringLiteral("Speaker 2")};
    TranscriptEdit untimed;
    untimed.times = TranscriptEdit::Times::none;
    // Both copies are derived from the parsed transcript and not typed out, so they have the form
    // the application itself gives an edited copy.
    writeText(copy1(base), transcript.applying(speakerTwo, std::nullopt, QTimeZone::systemTimeZone()).render(), folder);
    writeText(copy2(base), transcript.applying(untimed, std::nullopt, QTimeZone::systemTimeZone()).render(), folder);
    writeText(base + QStringLiteral(" - Summary.md"), QStringLiteral("## Summary"), folder);
    // The audio is what makes the text below a transcript; without it, that text would have
    // nothing but the name of an edited copy.
    writeAudio(base + QStringLiteral(" - Notes.m4a"), 0.5, 2, folder);
    writeText(base + QStringLiteral(" - Notes.txt"), QStringLiteral("[00:00:00] Speaker 1: Notes."), folder);
    return {FilePaths::standardized(audio), base};
}

void MainWindowChecks::checkEditedCopies()
{
    SelfTest::print(QStringLiteral("\nEdited copies"));
    // False means that the recording wasn't even listed, and the failure is already counted; the
    // rest of the group is then left out.
    if (!checkLinkedCopies(*this, FilePaths::standardized(root() + QStringLiteral("/Edits linked"))))
        return;

    // A sibling of the recordings folder, not a folder inside it, so a trashed file really leaves
    // the place where the bench looks for it.
    const QString trashFolder = root() + QStringLiteral("/Edits Trash");
    Files::makeFolder(trashFolder);
    const QString folder = FilePaths::standardized(root() + QStringLiteral("/Edits"));
    // A second, fresh interview: the first one's files have been stamped and renamed by the
    // linking checks.
    const auto [a2, base] = makeInterview(folder);
    ActionsBench bench(folder, trashFolder);
    refresh(bench.library);
    const std::optional<RecordingLibrary::Item> item = bench.library.item(a2);
    if (!item) {
        fail(QStringLiteral("the recording is listed"));
        return;
    }
    checkShownCopy(*this, bench, *item, base);
    // The order is fixed: the Trash checks work on the renamed files and on the item listed after
    // Redo. Without that item they are left out, the failure having been counted.
    if (const std::optional<RecordingLibrary::Item> again = checkRenamedCopies(*this, bench, *item, base))
        checkTrashedCopies(*this, bench, *again);
}

} // namespace pm
