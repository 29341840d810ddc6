/*
 * Runs FindReplaceModel on real files in a temporary folder and checks what it counts, what it
 * writes and what it reports. FindReplaceFiles writes a transcript, an edited copy and an answer,
 * then hands out a model that reads them when it is made. The tests set the search and
 * replacement, call replaceAll and compare the files, the returned revisions, the logged entries
 * and the posted notifications. Tests of changed files rewrite them between making the model and
 * replaceAll, so that order matters.
 */
#include "MainWindow/EditedCopies/EditedCopiesRig.h"
#include "MainWindow/EditedCopies/FindReplaceModel.h"
#include "Support/SpinUntil.h"
#include "MainWindow/Frame/RevisionUndo.h"
#include "Platform/UndoManager.h"
#include "Transcription/Transcript.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

// A recording with a transcript ("Ana" said twice, "Banana" once, "Ana" also in its title line
// and footer), an edited copy with "Ana" once and an answer with "Ana" twice, each file
// carrying the recording's identity, the answer also its author.
class FindReplaceFiles : public EditedCopiesRig {
public:
    FindReplaceFiles()
    {
        // The name stands in the title line and the footer as well as in both segments, so a
        // search or replacement that strayed outside the segments would show at once.
        Transcript transcript;
        transcript.header = {QStringLiteral("Call with Ana"), QStringLiteral("Transcribed with gemini · 1 min")};
        transcript.segments = {{0, QStringLiteral("Speaker 1"), QStringLiteral("Hello Ana, did you bring the Banana?")},
                               {5, QStringLiteral("Speaker 2"), QStringLiteral("Yes. Ana always does.")}};
        transcript.footer = Transcript::signature() + QStringLiteral(" for Ana");
        transcriptText = transcript.render();
        write(transcriptPath(), transcriptText);
        write(editPath(), QStringLiteral("Call with Ana\n\n[00:00:00] Speaker 1: Hello Ana.\n"));
        // Three matches when case is ignored, "Ana", "Ana's" and "ana", and two when it counts.
        // "a.b" and "[x]" hold characters that a regular expression would read as syntax.
        write(answerPath(), QStringLiteral("# Summary\n\nAna met Ana's team; a.b and [x] and ana.\n"));
        makeRecording(audioPath(), 1);
        // One identifier shared by all four files marks them as the same recording; only the role
        // differs.
        const QUuid id = QUuid::createUuid();
        const QList<std::pair<QString, RecordingIdentity::Role>> roles{
            {audioPath(), RecordingIdentity::Role::recording()},
            {transcriptPath(), RecordingIdentity::Role::transcript()},
            {editPath(), RecordingIdentity::Role::edit(QStringLiteral("Short"))},
            {answerPath(), RecordingIdentity::Role::analysis(QStringLiteral("Summary"))}};
        // The identity is stored in attributes of the files, so this comes after the files have
        // been written.
        for (const auto& [file, role] : roles)
            EXPECT_TRUE(RecordingIdentity::write({id, role}, file));
        AnswerAuthor{QStringLiteral("Claude"), QStringLiteral("claude-x"), std::nullopt}.write(answerPath());
    }

    QString audioPath() const { return path(kCallBase + ".m4a"); }
    QString transcriptPath() const { return path(kCallBase + ".txt"); }
    QString editPath() const { return path(kCallBase + " - Short.txt"); }
    QString answerPath() const { return path(kCallBase + " - Summary.md"); }

    // Built by hand instead of by scanning the folder. It gives no path for the transcript, only
    // the audio file's and a modification time, and the model is expected to arrive at
    // transcriptPath() by itself.
    RecordingLibrary::Item item() const
    {
        RecordingLibrary::Item item;
        item.url = audioPath();
        item.title = QStringLiteral("Call");
        item.transcriptModified = QDateTime::currentDateTimeUtc();
        item.edits = {{QStringLiteral("Short"), editPath(), std::nullopt}};
        item.analyses = {{QStringLiteral("Summary"), answerPath(), std::nullopt}};
        return item;
    }

    // The log function handed over points back to this object, so the fixture has to outlive the
    // model; the tests declare it first for that reason. Files written after this call count as
    // changed since opening.
    std::unique_ptr<FindReplaceModel> model() { return std::make_unique<FindReplaceModel>(item(), center, recorder()); }

    QString transcriptText;
};

} // namespace

