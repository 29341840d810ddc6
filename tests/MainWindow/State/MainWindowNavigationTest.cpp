/*
 * Checks the state behind the main window: which recording and document are shown, which sheets
 * are asked for, and what survives a change of selection, a rename or a relaunch. Each check calls
 * the navigation directly and reads back both its state and the memory it stores the recording in.
 * Opening a recording for naming only notes the wish; the sheet is requested once that recording's
 * transcript reports speakers. Paths are normalized on the way in, so one file counts as the same
 * however it is spelt.
 */
#include "App/AppSettingsTestSupport.h"
#include "Core/SettingsKeys.h"
#include "MainWindow/State/MainWindowNavigation.h"
#include "Platform/UserDefaults.h"
#include "Support/QtPrinters.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pm::navigation_test {

namespace {

// These paths are only compared as text; the checks create none of the files.
const QString kMeet = QStringLiteral("/r/2026-09-26 14.03 Google Meet.m4a");
const QString kMeetAnswer = QStringLiteral("/r/2026-09-26 14.03 Google Meet - Summary.md");
const QString kMeetTranscript = QStringLiteral("/r/2026-09-26 14.03 Google Meet.txt");
const QString kZoom = QStringLiteral("/r/2026-09-25 09.30 Zoom.m4a");
const QString kStandup = QStringLiteral("/r/Standup.m4a");
const QString kStandupAnswer = QStringLiteral("/r/Standup - Summary.md");
const QString kStandupTranscript = QStringLiteral("/r/Standup.txt");

using Path = std::optional<QString>;

// What the window shows of a recording: the recording, its document, the pending naming.
struct Shown {
    Path recording;
    Path document;
    Path pending;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Path& path, std::ostream* out)
{
    *out << (path ? '"' + path->toStdString() + '"' : std::string("none"));
}

void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << "{recording ";
    PrintTo(shown.recording, out);
    *out << ", document ";
    PrintTo(shown.document, out);
    *out << ", pending ";
    PrintTo(shown.pending, out);
    *out << '}';
}

Shown shown(const MainWindowNavigation& navigation)
{
    return {navigation.recording(), navigation.shownDocument(), navigation.pendingNaming()};
}

// A hash has no fixed order, so its keys are sorted before they are compared. The values are not
// looked at.
QStringList sortedKeys(const QHash<QString, bool>& facts)
{
    QStringList keys = facts.keys();
    keys.sort();
    return keys;
}

