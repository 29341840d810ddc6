/*
 * Checks what can be done with a recording in progress or a finished one: renaming, discarding,
 * dismissing, showing kept tracks, and giving way to a new call. Most tests put the recorder into
 * a state directly instead of recording, then act through the road's result(). Renames and
 * discards move real files off the main thread, so the tests wait for a callback or an activity
 * entry before they look at the folder, the model and the rig's notes. Failures are provoked with
 * an immutable file or a scripted trash function, and the files' names must then be as they were
 * wherever they can be put back.
 */
#include "RecordingRoadRig.h"
#include "Platform/FileError.h"
#include "Support/QtPrinters.h"

#include <QDirIterator>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pm {
namespace {

using State = AppModel::RecorderState;
using Kind = State::Kind;
using Level = ActivityEntry::Level;
using TranscriptionKind = AppModel::TranscriptionState::Kind;
using test::meetingIn;
using test::RecordingRoadRig;

// Sets or clears a file's immutable flag: not even root may then rename it.
bool setImmutable(const QString& path, bool immutable)
{
    // Reading is enough to open the file, since the flags are changed through ioctl. Setting the
    // immutable flag does need a privilege and a file system that knows it, so callers have to
    // look at the result.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The flags are read first and one bit is changed, because FS_IOC_SETFLAGS replaces the
        // whole set and would otherwise drop the file's other flags.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// An immutable file for the length of a check.
class Immutable {
public:
    // Members are initialised in the order they are declared, so m_path has to stay declared
    // before m_set, whose initialiser uses it. The parameter has been moved from by then.
    explicit Immutable(QString path) : m_path(std::move(path)), m_set(setImmutable(m_path, true)) {}
    ~Immutable()
    {
        // The flag is cleared only if it was set here. A file left immutable couldn't be removed
        // with the rig's temporary folder.
        if (m_set)
            setImmutable(m_path, false);
    }
    // Tests assert this first: without the flag the move would succeed and the failure they are
    // about wouldn't happen.
    bool isSet() const { return m_set; }

private:
    QString m_path;
    bool m_set;
};

// Replaces what the file held and hands the path back, so a caller can create a file and keep its
// path in one step.
QString write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function has one to
    // return.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    return path;
}

// A file that can't be opened reads as an empty string, so a comparison with expected text fails
// instead of stopping the test.
QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Sorted by name, so the result can be compared with a list written in a fixed order.
QStringList names(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// Where the freedesktop Trash keeps the files themselves. It depends on XDG_DATA_HOME being set to
// the check's data folder.
QString trashFiles()
{
    return QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files");
}

// "2025-03-04 10.30 Call" saved with its transcript, shown as the recorder's result.
struct SavedCall {
    // The rig has to outlive nothing here but the constructor: the paths are kept as strings, and
    // the files live in the rig's temporary output folder.
    explicit SavedCall(RecordingRoadRig& rig)
        : folder(rig.model->settings().outputFolder())
    {
        QDir().mkpath(folder);
        audio = write(folder + "/2025-03-04 10.30 Call.m4a", "audio");
        // The transcript's first line repeats the recording's name, so a rename has to change the
        // text as well as the file name.
        transcript = write(folder + "/2025-03-04 10.30 Call.txt", "2025-03-04 10.30 Call\n\nAna: Hello.\n");
        // The state is set by hand, so no session was ever recorded and no export noted.
        rig.states.recorder.setState(State::saved(audio));
    }
    QString folder;
    QString audio;
    QString transcript;
};

// A title can come from the calendar through retitleSession or from the user through
// renameRecording. The calendar's may change it until the user has chosen one; after that only the
// attendees are still taken from the calendar.
TEST(RecordingRoadRename, TheRecordingInProgressTakesTheUsersTitleOverTheCalendars)
{
    RecordingRoadRig rig;
    DetectedMeeting call = meetingIn("zoom");
    call.eventTitle = "Weekly sync";
    rig.states.call.setCurrentMeeting(call);
    rig.start(call);
    ASSERT_EQ(rig.model->state().kind, Kind::recording);
    rig.road->retitleSession("Planning (Zoom meeting)", {}, call.id);
    EXPECT_EQ(rig.model->recordingTitle(), "Planning (Zoom meeting)") << "before a rename the calendar names it";
    // Puts the calendar's first title back, which is the old name the rename's message quotes
    // below.
    rig.road->retitleSession("Weekly sync (Zoom meeting)", {}, call.id);
    rig.entries.clear();

    rig.road->result().renameRecording("  Budget review ");
    EXPECT_EQ(rig.messages(), QStringList{"Recording Weekly sync (Zoom meeting) renamed Budget review"});
    EXPECT_EQ(rig.model->recordingTitle(), "Budget review");
    EXPECT_EQ(rig.road->session()->label(), "Budget review");
    // The mark that makes the later calendar title lose.
    EXPECT_TRUE(rig.road->start().isTitleChosen());
    rig.road->result().renameRecording("Budget review\n");
    EXPECT_EQ(rig.entries.size(), 1) << "the same title after trimming says nothing";

    try {
        // A slash would split the name into a folder and a file, so the name is refused by an
        // exception and the title stays.
        rig.road->result().renameRecording("a/b");
        ADD_FAILURE() << "no problem thrown";
    } catch (const RecordingFiles::NameProblem& problem) {
        EXPECT_EQ(problem.kind(), RecordingFiles::NameProblem::Case::separator);
    }
    // "2025-03-04 10.30 " + title + " - System Audio.m4a" must stay under 256 bytes.
    EXPECT_FALSE(rig.road->result().problemRenamingRecording(QString(219, 'x')));
    // Also 219 characters, but é takes two bytes in UTF-8: 17 + 220 + 19 = 256, one too many. The
    // limit counts bytes, not characters.
    const auto tooLong = rig.road->result().problemRenamingRecording(QString(218, 'x') + "é");
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->kind(), RecordingFiles::NameProblem::Case::tooLong);
    EXPECT_EQ(rig.model->recordingTitle(), "Budget review");

    const QList<CalendarEvent::Attendee> attendees{{"Ana", QString("a@x.org")}};
    // The same call's id lets the attendees through although the title is turned down.
    rig.road->retitleSession("Weekly sync (Zoom meeting)", attendees, call.id);
    EXPECT_EQ(rig.model->recordingTitle(), "Budget review");
    EXPECT_EQ(rig.road->session()->attendees(), attendees);
    // The id belongs to no call in progress. Had it been accepted, the empty list would have wiped
    // the attendees.
    rig.road->retitleSession("Other", {}, QUuid::createUuid());
    EXPECT_EQ(rig.road->session()->attendees(), attendees) << "another call's names change nothing";
}

// The model keys a transcription by the audio's path, so renaming has to move the countdown to the
// new path along with the files, and leave its deadline alone.
TEST(RecordingRoadRename, ASavedRecordingIsRenamedWithItsTranscriptAndItsCountdown)
{
    RecordingRoadRig rig;
    SavedCall saved(rig);
    const QDateTime deadline = rig.clock.now().addSecs(40);
    rig.model->startCountdown(saved.audio, deadline);
    rig.clock.advance(10);
    EXPECT_EQ(rig.road->result().titleToRename(), "Call");

    // The outer optional tells whether the callback has run, the inner one holds the failure's
    // text. An empty inner value therefore means success.
    std::optional<std::optional<QString>> ended;
    rig.road->result().renameRecording(" Budget ", [&ended](const std::optional<QString>& failure) { ended = failure; });
    // Checked before the wait, while the rename hasn't yet reported its end to the main thread.
    EXPECT_FALSE(rig.road->result().canDiscard()) << "nothing else touches the files while they move";
    ASSERT_TRUE(test::spinUntil([&] { return ended.has_value(); }));
    EXPECT_EQ(*ended, std::nullopt);
    // The rig counts the renames that run on the main thread, so zero means the files moved on a
    // worker.
    EXPECT_EQ(rig.renamedOnMainThread, 0);
    EXPECT_TRUE(rig.road->result().canDiscard());
    EXPECT_EQ(names(saved.folder), (QStringList{"2025-03-04 10.30 Budget.m4a", "2025-03-04 10.30 Budget.txt"}));
    EXPECT_TRUE(read(saved.folder + "/2025-03-04 10.30 Budget.txt").startsWith("2025-03-04 10.30 Budget\n"));
    const QString renamed = saved.folder + "/2025-03-04 10.30 Budget.m4a";
    EXPECT_EQ(rig.model->state(), State::saved(renamed));
    EXPECT_FALSE(rig.model->transcriptions().contains(saved.audio));
    EXPECT_EQ(rig.model->transcriptions().value(renamed).until, deadline) << "the countdown keeps its deadline";
    // The deadline was set 40 seconds ahead and the clock moved on by 10, so the new countdown has
    // 30 left. A second value here would mean the old one is still pending.
    EXPECT_EQ(rig.jobCountdowns.pendingDelays(), QList<double>{30}) << "the old one called off, the new one due at the same moment";
    EXPECT_EQ(rig.recordingsChanges(), 1);
    ASSERT_EQ(rig.renamed.size(), 1);
    EXPECT_EQ(rig.renamed[0].from, saved.audio);
    EXPECT_EQ(rig.renamed[0].item.url, renamed);
    // One move for the audio and one for the transcript, the audio first.
    EXPECT_EQ(rig.renamed[0].moves.size(), 2);
    EXPECT_EQ(rig.renamed[0].moves.value(0).to, renamed);
    ASSERT_FALSE(rig.entries.isEmpty());
    EXPECT_EQ(rig.entries.last().message, "Renamed “2025-03-04 10.30 Call” to “2025-03-04 10.30 Budget”");
    EXPECT_EQ(rig.entries.last().details, "2025-03-04 10.30 Call.m4a → 2025-03-04 10.30 Budget.m4a\n"
                                          "2025-03-04 10.30 Call.txt → 2025-03-04 10.30 Budget.txt");
}

// Two ways to fail: a refused move is reported later through the callback, while a recording that
// is gone throws at once from the call itself.
TEST(RecordingRoadRename, AMoveRefusedKeepsEveryNameAndAVanishedRecordingIsAFileError)
{
    RecordingRoadRig rig;
    SavedCall saved(rig);
    {
        // The scope ends the lock before the files are removed further down, as an immutable file
        // can't be removed either.
        const Immutable locked(saved.transcript);
        ASSERT_TRUE(locked.isSet());
        std::optional<std::optional<QString>> ended;
        rig.road->result().renameRecording("Budget", [&ended](const std::optional<QString>& failure) { ended = failure; });
        ASSERT_TRUE(test::spinUntil([&] { return ended.has_value(); }));
        // The outer value is there once the wait is over; the inner one must be there too before
        // it is read on the next line.
        ASSERT_TRUE(ended->has_value()) << "the refusal reaches the editor";
        EXPECT_EQ(**ended, rig.entries.value(0).details);
    }
    EXPECT_EQ(rig.renamedOnMainThread, 0);
    // Both old names are there, so the audio wasn't left renamed beside a transcript that couldn't
    // follow.
    EXPECT_EQ(names(saved.folder), (QStringList{"2025-03-04 10.30 Call.m4a", "2025-03-04 10.30 Call.txt"}));
    ASSERT_EQ(rig.entries.size(), 1);
    EXPECT_EQ(rig.entries[0].message, "Couldn't rename “2025-03-04 10.30 Call”");
    EXPECT_EQ(rig.entries[0].level, Level::error);
    EXPECT_EQ(rig.model->state(), State::saved(saved.audio));

    QFile::remove(saved.audio);
    QFile::remove(saved.transcript);
    try {
        rig.road->result().renameRecording("Budget");
        ADD_FAILURE() << "no error thrown";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), saved.audio);
        EXPECT_EQ(error.code(), ENOENT);
    }
}