TEST(FindReplaceModel, ReadsTheRecordingsTextsInOrderAndLeavesOutWhatCantBeRead)
{
    FindReplaceFiles files;
    RecordingLibrary::Item item = files.item();
    // This copy's file is never written. It is listed between "Short" and the answer, so the
    // answer moving up to index 2 shows that no empty document is kept for it.
    item.edits.append({QStringLiteral("Gone"), files.path(kCallBase + " - Gone.txt"), std::nullopt});
    const FindReplaceModel model(item, files.center, files.recorder());

    EXPECT_EQ(model.recordingName(), kCallBase);
    using Kind = FindReplaceModel::Document::Kind;
    ASSERT_EQ(model.documents().size(), 3);
    EXPECT_EQ(model.documents()[0], (FindReplaceModel::Document{files.transcriptPath(), Kind::transcript(),
                                                                files.transcriptText}));
    EXPECT_EQ(model.documents()[1].kind, Kind::edit("Short"));
    EXPECT_EQ(model.documents()[2].kind, Kind::answer("Summary"));
    // One count per document even before anything is searched for. The summary is then empty, not
    // "Not found.", which is kept for a search without matches.
    EXPECT_EQ(model.counts(), (QList<int>{0, 0, 0}));
    EXPECT_EQ(model.summary(), QString());

    // With nothing but the audio's path set there are no texts to offer, and the model is made
    // without complaint.
    RecordingLibrary::Item bare;
    bare.url = files.path("2025-03-05 09.00 Empty.m4a");
    EXPECT_TRUE(FindReplaceModel(bare, files.center, files.recorder()).documents().isEmpty());
}

// Transcripts and copies are searched in speaker names and lines only; answers in their whole text.
TEST(FindReplaceModel, CountsMatchesWithTheChosenRules)
{
    // For "ana" without whole words the transcript gives 3: two names and one inside "Banana",
    // whose two overlapping occurrences count once. " Ana" keeps its leading space, so the answer
    // gives 1: its first "Ana" follows a line break and its "ana" differs in case. The summary
    // leaves out documents without matches.
    const struct {
        const char* find;
        bool wholeWords;
        bool matchCase;
        QList<int> counts;
        const char* summary;
    } cases[] = {
        {"Ana", true, false, {2, 1, 3}, "2 in the transcript, 1 in “Short”, and 3 in “Summary”"},
        {"Ana", true, true, {2, 1, 2}, "2 in the transcript, 1 in “Short”, and 2 in “Summary”"},
        {"Ana", false, true, {2, 1, 2}, "2 in the transcript, 1 in “Short”, and 2 in “Summary”"},
        {"ana", false, false, {3, 1, 3}, "3 in the transcript, 1 in “Short”, and 3 in “Summary”"},
        {"Banana", true, false, {1, 0, 0}, "1 in the transcript"},
        {"Call with", false, false, {0, 0, 0}, "Not found."},
        {"for Ana", false, false, {0, 0, 0}, "Not found."},
        {"a.b", true, false, {0, 0, 1}, "1 in “Summary”"},
        {"a?b", false, false, {0, 0, 0}, "Not found."},
        {"[x]", true, false, {0, 0, 1}, "1 in “Summary”"},
        {" Ana", true, true, {2, 1, 1}, "2 in the transcript, 1 in “Short”, and 1 in “Summary”"},
        {"Speaker 2", true, false, {1, 0, 0}, "1 in the transcript"},
        {"", true, false, {0, 0, 0}, ""},
    };
    FindReplaceFiles files;
    // One model serves all the cases, so each case sets both rules and the text; a setting left
    // out would carry over from the case before.
    const auto model = files.model();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find);
        model->setWholeWords(c.wholeWords);
        model->setMatchCase(c.matchCase);
        model->setFind(c.find);
        EXPECT_EQ(model->counts(), c.counts);
        EXPECT_EQ(model->summary(), QString::fromUtf8(c.summary));
    }
}