// Reads the file itself instead of asking the defaults object, so a check sees what has really
// been written. The wait comes first because writing may still be under way. If the file can't be
// opened, the check fails and gets an empty object.
QJsonObject suiteFile(const UserDefaults& defaults)
{
    defaults.waitUntilWritten();
    QFile file(defaults.filePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << defaults.filePath().toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

ShownRecordingMemory remembering(const Path& path)
{
    ShownRecordingMemory memory = ShownRecordingMemory::inMemory();
    memory.store(path);
    return memory;
}

// A navigation over a memory that the check reads too.
struct Rig {
    explicit Rig(const Path& remembered = std::nullopt) : memory(remembering(remembered)), navigation(memory) {}

    // Has to stay above the navigation, which is built from it. What the navigation stores must
    // show up here too, so its copy and this one share a store.
    ShownRecordingMemory memory;
    MainWindowNavigation navigation;
};

} // namespace

TEST(MainWindowNavigation, StartsOnTheRememberedRecordingWithoutStoringAnything)
{
    const struct {
        const char* name;
        Path remembered;
        // The stored path runs through a subfolder and back. The navigation shows the plain form,
        // while the memory must still hold the longer spelling afterwards, which proves that
        // nothing was written.
        Shown expected;
    } cases[] = {
        {"nothing remembered", std::nullopt, {}},
        {"a recording remembered", QStringLiteral("/r/Subfolder/../2026-09-26 14.03 Google Meet.m4a"), {kMeet, {}, {}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Rig rig(row.remembered);
        EXPECT_EQ(shown(rig.navigation), row.expected);
        // The path is kept as it was stored: restoring is no change of the selection.
        EXPECT_EQ(rig.memory.load(), row.remembered);
    }
}

TEST(MainWindowNavigation, OpenShowsTheStandardizedRecordingAndAsksForItsNamingOnce)
{
    using Load = std::pair<QString, bool>;
    // The four outcomes of a pending naming: another recording's transcript leaves it waiting, its
    // own with speakers turns it into a request, its own without speakers drops it, and a second
    // load finds nothing pending.
    const struct {
        const char* name;
        QList<Load> loads;
        Path naming;
        Path pending;
        QHash<QString, bool> speakers;
    } cases[] = {
        {"another recording's transcript", {{kZoom, true}}, std::nullopt, kMeet, {{kZoom, true}}},
        {"its transcript with speakers", {{QStringLiteral("/r/./2026-09-26 14.03 Google Meet.m4a"), true}}, kMeet, {},
         {{kMeet, true}}},
        {"its transcript without speakers", {{kMeet, false}}, std::nullopt, std::nullopt, {{kMeet, false}}},
        {"its transcript loaded again after the sheet opened", {{kMeet, true}, {kMeet, true}}, kMeet, {},
         {{kMeet, true}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Rig rig;
        rig.navigation.open(QStringLiteral("/r/Subfolder/../2026-09-26 14.03 Google Meet.m4a"), true, std::nullopt);
        EXPECT_EQ(shown(rig.navigation), (Shown{kMeet, {}, kMeet}));
        EXPECT_EQ(rig.memory.load(), kMeet);
        EXPECT_FALSE(rig.navigation.naming()) << "the sheet waits for the transcript";

        // Made after open, so that it counts only what the loads cause. Two loads of the same
        // transcript must still give one change.
        QSignalSpy namingChanges(&rig.navigation, &MainWindowNavigation::namingChanged);
        for (const auto& [recording, hasSpeakers] : row.loads)
            rig.navigation.transcriptLoaded(recording, hasSpeakers);
        const Path naming = rig.navigation.naming() ? Path(rig.navigation.naming()->audioURL) : std::nullopt;
        EXPECT_EQ(naming, row.naming);
        EXPECT_EQ(namingChanges.count(), row.naming ? 1 : 0);
        EXPECT_EQ(rig.navigation.pendingNaming(), row.pending);
        EXPECT_EQ(rig.navigation.transcriptHasSpeakers(), row.speakers);
    }
}

TEST(MainWindowNavigation, TheNamingSheetClosedStaysClosedWhenTheTranscriptLoadsAgain)
{
    Rig rig;
    rig.navigation.open(kMeet, true, std::nullopt);
    rig.navigation.transcriptLoaded(kMeet, true);
    ASSERT_TRUE(rig.navigation.naming());
    // Closing the sheet clears the request. The first load had already used up the pending naming,
    // so the load below has nothing left to turn into a new request.
    rig.navigation.setNaming(std::nullopt);
    rig.navigation.transcriptLoaded(kMeet, true);
    EXPECT_FALSE(rig.navigation.naming());
}

TEST(MainWindowNavigation, ARealChangeOfTheSelectionClearsTheRecordingsStateButNotTheSheets)
{
    const AnalysisPrompt prompt = AnalysisPrompt::defaults().first();
    const ModelChoice model{Route::gemini, QStringLiteral("gemini-3.5-transcribe")};
    const MainWindowNavigation::FileProblem problem{QUuid::createUuid(), QStringLiteral("Title"),
                                                    QStringLiteral("Text")};
    const struct {
        const char* name;
        MainWindowSelection selection;
        // A pending naming survives if it belongs to the recording being selected. With Zoom
        // pending, selecting Zoom keeps it; with the Google Meet recording pending, selecting Zoom
        // drops it.
        Path pendingBefore;
        Shown expected;
        Path remembered;
    } cases[] = {
        {"the same recording again", MainWindowSelection::recording(kMeet), kMeet, {kMeet, kMeetAnswer, kMeet}, kMeet},
        {"another recording", MainWindowSelection::recording(kZoom), kMeet, {kZoom, {}, {}}, kZoom},
        {"another recording with its own naming pending", MainWindowSelection::recording(kZoom), kZoom,
         {kZoom, {}, kZoom}, kZoom},
        {"the recorder", MainWindowSelection::recorder(), kMeet, {}, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Rig rig;
        MainWindowNavigation& navigation = rig.navigation;
        // Has to come before the setters: it changes the selection from the recorder to a
        // recording, and such a change would clear what they set.
        navigation.open(kMeet, false, kMeetAnswer);
        navigation.setPendingNaming(row.pendingBefore);
        navigation.setConfirmsTranscribeAgain(true);
        navigation.setTranscriptionModel(model);
        navigation.setBrowsesTranscriptionModels(true);
        navigation.setBrowsesPromptModels(prompt);
        navigation.setAsksCustomPrompt(true);
        navigation.setNaming(MainWindowNavigation::NamingRequest{kMeet});
        navigation.setEditing(MainWindowNavigation::EditRequest{kMeet});
        navigation.setReplacing(MainWindowNavigation::ReplaceRequest{kMeet});
        navigation.setRenaming(MainWindowNavigation::RenameRequest{kMeet});
        navigation.setFileProblem(problem);
        navigation.setShowsAccount(true);
        // Filed under a recording that no case selects, so the entry can only survive if these
        // facts are kept regardless of the selection.
        navigation.transcriptLoaded(kStandup, true);
        navigation.documentLoaded(kMeetTranscript, true);

        navigation.setSelection(row.selection);

        EXPECT_EQ(shown(navigation), row.expected);
        EXPECT_EQ(rig.memory.load(), row.remembered);
        // Selecting the recording already shown is no change, so all five values stay. Every other
        // case resets them.
        const bool kept = row.selection == MainWindowSelection::recording(kMeet);
        EXPECT_EQ(navigation.confirmsTranscribeAgain(), kept);
        EXPECT_EQ(navigation.transcriptionModel().has_value(), kept);
        EXPECT_EQ(navigation.browsesTranscriptionModels(), kept);
        EXPECT_EQ(navigation.browsesPromptModels().has_value(), kept);
        EXPECT_EQ(navigation.asksCustomPrompt(), kept);
        // Requests, the alert and what was learnt of the documents outlive the selection.
        EXPECT_EQ(navigation.naming(), MainWindowNavigation::NamingRequest{kMeet});
        EXPECT_EQ(navigation.editing(), MainWindowNavigation::EditRequest{kMeet});
        EXPECT_EQ(navigation.replacing(), MainWindowNavigation::ReplaceRequest{kMeet});
        EXPECT_EQ(navigation.renaming(), MainWindowNavigation::RenameRequest{kMeet});
        EXPECT_EQ(navigation.fileProblem(), problem);
        EXPECT_TRUE(navigation.showsAccount());
        EXPECT_EQ(sortedKeys(navigation.transcriptHasSpeakers()), QStringList{kStandup});
        EXPECT_EQ(sortedKeys(navigation.documentHasTimestamps()), QStringList{kMeetTranscript});
    }
}

TEST(MainWindowNavigation, OpenShowsTheGivenAnswerElseTheTranscript)
{
    Rig rig;
    rig.navigation.open(kMeet, false, QStringLiteral("/r/Sub/../2026-09-26 14.03 Google Meet - Summary.md"));
    EXPECT_EQ(shown(rig.navigation), (Shown{kMeet, kMeetAnswer, {}}));
    // The recording is the same, but opening it without an answer still goes back to the
    // transcript. Selecting it again through setSelection would have kept the shown document.
    rig.navigation.open(kMeet, false, std::nullopt);
    EXPECT_EQ(shown(rig.navigation), (Shown{kMeet, {}, {}}));
}

TEST(MainWindowNavigation, TheRecorderClearsTheShownDocumentAndForgetsTheRecordingInTheSuiteFile)
{
    const std::shared_ptr<UserDefaults> suite = test::freshSuite();
    {
        // The inner block ends this navigation before the next is built on the same suite, as
        // closing and relaunching the app would. Only the suite carries anything over.
        MainWindowNavigation navigation{ShownRecordingMemory(*suite)};
        navigation.open(kMeet, false, kMeetAnswer);
        EXPECT_EQ(suiteFile(*suite).value(SettingsKeys::mainWindowRecording).toString(), kMeet);
    }
    MainWindowNavigation relaunched{ShownRecordingMemory(*suite)};
    // The recording comes back but its answer doesn't: the shown document is not remembered
    // between launches.
    EXPECT_EQ(shown(relaunched), (Shown{kMeet, {}, {}}));

    relaunched.setShownDocument(kMeetAnswer);
    relaunched.setSelection(MainWindowSelection::recorder());
    EXPECT_EQ(shown(relaunched), Shown{});
    // The key has to be gone from the file, not stored with an empty value, so that the next
    // launch starts on the recorder.
    EXPECT_FALSE(suiteFile(*suite).contains(SettingsKeys::mainWindowRecording));
    EXPECT_EQ(shown(MainWindowNavigation{ShownRecordingMemory(*suite)}), Shown{});
}

TEST(MainWindowNavigation, MovedFilesAreFollowedHoweverTheirPathsAreSpelt)
{
    using Move = RecordingFiles::Move;
    const QString kZoomMoved = QStringLiteral("/r/Zoom.m4a");
    // The shown document moves along only when its recording moves in the same batch. In the last
    // case the answer is moved by itself and the document shown stays at the old path. In the case
    // before it, the recording moves without its answer, which also keeps its path.
    const struct {
        const char* name;
        QList<Move> moves;
        Shown expected;
        QStringList speakerKeys;
        QStringList timestampKeys;
    } cases[] = {
        {"the shown recording renamed",
         {{kMeet, kStandup}, {kMeetTranscript, kStandupTranscript}, {kMeetAnswer, kStandupAnswer}},
         {kStandup, kStandupAnswer, kStandup},
         {kZoom},
         {kStandupTranscript}},
        {"the shown recording renamed, spelt with a dot component",
         {{QStringLiteral("/r/./2026-09-26 14.03 Google Meet.m4a"), QStringLiteral("/r/x/../Standup.m4a")},
          {QStringLiteral("/r/./2026-09-26 14.03 Google Meet.txt"), kStandupTranscript},
          {QStringLiteral("/r//2026-09-26 14.03 Google Meet - Summary.md"), kStandupAnswer}},
         {kStandup, kStandupAnswer, kStandup},
         {kZoom},
         {kStandupTranscript}},
        {"the shown recording renamed without its answer", {{kMeet, kStandup}}, {kStandup, kMeetAnswer, kStandup},
         {kZoom}, {kMeetTranscript}},
        {"other files moved", {{kZoom, kZoomMoved}, {kMeetAnswer, kStandupAnswer}}, {kMeet, kMeetAnswer, kMeet},
         {kZoomMoved}, {kMeetTranscript}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Rig rig;
        rig.navigation.open(kMeet, true, kMeetAnswer);
        // What was learnt of transcripts and documents is keyed by path as well, so those keys
        // have to follow the moves, even for a recording that isn't shown.
        rig.navigation.transcriptLoaded(kZoom, false);
        rig.navigation.documentLoaded(kMeetTranscript, true);

        rig.navigation.filesMoved(row.moves);

        EXPECT_EQ(shown(rig.navigation), row.expected);
        // The memory has to take over the new path too, or the next launch would start on a file
        // that no longer exists under that name.
        EXPECT_EQ(rig.memory.load(), row.expected.recording);
        EXPECT_EQ(sortedKeys(rig.navigation.transcriptHasSpeakers()), row.speakerKeys);
        EXPECT_EQ(sortedKeys(rig.navigation.documentHasTimestamps()), row.timestampKeys);
    }
}

} // namespace pm::navigation_test