// Dismissing clears the state, the kept tracks and the warnings in either case. Whether the panel
// stays depends on a call being in progress, so each case runs on a rig of its own.
TEST(RecordingRoadSaved, ADismissedResultEmptiesTheRecorderWhichHidesUnlessACallIsInProgress)
{
    for (const bool inCall : {true, false}) {
        RecordingRoadRig rig;
        if (inCall)
            rig.model->handle({MeetingDetector::Event::Kind::started, meetingIn("zoom")});
        rig.states.recorder.setState(State::failed("The disk is full."));
        rig.states.recorder.setKeptTracks("/sessions/A");
        rig.states.recorder.setWarnings({AppWarning::make("Silent.")});
        // Shown first, so a hidden panel afterwards is the work of the dismissal.
        rig.model->showPanel();
        rig.model->dismissResult();
        EXPECT_EQ(rig.model->state(), State::idle()) << inCall;
        EXPECT_EQ(rig.model->keptTracks(), std::nullopt) << inCall;
        EXPECT_TRUE(rig.model->warnings().isEmpty()) << inCall;
        EXPECT_EQ(rig.model->isPanelVisible(), inCall) << "a call in progress keeps the Mini Recorder";
    }
}

// A discard takes the audio and its transcript to the Trash and drops what the model holds under
// the audio's path: the countdown, the answers and the recorder's result.
TEST(RecordingRoadDiscard, ADiscardedRecordingGoesToTheTrashWithItsStates)
{
    RecordingRoadRig rig;
    SavedCall saved(rig);
    rig.model->startCountdown(saved.audio, rig.clock.now().addSecs(30));
    const AppModel::AnalysisKey answer{saved.audio, QUuid::createUuid()};
    AppModel::AnalysisState answered;
    answered.kind = AppModel::AnalysisState::Kind::done;
    rig.states.analyses.setAnalysis(answer, answered);
    ASSERT_TRUE(rig.road->result().canDiscard());

    std::atomic<int> trashed = 0;
    // Runs on a worker, hence the atomic count. It goes up before the move is tried, so a second
    // attempt at a file would show even if it failed.
    rig.trash = [&trashed](const QString& path) {
        ++trashed;
        return RecordingFiles::systemTrash(path);
    };
    // Pressed twice while the files move: one discard.
    rig.road->result().discardSaved(saved.audio);
    rig.road->result().discardSaved(saved.audio);
    ASSERT_TRUE(test::spinUntil([&] { return !rig.entries.isEmpty(); }));
    EXPECT_EQ(rig.trashedOnMainThread, 0);
    EXPECT_TRUE(names(saved.folder).isEmpty());
    EXPECT_TRUE(QFile::exists(trashFiles() + "/2025-03-04 10.30 Call.m4a"));
    EXPECT_TRUE(QFile::exists(trashFiles() + "/2025-03-04 10.30 Call.txt"));
    EXPECT_EQ(rig.model->state(), State::idle());
    EXPECT_TRUE(rig.model->transcriptions().isEmpty());
    EXPECT_TRUE(rig.jobCountdowns.pendingDelays().isEmpty()) << "the countdown is called off";
    EXPECT_TRUE(rig.model->analyses().isEmpty());
    EXPECT_EQ(rig.recordingsChanges(), 1);
    ASSERT_EQ(rig.entries.size(), 1);
    EXPECT_EQ(rig.entries[0].message, "Discarded “2025-03-04 10.30 Call”: moved to the Trash");
    EXPECT_EQ(rig.entries[0].details, "2025-03-04 10.30 Call.m4a\n2025-03-04 10.30 Call.txt");
    // The road is let go before the count is read. One discard accounts for the two files; a
    // second would take the count past 2.
    rig.road.reset();
    EXPECT_EQ(trashed, 2) << "each file once";
}

