// "Edited copies": a transcript's edited copies as files of their recording: listed apart
// from its answers, stamped and relinked, shown through the menu bridge, and renamed and
// trashed with it through the window's actions, on two interview folders and a Trash folder
// of the group's own.

#include "SelfTests/MainWindow/MainWindowChecks.h"

#include "Foundation/FilePaths.h"
#include "Library/RecordingLibrary.h"
#include "Library/RecordingLinks.h"
#include "MainWindow/AnalysisStates.h"
#include "MainWindow/InlinePlayer.h"
#include "MainWindow/MainWindowFocusedRecording.h"
#include "MainWindow/MainWindowNavigation.h"
#include "MainWindow/ShownRecordingMemory.h"
#include "MainWindow/TranscriptionStates.h"
#include "Platform/Files.h"
#include "Platform/UndoManager.h"
#include "Recording/RecordingIdentity.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/MainWindow/CountingTrash.h"
#include "SelfTests/MainWindow/StatesSubject.h"
#include "Transcription/Transcript.h"
#include "Transcription/TranscriptEdit.h"

#include <QFileInfo>
#include <QTimeZone>
#include <QUuid>

namespace pm {

namespace {

using Role = RecordingIdentity::Role;

constexpr double kAdoptionLimit = 20;

const QString kSpeakerTwo = QStringLiteral("Speaker 2 only");
const QString kWithoutTimestamps = QStringLiteral("Without timestamps");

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

} // namespace

std::pair<QString, QString> MainWindowChecks::makeInterview(const QString& folder)
{
    const QString base = QStringLiteral("2026-09-24 10.00 Interview");
    Files::makeFolder(folder);
    const QString audio = writeAudio(base + QStringLiteral(".m4a"), 1.0, 2, folder);
    const Transcript transcript = Transcript::parse(QString(MainWindowChecks::transcript()).replace(meet(), base));
    writeText(base + QStringLiteral(".txt"), transcript.render(), folder);
    TranscriptEdit speakerTwo;
    speakerTwo.keptSpeakers = QList<QString>{QStringLiteral("Speaker 2")};
    TranscriptEdit untimed;
    untimed.times = TranscriptEdit::Times::none;
    writeText(copy1(base), transcript.applying(speakerTwo, std::nullopt, QTimeZone::systemTimeZone()).render(), folder);
    writeText(copy2(base), transcript.applying(untimed, std::nullopt, QTimeZone::systemTimeZone()).render(), folder);
    writeText(base + QStringLiteral(" - Summary.md"), QStringLiteral("## Summary"), folder);
    writeAudio(base + QStringLiteral(" - Notes.m4a"), 0.5, 2, folder);
    writeText(base + QStringLiteral(" - Notes.txt"), QStringLiteral("[00:00:00] Speaker 1: Notes."), folder);
    return {FilePaths::standardized(audio), base};
}

void MainWindowChecks::checkEditedCopies()
{
    SelfTest::print(QStringLiteral("\nEdited copies"));

    const QString linkedFolder = FilePaths::standardized(root() + QStringLiteral("/Edits linked"));
    const auto [a, base] = makeInterview(linkedFolder);
    const auto inLinked = [&linkedFolder](const QString& name) {
        return FilePaths::standardized(linkedFolder + u'/' + name);
    };
    RecordingLibrary linked(linkedFolder, 0.5);
    linked.setLinksRecordings(true);
    refresh(linked);
    const std::optional<RecordingLibrary::Item> interview = linked.item(a);
    if (!interview) {
        fail(QStringLiteral("the recording with edited copies is listed"));
        return;
    }
    expect(names(interview->edits) == QStringList{kSpeakerTwo, kWithoutTimestamps}
               && names(interview->analyses) == QStringList{QStringLiteral("Summary")}
               && interview->allFiles().size() == 5,
           QStringLiteral("a recording lists its edited copies by name, apart from its answers"),
           [&interview] { return fileNames(interview->allFiles()); });
    const std::optional<RecordingLibrary::Item> notes = linked.item(inLinked(base + QStringLiteral(" - Notes.m4a")));
    expect(notes && notes->hasTranscript() && linked.items().size() == 2,
           QStringLiteral(
               "a text file named like another recording is that recording's transcript, not an edited copy"));

    waitUntil(kAdoptionLimit,
              [&, base = base] { return RecordingIdentity::read(inLinked(copy2(base))) && !linked.isRefreshing(); });
    const std::optional<RecordingIdentity> identity = RecordingIdentity::read(a);
    expect(identity
               && RecordingIdentity::read(inLinked(copy1(base)))
                      == RecordingIdentity{identity->id, Role::edit(kSpeakerTwo)},
           QStringLiteral("an edited copy is stamped with its recording's ID, as an edited copy"));

    // Where a copy stamped "Brenwy only" would be put back beside the recording.
    const QUuid id = QUuid::createUuid();
    const QList<RecordingLinks::Entry> entries{
        {a, {id, Role::recording()}},
        {inLinked(QStringLiteral("Elsewhere.txt")), {id, Role::edit(QStringLiteral("Brenwy only"))}},
    };
    const QList<RecordingFiles::Move> back = RecordingLinks::plan(entries, [](const QString&) { return false; });
    expect(Role::fromRaw(QStringLiteral("edit:Speaker 2 only")) == Role::edit(kSpeakerTwo) && back.size() == 1
               && QFileInfo(back.first().to).fileName() == base + QStringLiteral(" - Brenwy only.txt"),
           QStringLiteral("the role reads back as written, and names the file"));

    Files::move(inLinked(copy1(base)), inLinked(QStringLiteral("Speaker 2.txt")));
    refresh(linked);
    expect(Files::exists(inLinked(copy1(base))) && !Files::exists(inLinked(QStringLiteral("Speaker 2.txt"))),
           QStringLiteral("renamed in the file manager, an edited copy takes its name back"));

    const QString trashFolder = root() + QStringLiteral("/Edits Trash");
    Files::makeFolder(trashFolder);
    const QString folder = FilePaths::standardized(root() + QStringLiteral("/Edits"));
    const QString a2 = makeInterview(folder).first;
    const auto at = [&folder](const QString& name) { return FilePaths::standardized(folder + u'/' + name); };
    const auto exists = [&at](const QString& name) { return Files::exists(at(name)); };
    // Each edited copy of the base name is there, and titled by it.
    const auto retitled = [&at](const QString& name) {
        return firstLine(at(copy1(name))) == name && firstLine(at(copy2(name))) == name;
    };

    RecordingLibrary library(folder, 0.5);
    MainWindowNavigation navigation(ShownRecordingMemory::inMemory());
    const StatesSubject<TranscriptionStates::Source> noTranscriptions;
    TranscriptionStates transcriptions(noTranscriptions.source());
    AnalysisStates analyses;
    InlinePlayer player;
    UndoManager undo;
    undo.setGroupsByEvent(false);
    CountingTrash trash(trashFolder);
    RecordingActions actions(
        navigation, library, player, transcriptions, analyses, [&undo] { return &undo; }, listedRecordings(library),
        [&trash](const QString& path) { return trash(path); }, quietEffects());
    MainWindowFocusedRecording focused(navigation, library, player, transcriptions, analyses, actions,
                                       MainWindowFocusedRecording::ModelCommands{}, [] { return true; },
                                       [] { return false; }, MainWindowFocusedRecording::Services{});
    refresh(library);
    const std::optional<RecordingLibrary::Item> item = library.item(a2);
    if (!item) {
        fail(QStringLiteral("the recording is listed"));
        return;
    }

    navigation.setSelection(MainWindowSelection::recording(item->url));
    navigation.setShownDocument(at(copy1(base)));
    wait(kSettle);
    const auto state = [&focused] { return focused.state(); };
    expect(state() && state()->edit && state()->edit->name == kSpeakerTwo && !state()->analysis,
           QStringLiteral("an edited copy shown: the Transcript menu's Open and Copy are about it"));
    expect(state() && !state()->canExportSubtitles,
           QStringLiteral("Export Subtitles… waits for the copy to be loaded"));

    navigation.documentLoaded(at(copy1(base)), true);
    navigation.documentLoaded(at(copy2(base)), false);
    wait(kSettle);
    expect(state() && state()->canExportSubtitles,
           QStringLiteral("loaded with timestamps: the copy can be exported as subtitles"));
    navigation.setShownDocument(at(copy2(base)));
    wait(kSettle);
    expect(state() && !state()->canExportSubtitles, QStringLiteral("a copy without timestamps can't"));

    navigation.setShownDocument(at(copy1(base)));
    const RecordingIdentity stamped{QUuid::createUuid(), Role::edit(kSpeakerTwo)};
    RecordingIdentity::write(stamped, at(copy1(base)));
    const QString renamed = QStringLiteral("2026-09-24 10.00 Interview with Ottel");
    undoStep(undo, [&] { actions.rename(*item, QStringLiteral("Interview with Ottel")); });
    expect(retitled(renamed) && !exists(copy1(base)) && !exists(copy2(base)),
           QStringLiteral("Rename moves the edited copies and retitles their first line, as the transcript's"));
    expect(RecordingIdentity::read(at(copy1(renamed))) == stamped,
           QStringLiteral("retitled, an edited copy keeps its recording's ID"));
    const QString renamedURL = at(renamed + QStringLiteral(".m4a"));
    const std::optional<RecordingLibrary::Item> afterRename = library.item(renamedURL);
    expect(afterRename && afterRename->edits.size() == 2 && afterRename->edits.at(0).url == at(copy1(renamed))
               && afterRename->edits.at(1).url == at(copy2(renamed))
               && navigation.shownDocument() == at(copy1(renamed)),
           QStringLiteral("the list knows them by their new names, and the window still shows the same one"));

    undo.undo();
    expect(retitled(base), QStringLiteral("Undo Rename: their old names and first lines back"));
    undo.redo();
    const std::optional<RecordingLibrary::Item> again = library.item(renamedURL);
    if (!again || again->edits.size() != 2) {
        fail(QStringLiteral("Redo Rename: renamed again"));
        return;
    }

    const RecordingLibrary::Edit untimedCopy = again->edits.at(1);
    navigation.setShownDocument(untimedCopy.url);
    undoStep(undo, [&] { actions.moveEditToTrash(untimedCopy, *again); });
    const auto listedEdits = [&] {
        const std::optional<RecordingLibrary::Item> listed = library.item(renamedURL);
        return listed ? names(listed->edits) : QStringList();
    };
    expect(!exists(copy2(renamed)) && listedEdits() == QStringList{kSpeakerTwo} && !navigation.shownDocument()
               && undo.undoActionName() == QStringLiteral("Move to Trash"),
           QStringLiteral("Move to Trash takes an edited copy alone, and the window shows the transcript"));
    undo.undo();
    expect(exists(copy2(renamed)) && listedEdits().size() == 2 && navigation.shownDocument() == untimedCopy.url,
           QStringLiteral("Undo puts it back, and shows it"));
    undo.redo();
    expect(!exists(copy2(renamed)), QStringLiteral("Redo: in the Trash again"));

    undo.undo();
    refresh(library);
    const std::optional<RecordingLibrary::Item> listedAgain = library.item(renamedURL);
    if (!listedAgain) {
        fail(QStringLiteral("the recording is listed again"));
        return;
    }
    const int before = trash.calls();
    undoStep(undo, [&] { actions.moveToTrash(*listedAgain); });
    expect(trash.calls() - before == 5 && !exists(copy1(renamed)) && !exists(copy2(renamed)),
           QStringLiteral("Move to Trash takes the recording's edited copies with it"));
    undo.undo();
    expect(exists(copy1(renamed)) && exists(copy2(renamed)), QStringLiteral("and Undo puts them back"));
}

} // namespace pm
