/*
 * Checks the values RecordingAnalysis derives around an answer: the title and date, the length of
 * the audio, the usage line, the answer's file name and what happens to an older answer that is
 * set aside. Most tests run a table of cases through one static function and label a failure with
 * the case. Where the file system matters, real files are prepared in a temporary folder. Dates
 * are worded by the default locale, so the date test runs in a fixture that sets it and puts it
 * back.
 */
#include "Analysis/RecordingAnalysis.h"

#include "Platform/FileDates.h"
#include "Platform/FileError.h"
#include "Recording/AudioFixtures.h"
#include "Support/QtPrinters.h"
#include "TextFiles.h"
#include "Transcription/Transcript.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;
using test::readText;
using test::writeText;

namespace {

using Level = ActivityEntry::Level;

// The long date and short time of British English: "4 March 2025 10:30".
class BritishDates : public testing::Test {
protected:
    // The default locale is shared by the whole process; without a fixed one the expected date
    // texts would depend on the machine.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    // A default-constructed QLocale copies the current default. The fixture is constructed before
    // SetUp runs, so this holds the locale to restore.
    QLocale m_previous;
};

} // namespace

TEST_F(BritishDates, TitleLosesItsDateStampWhichGivesTheDate)
{
    QTemporaryDir dir;
    const QString stamped = dir.filePath("2025-03-04 10.30 Weekly sync.m4a");
    const QString plain = dir.filePath("Call.m4a");
    for (const QString& path : {stamped, plain}) {
        writeText(path, "audio");
        ASSERT_TRUE(FileDates::setModificationDate(path, QDateTime(QDate(2020, 1, 2), QTime(3, 4))));
    }
    // The moment given to both files above, as the locale words it. Cases without a usable stamp
    // fall back to it.
    const QString created = QStringLiteral("2 January 2020 03:04");
    struct Case {
        QList<QString> header;
        QString audio;
        QString title;
        QString date;
    };
    // A stamp counts when it is a real date and time followed by a plain space and some title; one
    // character is enough. Month 13, a hyphen, nothing after the space, or an accent combined with
    // that space leaves the title whole, and the date then comes from the file. The first header
    // line wins over the file name, but an empty or blank one hands over to it: " \t" gives
    // "Call". Gone.m4a is never created, so there is no date to find.
    const Case cases[] = {
        {{"2025-03-04 10.30 Weekly sync"}, plain, "Weekly sync", "4 March 2025 10:30"},
        {{"2025-03-04 10.30 Weekly sync", "Transcribed with X"}, plain, "Weekly sync", "4 March 2025 10:30"},
        {{"2025-03-04 10.30"}, plain, "2025-03-04 10.30", created},
        {{"2025-03-04 10.30 "}, plain, "2025-03-04 10.30 ", created},
        {{"2025-03-04 10.30 x"}, plain, "x", "4 March 2025 10:30"},
        {{"2025-03-04 10.30-Weekly sync"}, plain, "2025-03-04 10.30-Weekly sync", created},
        {{"2025-13-04 10.30 Bad month"}, plain, "2025-13-04 10.30 Bad month", created},
        {{QString::fromUtf8("2025-03-04 10.30 \xCC\x81" "accent on the space")}, plain,
         QString::fromUtf8("2025-03-04 10.30 \xCC\x81" "accent on the space"), created},
        {{"  Untrimmed title "}, plain, "  Untrimmed title ", created},
        {{}, stamped, "Weekly sync", "4 March 2025 10:30"},
        {{" \t"}, plain, "Call", created},
        {{}, dir.filePath("Gone.m4a"), "Gone", "date unknown"},
    };
    for (const Case& c : cases) {
        Transcript transcript;
        transcript.header = c.header;
        EXPECT_EQ(RecordingAnalysis::titleAndDate(transcript, c.audio), (RecordingAnalysis::TitleAndDate{c.title, c.date}))
            << c.header.value(0).toStdString();
    }
}

TEST(RecordingAnalysisValues, DurationInSecondsUnderAMinuteElseInMinutes)
{
    QTemporaryDir dir;
    struct Case {
        const char* seconds;
        QString text;
    };
    // The unit is chosen before rounding: 59.6 is under a minute and gives "60 s", not "1 min".
    // From a minute on, the value is rounded to whole minutes: 89 / 60 is 1.48 and gives 1, 90 /
    // 60 is 1.5 and gives 2.
    const Case cases[] = {{"42.4", "42 s"}, {"59.6", "60 s"}, {"89", "1 min"}, {"90", "2 min"}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString("%1.wav").arg(c.seconds));
        // anullsrc is endless silence, so -t alone sets the length of the file.
        ASSERT_TRUE(test::ffmpeg({"-f", "lavfi", "-i", QString("anullsrc=sample_rate=8000:channel_layout=mono"), "-t",
                                  c.seconds, "-c:a", "pcm_s16le", path}));
        EXPECT_EQ(RecordingAnalysis::duration(path), c.text) << c.seconds;
    }
    const QString notAudio = dir.filePath("not audio.m4a");
    writeText(notAudio, "plain text");
    EXPECT_EQ(RecordingAnalysis::duration(notAudio), "duration unknown");
    EXPECT_EQ(RecordingAnalysis::duration(dir.filePath("missing.m4a")), "duration unknown");
}