// A recording is discarded whole or not at all: the transcript can't move, so the audio has to be
// in its folder again, the result still shown, and no change to the recordings announced.
TEST(RecordingRoadDiscard, AFileThatCantGoBringsTheOthersBack)
{
    RecordingRoadRig rig;
    SavedCall saved(rig);
    {
        const Immutable locked(saved.transcript);
        ASSERT_TRUE(locked.isSet());
        rig.road->result().discardSaved(saved.audio);
        ASSERT_TRUE(test::spinUntil([&] { return !rig.entries.isEmpty(); }));
    }
    EXPECT_EQ(rig.trashedOnMainThread, 0);
    EXPECT_EQ(names(saved.folder), (QStringList{"2025-03-04 10.30 Call.m4a", "2025-03-04 10.30 Call.txt"}));
    EXPECT_EQ(rig.model->state(), State::saved(saved.audio));
    ASSERT_EQ(rig.model->warnings().size(), 1);
    // Only the beginning is compared, as the reason after it comes from the failure.
    EXPECT_TRUE(rig.model->warnings()[0].message.startsWith("The recording couldn't be moved to the Trash: "));
    ASSERT_EQ(rig.entries.size(), 1);
    EXPECT_EQ(rig.entries[0].message, "Couldn't discard “2025-03-04 10.30 Call”");
    EXPECT_EQ(rig.entries[0].level, Level::error);
    EXPECT_EQ(rig.recordingsChanges(), 0);
}

