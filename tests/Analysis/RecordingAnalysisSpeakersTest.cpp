/*
 * Checks how speaker labels are replaced by names, first in a plain string and then across the
 * files that belong to one recording. The file tests fill a temporary folder, call static
 * functions of RecordingAnalysis with the audio path, and compare what comes back with what is on
 * disk afterwards. Ownership of a file follows from its name beside the audio file, so the names
 * written during setup matter as much as the contents. applySpeakerNames returns two ordered
 * lists, the revisions it made and the files it skipped, and the tests compare positions as well
 * as members.
 */
#include "Analysis/RecordingAnalysis.h"

#include "Analysis/AnswerAuthor.h"
#include "Support/ImmutableFile.h"
#include "Support/QtPrinters.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;
using test::readText;

namespace {

using Names = QMap<QString, QString>;

// The ASSERT returns from this helper alone, so after a failed open the test is marked failed but
// its body carries on.
void writeUtf8(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Drops the folder but keeps the order, so comparing the result also checks how the paths were
// sorted.
QStringList fileNames(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    return names;
}

} // namespace

TEST(RecordingAnalysisSpeakers, ReplacesWholeLabelsLiterallyInOnePass)
{
    struct Case {
        Names names;
        QString text;
        QString result;
    };
    // The swap of Speaker 1 and Speaker 2 needs a single pass: replacing one name after the other
    // would turn both into Speaker 1. A letter, digit, underscore or combining accent touching a
    // label makes it part of a longer word, so "Speaker 12" and "éSpeaker 1" stay, while "(" or
    // "!" ends it. An empty label matches nothing. Labels and names are literal text: the dots in
    // "J.R." don't match "JxR", and "\1 $1" is inserted as it stands.
    const Case cases[] = {
        {{{"Speaker 1", "Ana"}, {"Speaker 10", "Ben"}}, "Speaker 1 agreed with Speaker 10.", "Ana agreed with Ben."},
        {{{"Speaker 1", "Speaker 2"}, {"Speaker 2", "Speaker 1"}}, "Speaker 1 thanked Speaker 2", "Speaker 2 thanked Speaker 1"},
        {{{"Speaker 1", "Ana"}}, "Speaker 12 and Speaker 1a met (Speaker 1).", "Speaker 12 and Speaker 1a met (Ana)."},
        {{{"Speaker 1", "Ana"}}, "speaker 1 said so", "speaker 1 said so"},
        {{{"Speaker 1", "Speaker 1"}, {"", "Ana"}}, "Speaker 1 said so", "Speaker 1 said so"},
        {{{"J.R. (host)", "Ana"}}, "J.R. (host) spoke; JxR (host) did not", "Ana spoke; JxR (host) did not"},
        {{{"Speaker 1", "\\1 $1 Zoë"}}, "Speaker 1, éSpeaker 1, Speaker 1_, Speaker 1\u0301, Speaker 1!",
         "\\1 $1 Zoë, éSpeaker 1, Speaker 1_, Speaker 1\u0301, \\1 $1 Zoë!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingAnalysis::replacingSpeakerNames(c.names, c.text), c.result) << c.text.toStdString();
}

TEST(RecordingAnalysisSpeakers, ARecordingOwnsTheFilesNamedAfterItButNotThoseOfALongerRecordingName)
{
    QTemporaryDir dir;
    const QString base = "2025-03-04 10.30 Call";
    const QString audio = dir.filePath(base + ".m4a");
    // The Team audio file makes "Call - Team" a recording of its own, so "Team - Summary.md"
    // belongs to it and not to the shorter name. The entries ending in " - .md", "-Other.md" and "
    // 2 - Summary.md" lack either a suffix or the exact " - " separator after the base name.
    const QStringList present{
        base + ".m4a", base + ".txt", base + ".md", base + " - Summary.md", base + " - Summary (previous).md",
        base + " - NOTES.MD", base + " - Short.txt", base + " - Notes 10.txt", base + " - Notes 9.txt",
        base + " - Team.m4a", base + " - Team.txt", base + " - Team - Summary.md", base + " - Team - Short.txt",
        base + " - .md", base + "-Other.md", base + " 2 - Summary.md", "Other - Summary.md",
    };
    for (const QString& name : present)
        writeUtf8(dir.filePath(name), "x");
    // A folder with a fitting name must not be listed as an answer.
    ASSERT_TRUE(QDir(dir.path()).mkdir(base + " - Folder.md"));

    // The extension matches in either case, as NOTES.MD shows, and the kept "(previous)" copy
    // counts as an answer too.
    EXPECT_EQ(fileNames(RecordingAnalysis::files(audio)),
              (QStringList{base + " - NOTES.MD", base + " - Summary (previous).md", base + " - Summary.md"}));
    // Numbers sort by value, so Notes 9 comes before Notes 10. "Call - Team.txt" is absent because
    // it sits beside the Team audio as that recording's own text.
    EXPECT_EQ(fileNames(RecordingAnalysis::editFiles(audio)),
              (QStringList{base + " - Notes 9.txt", base + " - Notes 10.txt", base + " - Short.txt"}));
    EXPECT_EQ(fileNames(RecordingAnalysis::files(dir.filePath(base + " - Team.m4a"))), QStringList{base + " - Team - Summary.md"});
    EXPECT_EQ(fileNames(RecordingAnalysis::editFiles(dir.filePath(base + " - Team.m4a"))),
              QStringList{base + " - Team - Short.txt"});
    // A folder that doesn't exist gives an empty list, not an error.
    EXPECT_TRUE(RecordingAnalysis::files(dir.filePath("missing folder/" + base + ".m4a")).isEmpty());
}

TEST(RecordingAnalysisSpeakers, NamesReachEditedCopiesFirstThenAnswersKeepingTheirAuthors)
{
    QTemporaryDir dir;
    const QString base = "2025-03-04 10.30 Call";
    const QString audio = dir.filePath(base + ".m4a");
    writeUtf8(audio, "audio");
    const QString copy = dir.filePath(base + " - Short.txt");
    // Labels stand in four kinds of place here: the "Edited: kept" line, the title line, the start
    // of a timed line and the spoken words. In an edited copy the first and third are renamed; the
    // other two are somebody's text and stay.
    const QString copyText = "Weekly call\nEdited: kept Speaker 1 · Speaker 2\nSpeaker 1 wrote the title\n\n"
                             "[00:00:01] Speaker 1: Hello Speaker 2.\n[00:00:04] Speaker 2: Hi.\n";
    writeUtf8(copy, copyText);
    const QString summary = dir.filePath(base + " - Summary.md");
    writeUtf8(summary, "Speaker 1 will send the notes to Speaker 2.\n");
    const AnswerAuthor author{"Big", "acme/big", AnswerLimit::model};
    author.write(summary);
    // Holds no label, so it must get no revision even though the recording owns it.
    const QString email = dir.filePath(base + " - Email.md");
    writeUtf8(email, "Thanks, everyone.\n");
    const QString teamAudio = dir.filePath(base + " - Team.m4a");
    writeUtf8(teamAudio, "audio");
    const QString teamSummary = dir.filePath(base + " - Team - Summary.md");
    writeUtf8(teamSummary, "Speaker 1 led.\n");

    // The first name carries a colon and a double space on purpose. In the copy it becomes "Ana
    // Lopez", since a colon also ends the label of a timed line; in the answer, which is free
    // text, it goes in unchanged.
    const RecordingAnalysis::SpeakerNamesApplied applied =
        RecordingAnalysis::applySpeakerNames({{"Speaker 1", "Ana:  Lopez"}, {"Speaker 2", "Ben"}}, audio);
    const QList<FileRevision>& revisions = applied.revisions;
    EXPECT_TRUE(applied.skipped.isEmpty());

    const QString renamedCopy = "Weekly call\nEdited: kept Ana Lopez · Ben\nSpeaker 1 wrote the title\n\n"
                                "[00:00:01] Ana Lopez: Hello Speaker 2.\n[00:00:04] Ben: Hi.\n";
    const QString renamedSummary = "Ana:  Lopez will send the notes to Ben.\n";
    // Each revision holds the path, the old text and the new text. The edited copy comes before
    // the answer.
    EXPECT_EQ(revisions, (QList<FileRevision>{{copy, copyText, renamedCopy},
                                              {summary, "Speaker 1 will send the notes to Speaker 2.\n", renamedSummary}}));
    EXPECT_EQ(readText(copy), renamedCopy);
    EXPECT_EQ(readText(summary), renamedSummary);
    // The author was stored before the renaming, so this fails if rewriting the answer loses or
    // changes it.
    EXPECT_EQ(AnswerAuthor::read(summary), author);
    EXPECT_EQ(readText(teamSummary), "Speaker 1 led.\n");
    EXPECT_EQ(readText(email), "Thanks, everyone.\n");
}

TEST(RecordingAnalysisSpeakers, FilesThatCantBeReadOrWrittenAreReportedWithTheReasonAndTheOthersStillRenamed)
{
    QTemporaryDir dir;
    const QString base = "2025-03-04 10.30 Call";
    const QString audio = dir.filePath(base + ".m4a");
    writeUtf8(audio, "audio");
    const QString damaged = dir.filePath(base + " - Damaged.txt");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A lone E9 byte followed by a line end is "é" in Latin-1 but an incomplete sequence in
        // UTF-8. It is written as raw bytes because writeUtf8 could only produce valid text.
        file.write("[00:00:01] Speaker 1: caf\xe9\n");
    }
    const QString locked = dir.filePath(base + " - Locked.md");
    writeUtf8(locked, "Speaker 1 agreed.\n");
    const QString summary = dir.filePath(base + " - Summary.md");
    writeUtf8(summary, "Speaker 1 agreed.\n");
    // Declared after dir, so it is destroyed before the temporary folder is removed.
    test::ImmutableFile immutable(locked);

    const RecordingAnalysis::SpeakerNamesApplied applied =
        RecordingAnalysis::applySpeakerNames({{"Speaker 1", "Ana"}}, audio);

    EXPECT_EQ(applied.revisions, (QList<FileRevision>{{summary, "Speaker 1 agreed.\n", "Ana agreed.\n"}}));
    ASSERT_FALSE(applied.skipped.isEmpty());
    EXPECT_EQ(applied.skipped[0].path, damaged);
    EXPECT_TRUE(applied.skipped[0].reason.contains("isn't valid UTF-8")) << applied.skipped[0].reason.toStdString();
    if (!immutable.isSet()) {
        std::printf("skipped: the immutable attribute needs privileges\n");
        EXPECT_EQ(applied.skipped.size(), 1);
        return;
    }
    ASSERT_EQ(applied.skipped.size(), 2);
    EXPECT_EQ(applied.skipped[1].path, locked);
    EXPECT_TRUE(applied.skipped[1].reason.contains("couldn't be saved")) << applied.skipped[1].reason.toStdString();
    EXPECT_EQ(readText(locked), "Speaker 1 agreed.\n");
}

// Bytes that aren't UTF-8 around the labels: a stray byte, a sequence cut off at the end, an
// overlong form, a surrogate. The answer and the edited copy are skipped with their bytes kept.
TEST(RecordingAnalysisSpeakers, AnswersAndEditedCopiesThatArentUtf8AreSkippedAndKeepTheirBytes)
{
    // The first literal is split because "e" is a hex digit and would be read as part of the \xff
    // escape. Its two stray bytes sit inside a label, so a decoder that dropped them would create
    // a "Speaker 1" that the file doesn't hold.
    const QList<QByteArray> texts{
        "Speak\xff\xff" "er 1 agreed with Speaker 2.\r\nSpeaker 1",
        "Speaker 1 paid 5 \xe2\x82",
        "Speaker 2 said \xc0\xaf to Speaker 1.",
        "Speaker 1: \xed\xa0\x80 Speaker 2",
    };
    for (const QByteArray& bytes : texts) {
        SCOPED_TRACE(bytes.toHex(' ').toStdString());
        QTemporaryDir dir;
        const QString audio = dir.filePath("Call.m4a");
        test::writeText(audio, "audio");
        const QString copy = dir.filePath("Call - Short.txt");
        const QString answer = dir.filePath("Call - Summary.md");
        test::writeText(copy, bytes);
        test::writeText(answer, bytes);

        const RecordingAnalysis::SpeakerNamesApplied applied =
            RecordingAnalysis::applySpeakerNames({{"Speaker 1", "Ana"}, {"Speaker 2", "Ben"}}, audio);

        EXPECT_TRUE(applied.revisions.isEmpty());
        ASSERT_EQ(applied.skipped.size(), 2);
        EXPECT_EQ(applied.skipped[0].path, copy);
        EXPECT_EQ(applied.skipped[1].path, answer);
        // Compared as bytes, since decoding turns different invalid bytes into the same
        // replacement character and could hide a change.
        EXPECT_EQ(test::readFile(copy), bytes);
        EXPECT_EQ(test::readFile(answer), bytes);
    }
}