TEST(FindReplaceModel, ReplaceAllRewritesOnlySegmentsKeepsAttributesAndCanBeUndone)
{
    FindReplaceFiles files;
    const QStringList paths{files.transcriptPath(), files.editPath(), files.answerPath()};
    // Taken before the model writes anything, in the same order as the model's documents, so one
    // index serves paths, texts, attributes and revisions below.
    QStringList attributesBefore;
    for (const QString& file : paths)
        attributesBefore.append(EditedCopiesRig::attributes(file));
    const QStringList before{EditedCopiesRig::read(paths[0]), EditedCopiesRig::read(paths[1]),
                             EditedCopiesRig::read(paths[2])};
    const auto model = files.model();
    // With case counted the answer's last "ana" stays as it is, and the total is 2 + 1 + 2 = 5,
    // the number in the log entry.
    model->setMatchCase(true);
    model->setFind("Ana");
    model->setReplacement("Anna");
    EXPECT_EQ(model->summary(), "2 in the transcript, 1 in “Short”, and 2 in “Summary”");

    const QList<FileRevision> revisions = model->replaceAll();

    ASSERT_EQ(revisions.size(), 3);
    const QString transcript = EditedCopiesRig::read(paths[0]);
    // The title line and the footer keep "Ana" although both segments change.
    EXPECT_TRUE(transcript.startsWith("Call with Ana\nTranscribed with gemini · 1 min\n")) << transcript.toStdString();
    EXPECT_TRUE(transcript.endsWith(Transcript::signature() + " for Ana\n")) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains("Hello Anna, did you bring the Banana?"));
    EXPECT_TRUE(transcript.contains("Yes. Anna always does."));
    EXPECT_EQ(EditedCopiesRig::read(paths[2]), "# Summary\n\nAnna met Anna's team; a.b and [x] and ana.\n");
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        // A revision holds the path, the text before and the text after, which is what the undo
        // below needs to put the file back.
        EXPECT_EQ(revisions[i], (FileRevision{paths[i], before[i], EditedCopiesRig::read(paths[i])}));
        // Writing a file anew can drop its user attributes, and with them its tie to the
        // recording, so they are compared exactly as the system tool lists them. The next check
        // makes sure there were attributes to compare, not two empty lists.
        EXPECT_EQ(EditedCopiesRig::attributes(paths[i]), attributesBefore[i]);
        EXPECT_TRUE(attributesBefore[i].contains("user.com.northwick.parleyminder.role="));
    }
    EXPECT_TRUE(attributesBefore[2].contains("user.com.northwick.parleyminder.model="));
    ASSERT_EQ(files.logged.size(), 1);
    EXPECT_EQ(files.logged[0],
              (Logged{ActivityEntry::Level::success,
                      "Replaced “Ana” with “Anna” 5 times in the files of “2025-03-04 10.30 Call”",
                      "2025-03-04 10.30 Call.txt\n2025-03-04 10.30 Call - Short.txt\n2025-03-04 10.30 Call - Summary.md"}));
    // One notification for the whole replacement, not one per file, just as there is one log entry
    // naming all three.
    EXPECT_EQ(files.posted(), 1);
    EXPECT_EQ(model->message(), std::nullopt);

    // The main window registers the revisions; its Undo puts every text back.
    UndoManager undo;
    QList<ActivityEntry> undoEntries;
    RevisionUndo::registerUndo(RevisionUndo::Kind::findAndReplace, &undo, revisions, files.audioPath(), &files,
                               {&files.center, [&](const ActivityEntry& entry) { undoEntries.append(entry); }});
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    // The undo reports its entry later, so the test turns the event loop until it is there and
    // only then reads the files.
    ASSERT_TRUE(spinUntil([&] { return !undoEntries.isEmpty(); }));
    for (qsizetype i = 0; i < paths.size(); ++i)
        EXPECT_EQ(EditedCopiesRig::read(paths[i]), before[i]);
}