// The undo itself fails here. The audio has gone to the Trash, the transcript is refused, and the
// audio's old place is taken, so the user has to be told where the audio now lies.
TEST(RecordingRoadDiscard, AFileThatCantComeBackFromTheTrashIsNamedWithItsPlaceThere)
{
    RecordingRoadRig rig;
    SavedCall saved(rig);
    QString trashedAudio;
    rig.trash = [&](const QString& path) -> QString {
        if (path == saved.audio) {
            // Really moved, and its path in the Trash kept, because the message has to name that
            // very place.
            trashedAudio = RecordingFiles::systemTrash(path);
            // Something new takes the audio's place, so it can't be put back.
            write(saved.audio, "new");
            return trashedAudio;
        }
        // This refusal of the transcript is what starts the undo.
        throw FileError(FileError::Operation::trash, path, EACCES);
    };
    rig.road->result().discardSaved(saved.audio);
    ASSERT_TRUE(test::spinUntil([&] { return !rig.entries.isEmpty(); }));
    // The audio is still in the Trash, so the new file wasn't overwritten to bring it back.
    ASSERT_TRUE(QFile::exists(trashedAudio));
    ASSERT_EQ(rig.model->warnings().size(), 1);
    const QString warning = rig.model->warnings()[0].message;
    EXPECT_TRUE(warning.startsWith("The recording couldn't be moved to the Trash: ")) << warning.toStdString();
    EXPECT_TRUE(warning.contains("2025-03-04 10.30 Call.m4a stays in the Trash: " + trashedAudio))
        << warning.toStdString();
    ASSERT_EQ(rig.entries.size(), 1);
    EXPECT_TRUE(rig.entries[0].details->contains("2025-03-04 10.30 Call.m4a stays in the Trash: " + trashedAudio));
}