TEST(RecordingAnalysisValues, UsageNamesWhatTheResultHolds)
{
    struct Case {
        TextResult result;
        std::optional<QString> usage;
    };
    // A value that isn't known drops its part of the line, while a known one stays even when it
    // rounds to 0, as 0.4 seconds does. Costs keep two significant digits without trailing zeros:
    // 0.142 gives $0.14, 0.00123 gives $0.0012 and 2.0 gives $2. An answer limit alone yields no
    // line.
    const Case cases[] = {
        {{"a", 7.2, 41234, 912, 0.142, {}, {}}, "7 s · 41234 tokens in · 912 out · $0.14"},
        {{"a", {}, 412, 9, 0.00123, {}, {}}, "412 tokens in · 9 out · $0.0012"},
        {{"a", 0.4, {}, {}, {}, {}, {}}, "0 s"},
        {{"a", {}, 1234567, {}, 2.0, {}, {}}, "1234567 tokens in · $2"},
        {{"a", {}, {}, {}, {}, AnswerLimit::model, {}}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordingAnalysis::usage(c.result), c.usage) << c.usage.value_or("none").toStdString();
}

TEST(RecordingAnalysisValues, AnswerFileIsNamedAfterTheRecordingAndThePromptsSuffix)
{
    const AnalysisPrompt prompt{QUuid::createUuid(), " Risks/Next: steps ", "", std::nullopt, std::nullopt};
    // The suffix is trimmed at its ends, then the slash and the colon each turn into a space. The
    // colon already had a space after it, hence the two spaces before "steps".
    EXPECT_EQ(RecordingAnalysis::url("/r/2025-03-04 10.30 Weekly sync.m4a", prompt),
              "/r/2025-03-04 10.30 Weekly sync - Risks Next  steps.md");
    // The dot in "14.03 Zoom" doesn't start an extension, so the name is kept whole.
    EXPECT_EQ(RecordingAnalysis::url("/r/14.03 Zoom", AnalysisPrompt::defaults().first()), "/r/14.03 Zoom - Summary.md");
}

TEST(RecordingAnalysisValues, SettingAsideNeverLosesTheOlderKeptCopy)
{
    using Discard = RecordingAnalysis::DiscardFunction;
    // Throws without touching the file, which leaves the answer in place to be moved to the kept
    // name.
    const auto refusing = [](const QString& path) { throw FileError(FileError::Operation::trash, path, 0, "refused"); };
    struct Case {
        const char* what;
        Discard discard;
        bool olderCopy;
        bool folderAtKeptName;
        bool throws;
        QString answerAfter;
        QString keptAfter;
    };
    // The older copy may be replaced only when the newer answer really takes its place. When the
    // discard deletes the answer and then throws, nothing is left to move, so "older" must survive
    // and the error is passed on. A folder at the kept name blocks the move, and the answer stays
    // where it was.
    const Case cases[] = {
        {"the Trash takes it", [](const QString& path) { QFile::remove(path); }, true, false, false, "<missing>", "older"},
        {"kept when the Trash refuses", refusing, false, false, false, "<missing>", "newer"},
        {"kept in place of the older copy", refusing, true, false, false, "<missing>", "newer"},
        {"a discard that lost the file", [](const QString& path) { QFile::remove(path); throw FileError(FileError::Operation::trash, path, 0, "half done"); },
         true, false, true, "<missing>", "older"},
        {"a folder holds the kept name", refusing, false, true, true, "newer", "<missing>"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString answer = dir.filePath("Call - Summary.md");
        const QString kept = dir.filePath("Call - Summary (previous).md");
        writeText(answer, "newer");
        if (c.olderCopy)
            writeText(kept, "older");
        if (c.folderAtKeptName) {
            ASSERT_TRUE(QDir().mkdir(kept));
        }
        QList<Level> levels;
        const ActivityLogFunction log = [&levels](Level level, const QString&, const std::optional<QString>&) {
            levels.append(level);
        };
        bool threw = false;
        try {
            RecordingAnalysis::setAside(answer, c.discard, log);
        } catch (const FileError&) {
            threw = true;
        }
        EXPECT_EQ(threw, c.throws) << c.what;
        // Exactly one entry is logged per call, an error when it throws and an info otherwise.
        EXPECT_EQ(levels, QList<Level>{c.throws ? Level::error : Level::info}) << c.what;
        EXPECT_EQ(readText(answer), c.answerAfter) << c.what;
        EXPECT_EQ(readText(kept), c.keptAfter) << c.what;
        // readText gives "<missing>" for a folder as well as for an absent file, so this check
        // tells them apart.
        EXPECT_EQ(QFileInfo(kept).isDir(), c.folderAtKeptName) << c.what;
        // No hidden helper file may be left behind, whether the call succeeded or threw.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\.")).isEmpty())
            << c.what;
    }
}