// The replacement is written as typed; "Whole words" never replaces inside a longer word.
TEST(FindReplaceModel, ReplacementsAreLiteral)
{
    // The replacements look like the group references of regular expressions and must come out
    // unchanged. No rule is set, so these cases also show the defaults: "ana" replaces "Ana" too,
    // but leaves "Banana" whole.
    const struct {
        const char* find;
        const char* replacement;
        const char* answer;
    } cases[] = {
        {"a.b", "$1\\0", "# Summary\n\nAna met Ana's team; $1\\0 and [x] and ana.\n"},
        {"[x]", "&", "# Summary\n\nAna met Ana's team; a.b and & and ana.\n"},
        {"ana", "\\1", "# Summary\n\n\\1 met \\1's team; a.b and [x] and \\1.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find);
        // New files for each case, because replaceAll has rewritten those of the case before.
        FindReplaceFiles files;
        const auto model = files.model();
        model->setFind(c.find);
        model->setReplacement(c.replacement);
        model->replaceAll();
        EXPECT_EQ(EditedCopiesRig::read(files.answerPath()), c.answer);
        EXPECT_TRUE(EditedCopiesRig::read(files.transcriptPath()).contains("Banana"));
    }
}

TEST(FindReplaceModel, AFileChangedSinceOpeningIsLeftAlone)
{
    FindReplaceFiles files;
    const auto model = files.model();
    model->setFind("Ana");
    model->setReplacement("Anna");
    // The new text still contains "Ana", so the file would be rewritten if the model didn't notice
    // the change.
    const QString edited = QStringLiteral("Call with Ana\n\n[00:00:00] Speaker 1: Hello Ana, again.\n");
    EditedCopiesRig::write(files.editPath(), edited);

    const QList<FileRevision> revisions = model->replaceAll();

    // The skipped file has no revision, so undoing the replacement can't touch it either.
    ASSERT_EQ(revisions.size(), 2);
    EXPECT_EQ(revisions[0].url, files.transcriptPath());
    EXPECT_EQ(revisions[1].url, files.answerPath());
    EXPECT_EQ(EditedCopiesRig::read(files.editPath()), edited);
    EXPECT_EQ(model->message(),
              "Changed since this sheet opened, so left alone: 2025-03-04 10.30 Call - Short.txt");
    // The success entry comes first and counts only what was written: 2 in the transcript and 3 in
    // the answer, where case is ignored by default, without the 1 in the copy.
    ASSERT_EQ(files.logged.size(), 2);
    EXPECT_EQ(files.logged[0].message,
              "Replaced “Ana” with “Anna” 5 times in the files of “2025-03-04 10.30 Call”");
    EXPECT_EQ(files.logged[1], (Logged{ActivityEntry::Level::warning,
                                       "Some files of “2025-03-04 10.30 Call” changed since Find and Replace opened: "
                                       "they were left alone",
                                       "2025-03-04 10.30 Call - Short.txt"}));
    // Counts stay as they were at opening.
    EXPECT_EQ(model->counts(), (QList<int>{2, 1, 3}));
}

// A file rewritten with the same text in another Unicode form holds the same text.
TEST(FindReplaceModel, CanonicallyEquivalentTextIsUnchanged)
{
    FindReplaceFiles files;
    const QString composed = QStringLiteral("Caf\u00e9 with Ana\n");
    EditedCopiesRig::write(files.answerPath(), composed);
    const auto model = files.model();
    model->setFind("Ana");
    model->setReplacement("Anna");
    // The accented letter was one code point and is now a plain "e" followed by a combining
    // accent: other bytes, the same text. A comparison code unit by code unit would take the file
    // for changed and skip it.
    EditedCopiesRig::write(files.answerPath(), QStringLiteral("Cafe\u0301 with Ana\n"));

    model->replaceAll();

    // The accent comes out composed again, so the result is built from the text read at opening
    // and not from the file's present form.
    EXPECT_EQ(EditedCopiesRig::read(files.answerPath()), QStringLiteral("Caf\u00e9 with Anna\n"));
    EXPECT_EQ(model->message(), std::nullopt);
}

TEST(FindReplaceModel, EveryFileChangedWritesNothing)
{
    FindReplaceFiles files;
    const auto model = files.model();
    model->setFind("Ana");
    const QStringList paths{files.transcriptPath(), files.editPath(), files.answerPath()};
    for (const QString& file : paths)
        EditedCopiesRig::write(file, "Ana changed it\n");
    // A file that has gone is treated like a changed one: it is named in the message and isn't
    // created again.
    QFile::remove(files.answerPath());

    EXPECT_TRUE(model->replaceAll().isEmpty());

    // Nothing was written, so no one is told that the recordings changed, and the only log entry
    // is the warning, with no success entry for 0 replacements.
    EXPECT_EQ(files.posted(), 0);
    ASSERT_EQ(files.logged.size(), 1);
    EXPECT_EQ(files.logged[0].level, ActivityEntry::Level::warning);
    EXPECT_EQ(model->message(), "Changed since this sheet opened, so left alone: 2025-03-04 10.30 Call.txt, "
                                "2025-03-04 10.30 Call - Short.txt, and 2025-03-04 10.30 Call - Summary.md");
    EXPECT_EQ(EditedCopiesRig::read(paths[0]), "Ana changed it\n");
}