// The recorder is free at once, while the tracks are moved afterwards on a worker. The checks
// before the wait see the first part, those after it the second.
TEST(RecordingRoadDiscard, TheRecordingInProgressLeavesItsTracksInTheTrash)
{
    RecordingRoadRig rig;
    rig.start();
    ASSERT_EQ(rig.model->state().kind, Kind::recording);
    // Kept now, since the session is gone once the discard is called.
    const QString workingDirectory = rig.road->session()->directory();
    rig.road->result().renameRecording("Budget review");
    rig.clock.advance(3);
    rig.states.recorder.setWarnings({AppWarning::make("shown")});
    // The start noted entries of its own, and the wait below takes the first entry for the end of
    // the discard.
    rig.entries.clear();
    rig.calls.clear();

    rig.road->result().discardSession();
    EXPECT_EQ(rig.model->state(), State::idle()) << "the recorder lets go at once";
    EXPECT_TRUE(rig.model->warnings().isEmpty());
    EXPECT_FALSE(rig.road->session());
    EXPECT_FALSE(rig.model->isPanelVisible());
    ASSERT_TRUE(test::spinUntil([&] { return !rig.entries.isEmpty(); }));
    EXPECT_EQ(rig.trashedOnMainThread, 0);
    EXPECT_FALSE(QFileInfo::exists(workingDirectory));
    ASSERT_EQ(rig.entries.size(), 1);
    // The duration follows the rig's clock, which was moved on by 3 seconds.
    EXPECT_EQ(rig.entries[0].message, "Recording Budget review discarded after 0:00:03: its tracks are in the Trash");
    const QString trashed = rig.entries[0].details.value_or(QString());
    // Compared by its beginning, which leaves room for a suffix the Trash may add to a name it
    // already holds.
    EXPECT_TRUE(trashed.startsWith(trashFiles() + "/" + QFileInfo(workingDirectory).fileName())) << trashed.toStdString();
    EXPECT_TRUE(QFileInfo(trashed).isDir());
    EXPECT_FALSE(rig.model->isPanelVisible());
    EXPECT_TRUE(rig.exports.isEmpty());
}

// Without kept tracks nothing is opened. An empty folder is opened itself, and one with tracks has
// them selected in the file manager.
TEST(RecordingRoadSaved, TheKeptTracksAreShownSelectedOrTheirFolderItself)
{
    RecordingRoadRig rig;
    rig.road->result().showKeptTracks();
    EXPECT_TRUE(rig.calls.isEmpty());
    const QString kept = rig.folder.filePath("Kept");
    QDir().mkpath(kept);
    rig.states.recorder.setState(State::failed("Broken"));
    rig.states.recorder.setKeptTracks(kept);
    rig.road->result().showKeptTracks();
    write(kept + "/system.caf", "s");
    write(kept + "/microphone.caf", "m");
    rig.road->result().showKeptTracks();
    ASSERT_EQ(rig.calls.size(), 2);
    EXPECT_EQ(rig.calls[0], "openFolder " + kept);
    // The rig joins the paths with '|' after the call's name. They are sorted because the order of
    // the files isn't part of what is checked.
    QStringList shown = rig.calls[1].mid(QString("showItems ").size()).split('|');
    shown.sort();
    EXPECT_EQ(shown, (QStringList{kept + "/microphone.caf", kept + "/system.caf"}));
}

TEST(RecordingRoadSaved, DiscardingIsOfferedUnlessTheRecordingIsBeingWorkedOn)
{
    AppModel::TranscriptionState running;
    running.kind = TranscriptionKind::running;
    AppModel::TranscriptionState countdown;
    countdown.kind = TranscriptionKind::countdown;
    AppModel::AnalysisState answering;
    answering.kind = AppModel::AnalysisState::Kind::running;
    struct Case {
        const char* what;
        State state;
        std::optional<AppModel::TranscriptionState> transcription;
        std::optional<AppModel::AnalysisState> analysis;
        bool expected;
    };
    // Of these states only a saved recording can be discarded, and a running transcription or
    // answer on it rules that out. A countdown doesn't, since nothing is reading the file yet.
    const Case cases[] = {
        {"saved", State::saved("/r/a.m4a"), std::nullopt, std::nullopt, true},
        {"saved, counting down", State::saved("/r/a.m4a"), countdown, std::nullopt, true},
        {"saved, transcribing", State::saved("/r/a.m4a"), running, std::nullopt, false},
        {"saved, answering", State::saved("/r/a.m4a"), std::nullopt, answering, false},
        {"failed", State::failed("Broken"), std::nullopt, std::nullopt, false},
        {"idle", State::idle(), std::nullopt, std::nullopt, false},
        {"saving", State::saving(), std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        RecordingRoadRig rig;
        rig.states.recorder.setState(c.state);
        // An empty optional stands for no transcription, so this line serves every row.
        rig.states.transcriptions.setTranscription("/r/a.m4a", c.transcription);
        // The id is a fresh one, so a running answer blocks the discard whichever question it
        // belongs to.
        if (c.analysis)
            rig.states.analyses.setAnalysis({"/r/a.m4a", QUuid::createUuid()}, c.analysis);
        EXPECT_EQ(rig.road->result().canDiscard(), c.expected) << c.what;
    }
}

// A detected call clears a result still on show. A pending countdown ends as cancelled, and the
// message says how to transcribe later; a transcription already done is left as it is.
TEST(RecordingRoadSaved, ANewCallTakesTheRecorderFromAResultThatWasCountingDown)
{
    const QString recording = "/r/2025-03-04 10.30 Call.m4a";
    const QString left = "“2025-03-04 10.30 Call” left the Mini Recorder as the Zoom meeting started";
    struct Case {
        bool countingDown;
        QString message;
        TranscriptionKind after;
    };
    const Case cases[] = {
        {true, left + ", and isn't transcribed: Transcribe does it, in the History", TranscriptionKind::cancelled},
        {false, left, TranscriptionKind::done},
    };
    for (const Case& c : cases) {
        RecordingRoadRig rig;
        // The rig turns this setting off, so it is turned on again here.
        rig.model->settings().setAutoTranscribe(true);
        rig.states.recorder.setState(State::saved(recording));
        rig.states.recorder.setWarnings({AppWarning::make("shown")});
        if (c.countingDown) {
            rig.model->startCountdown(recording, rig.clock.now().addSecs(30));
        } else {
            AppModel::TranscriptionState done;
            done.kind = TranscriptionKind::done;
            rig.states.transcriptions.setTranscription(recording, done);
        }
        rig.model->handle({MeetingDetector::Event::Kind::started, meetingIn("zoom")});
        // Looked for among all messages, as the start of a call may note others.
        EXPECT_TRUE(rig.messages().contains(c.message)) << rig.messages().join('\n').toStdString();
        EXPECT_EQ(rig.model->transcriptions().value(recording).kind, c.after);
        EXPECT_TRUE(rig.jobCountdowns.pendingDelays().isEmpty()) << "the countdown is called off";
        EXPECT_EQ(rig.model->state(), State::idle());
        EXPECT_TRUE(rig.model->warnings().isEmpty());
    }
}

} // namespace
} // namespace pm
