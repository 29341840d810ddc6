/*
 * Runs imports on real files and checks what they leave behind. The fixture gives a test two new
 * folders, one for sources and one for recordings; most tests write a tone, a movie or something
 * unusable into the first, call AudioImport::importFile, then look at the returned path, the
 * second folder's entries, the tags and the decoded sound. The smaller steps, such as
 * recordingName, freeURL, recordingDate and convert, are also called directly. SteppingClock and a
 * stop token make progress reports and cancelling repeatable without real waiting.
 */
#include "Recording/AudioFixtures.h"
#include "Recording/FileContents.h"
#include "Recording/AudioImport.h"
#include "Recording/AudioImportVideoFixture.h"

#include "Foundation/Cancellation.h"
#include "Platform/FileDates.h"
#include "Platform/FileError.h"
#include "Recording/RecordingIdentity.h"
#include "Recording/RecordingTags.h"
#include "Support/HangGuard.h"
#include "Support/NonFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QUuid>
#include <gtest/gtest.h>
#include <mutex>

using namespace pm;

namespace {

QString freshFolder(const QString& prefix)
{
    const QString path = QDir::tempPath() + QLatin1Char('/') + prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(path);
    return path;
}

QStringList entries(const QString& folder)
{
    // Hidden brings in dot files and System brings in pipes, sockets and broken links, so whatever
    // an import leaves is seen. Sorting by name lets whole lists be compared.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // ASSERT_TRUE needs a function that returns void, and leaves just this function: the calling
    // test goes on, marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QDateTime localDate(int year, int month, int day, int hour, int minute)
{
    // Recording names show local time, so dates built in local time give the same names in
    // whatever time zone the tests run.
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

AudioEncoding wav(int rate, int channels)
{
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::wav;
    encoding.sampleRate = rate;
    encoding.channels = channels;
    return encoding;
}

// A clock whose time moves on by a fixed step each time it is read.
class SteppingClock : public Clock {
public:
    explicit SteppingClock(double step) : m_step(step) {}
    QDateTime now() const override
    {
        // now() is const in the interface, hence the mutable members. The lock keeps the step
        // whole if several threads read the clock.
        std::lock_guard lock(m_mutex);
        // The time moves before it is returned: with a step of 0.3 the first read is already 300
        // ms past the start. A step of 0 makes a clock that stands still.
        m_now = m_now.addMSecs(qint64(m_step * 1000));
        return m_now;
    }
    // Returns at once and doesn't move the time; reading the clock is what moves it.
    void sleep(double) override {}

private:
    double m_step;
    mutable std::mutex m_mutex;
    mutable QDateTime m_now = QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC);
};

struct ProgressLog {
    std::mutex mutex;
    QList<double> values;
    AudioImport::Progress function()
    {
        // The callback keeps a pointer to this log, so the log must outlive the import it is given
        // to.
        return [this](double value) {
            std::lock_guard lock(mutex);
            values.append(value);
        };
    }
};

class AudioImportTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so both folders are new and empty each
    // time.
    QString sources = freshFolder(QStringLiteral("sources-"));
    QString recordings = freshFolder(QStringLiteral("recordings-"));
};

TEST_F(AudioImportTest, AWavFileBecomesADatedTaggedAACRecordingAndNothingElse)
{
    const QString source = sources + QStringLiteral("/Interview.wav");
    test::writeTone(source, 48000, wav(48000, 2));
    // The source's name has no date in it, so this one ends up in the recording's name.
    ASSERT_TRUE(FileDates::setModificationDate(source, localDate(2026, 9, 26, 14, 3)));
    const QByteArray before = test::contents(source);
    // Three levels that don't exist yet: the import has to make them all.
    const QString folder = recordings + QStringLiteral("/not/yet/there");
    ProgressLog progress;

    const QString result = AudioImport::importFile(source, folder, progress.function());

    EXPECT_EQ(result, folder + QStringLiteral("/2026-09-26 14.03 Interview.m4a"));
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("2026-09-26 14.03 Interview.m4a")});
    AudioFile imported = AudioFile::open(result);
    EXPECT_EQ(imported.format(), AudioFile::Format::aac);
    EXPECT_EQ(imported.channels(), 2);
    // 0.03 s is 1440 frames at 48000 Hz, a little more than one AAC packet of 1024 frames.
    EXPECT_NEAR(double(imported.frameCount()) / imported.sampleRate(), 1.0, 0.03);
    const auto reading = RecordingTags::read(result);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->identity.role, RecordingIdentity::Role::recording());
    EXPECT_EQ(reading->title, QStringLiteral("Interview"));
    const auto identity = RecordingIdentity::read(result);
    ASSERT_TRUE(identity.has_value());
    // The ID must be the same whether it is read with the tags or on its own.
    EXPECT_EQ(identity->id, reading->identity.id);
    // The source must stay byte for byte as it was.
    EXPECT_EQ(test::contents(source), before);
    ASSERT_FALSE(progress.values.isEmpty());
    // A finished import ends its reports with 1.0, and the fractions before it don't go back.
    EXPECT_EQ(progress.values.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
}

TEST_F(AudioImportTest, EachImportGetsANewRecordingIDAndTheTitleOfItsNumberedName)
{
    // The name starts with a date already, so the import keeps that one and adds no second.
    const QString source = sources + QStringLiteral("/2026-09-20 10.00 Standup.wav");
    test::writeTone(source, 4800, wav(16000, 1));
    const QString first = AudioImport::importFile(source, recordings);
    const QString second = AudioImport::importFile(source, recordings);

    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("2026-09-20 10.00 Standup.m4a"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("2026-09-20 10.00 Standup 2.m4a"));
    const auto one = RecordingTags::read(first);
    const auto two = RecordingTags::read(second);
    ASSERT_TRUE(one && two);
    EXPECT_NE(one->identity.id, two->identity.id);
    // The title follows the name the recording finally got: “2026-09-20 10.00 Standup 2” without
    // its date is “Standup 2”. Two imports of one file thus differ in title as well as in ID.
    EXPECT_EQ(two->title, QStringLiteral("Standup 2"));
}

TEST_F(AudioImportTest, RecordingNamesKeepDatedNamesMarkTrackNamesAndCollapseLineBreaks)
{
    const QDateTime date = localDate(2026, 9, 26, 14, 3);
    const struct {
        // These paths are handled as text, so nothing needs to exist in /tmp. Just the last
        // extension goes: Call.with.dots.mp3 keeps its inner dots. Names that end like a track of
        // a recording, such as “Budget - Microphone”, get “(imported)” so that they can't be taken
        // for one.
        const char* source;
        const char* expected;
    } cases[] = {
        {"/tmp/Interview.wav", "2026-09-26 14.03 Interview"},
        {"/tmp/2026-09-20 10.00 Standup.m4a", "2026-09-20 10.00 Standup"},
        {"/tmp/Budget - Microphone.wav", "2026-09-26 14.03 Budget - Microphone (imported)"},
        {"/tmp/Budget - System Audio.wav", "2026-09-26 14.03 Budget - System Audio (imported)"},
        {"/tmp/Call.with.dots.mp3", "2026-09-26 14.03 Call.with.dots"},
        {"/tmp/Two\nlines.wav", "2026-09-26 14.03 Two lines"},
        {"/tmp/Ends with break \r\n.wav", "2026-09-26 14.03 Ends with break "},
        {"/tmp/Many \n \n  breaks.wav", "2026-09-26 14.03 Many breaks"},
        {"/tmp/Para\u2029graph.wav", "2026-09-26 14.03 Para graph"},
    };
    // A line break and the blanks around it become one space: “Many \n \n  breaks” turns into
    // “Many breaks”, and a break at the end leaves a single space there. The paragraph separator
    // U+2029 counts as a break too.
    for (const auto& entry : cases) {
        EXPECT_EQ(AudioImport::recordingName(QString::fromUtf8(entry.source), date), QString::fromUtf8(entry.expected))
            << entry.source;
    }
}

TEST_F(AudioImportTest, AnyFileOfTheBaseNameTakesItButALongerNameDoesNot)
{
    const QString base = QStringLiteral("2026-09-26 14.03 Notes");
    const struct {
        // A file takes the base name when the name is followed by an extension or by “ - ” and
        // more. So “Notes - Microphone.caf” and “Notes 2.m4a” together push the result to 3, while
        // “Notes 2.m4a” alone leaves the plain name free, and “Notesbook.m4a” is a different name.
        QStringList present;
        QString expected;
    } cases[] = {
        {{}, base},
        {{base + QStringLiteral(".txt")}, base + QStringLiteral(" 2")},
        {{base + QStringLiteral(" - Summary.md")}, base + QStringLiteral(" 2")},
        {{base + QStringLiteral(" - Microphone.caf"), base + QStringLiteral(" 2.m4a")}, base + QStringLiteral(" 3")},
        {{base + QStringLiteral(" 2.m4a")}, base},
        {{base + QStringLiteral("book.m4a"), QStringLiteral(".hidden")}, base},
    };
    for (const auto& entry : cases) {
        // A folder per case, so that the files of one case don't take names in the next.
        const QString folder = freshFolder(QStringLiteral("names-"));
        for (const QString& name : entry.present)
            writeText(folder + QLatin1Char('/') + name, "x");
        EXPECT_EQ(AudioImport::freeURL(base, folder), folder + QLatin1Char('/') + entry.expected + QStringLiteral(".m4a"))
            << entry.present.join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(AudioImportTest, CanonicallyEquivalentSpellingsTakeTheSameName)
{
    // Here the last letter is a plain e followed by the combining accent U+0301; below it is the
    // single character U+00E9. They look the same but differ as file names on many file systems,
    // so a plain comparison would miss the clash.
    const QString decomposed = QStringLiteral("2026-09-26 14.03 Cafe\u0301");
    writeText(recordings + QLatin1Char('/') + decomposed + QStringLiteral(".txt"), "x");
    const QString free = AudioImport::freeURL(QStringLiteral("2026-09-26 14.03 Caf\u00E9"), recordings);
    EXPECT_TRUE(free.endsWith(QStringLiteral(" 2.m4a"))) << free.toStdString();
}

TEST_F(AudioImportTest, WithANotesTextPresentTheImportBecomesNotes2)
{
    // A text alone, with no recording beside it, is enough to take the name. Otherwise the new
    // recording would sit next to a transcript that isn't its own.
    writeText(recordings + QStringLiteral("/2026-09-26 14.03 Notes.txt"), "Transcript");
    const QString source = sources + QStringLiteral("/Notes.wav");
    test::writeTone(source, 4800, wav(48000, 1));
    ASSERT_TRUE(FileDates::setModificationDate(source, localDate(2026, 9, 26, 14, 3)));

    const QString result = AudioImport::importFile(source, recordings);

    EXPECT_EQ(QFileInfo(result).fileName(), QStringLiteral("2026-09-26 14.03 Notes 2.m4a"));
    EXPECT_EQ(entries(recordings),
              (QStringList{QStringLiteral("2026-09-26 14.03 Notes 2.m4a"), QStringLiteral("2026-09-26 14.03 Notes.txt")}));
}

TEST_F(AudioImportTest, AnAACm4aIsCopiedNotConverted)
{
    // The capital extension checks that the choice between copying and converting doesn't hang on
    // its case.
    const QString source = sources + QStringLiteral("/Clip.M4A");
    test::writeTone(source, 48000);
    ProgressLog progress;

    const QString result = AudioImport::importFile(source, recordings, progress.function());

    // Re-encoding would change the samples; a copy keeps every one of them.
    EXPECT_EQ(test::decoded(result), test::decoded(source));
    // A copy reports once, when it is done.
    EXPECT_EQ(progress.values, QList<double>{1.0});
    // The copy gets tags of its own, so its bytes may differ from the source's; that is why the
    // decoded samples are compared above and not the file contents.
    EXPECT_TRUE(RecordingTags::read(result).has_value());
    EXPECT_EQ(entries(recordings).size(), 1);
}

TEST_F(AudioImportTest, AMovieWithSoundImportsItsSoundAlone)
{
    const QString source = sources + QStringLiteral("/Talk.mp4");
    // The flag asks for a sound track; the silent movie further down passes false.
    test::writeMovie(source, true);

    const QString result = AudioImport::importFile(source, recordings);

    const AudioImport::Probe probe = AudioImport::Probe::read(result, QStringLiteral("result"));
    EXPECT_EQ(probe.audioTracks, 1);
    EXPECT_EQ(probe.videoTracks, 0);
    EXPECT_EQ(AudioFile::open(result).format(), AudioFile::Format::aac);
    EXPECT_EQ(entries(recordings), QStringList{QFileInfo(result).fileName()});
}

TEST_F(AudioImportTest, AnM4aWithPicturesIsConvertedNotCopied)
{
    // The name suggests a plain copy, but that would carry the pictures into the recordings
    // folder. What the file holds has to decide, not its extension.
    const QString source = sources + QStringLiteral("/Screen.m4a");
    test::writeMovie(source, true);

    const QString result = AudioImport::importFile(source, recordings);

    EXPECT_EQ(AudioImport::Probe::read(result, QStringLiteral("result")).videoTracks, 0);
}

TEST_F(AudioImportTest, FilesWithoutSoundFailWithTheirOwnMessagesAndLeaveNothing)
{
    const QString silent = sources + QStringLiteral("/Silent.mp4");
    test::writeMovie(silent, false);
    const QString text = sources + QStringLiteral("/Notes.mp3");
    writeText(text, "Hello, this is just text.\nNot audio at all.\n");
    const struct {
        QString source;
        AudioImport::Failure::Kind kind;
        // Just the beginning of the message is compared, since the unreadable file's text goes on
        // with a reason after the colon.
        QString message;
    } cases[] = {
        {silent, AudioImport::Failure::Kind::noSound, QStringLiteral("\u201CSilent.mp4\u201D has no sound to transcribe.")},
        {text, AudioImport::Failure::Kind::unreadable, QStringLiteral("\u201CNotes.mp3\u201D can't be read: ")},
    };
    for (const auto& entry : cases) {
        try {
            AudioImport::importFile(entry.source, recordings);
            ADD_FAILURE() << "imported " << entry.source.toStdString();
        } catch (const AudioImport::Failure& failure) {
            EXPECT_EQ(failure.kind(), entry.kind);
            EXPECT_TRUE(failure.localizedDescription().startsWith(entry.message))
                << failure.localizedDescription().toStdString();
            EXPECT_GT(failure.localizedDescription().size(), entry.message.size() - 1);
        }
        // Checked inside the loop, so a leftover is put down to the case that made it.
        EXPECT_TRUE(entries(recordings).isEmpty());
    }
}

TEST_F(AudioImportTest, WhatIsntARegularFileFailsAtOnceAndLeavesNothing)
{
    QStringList others = test::makeNonFiles(sources);
    ASSERT_EQ(others.size(), 3);
    // The same things under another type's name are converted, not copied: they fail all the same.
    ASSERT_TRUE(QDir(sources).mkdir(QStringLiteral("wav")));
    // The second set lies in a folder of its own and has .wav names, which brings the total to six
    // and covers both ways an import can go.
    others += test::makeNonFiles(sources + QStringLiteral("/wav"), QStringLiteral("wav"));
    ASSERT_EQ(others.size(), 6);
    for (const QString& source : others) {
        // A pipe without a writer would block whoever opens it, so the guard turns a hang into a
        // failure that names the source.
        const test::HangGuard guard("importing " + source.toStdString());
        try {
            AudioImport::importFile(source, recordings);
            // Just FileError is caught: an AudioImport::Failure for one of these would escape and
            // fail the test.
            ADD_FAILURE() << "imported " << source.toStdString();
        } catch (const FileError& error) {
            EXPECT_EQ(error.localizedDescription(),
                      QStringLiteral("\u201C%1\u201D isn't a regular file.").arg(QFileInfo(source).fileName()));
        }
        EXPECT_TRUE(entries(recordings).isEmpty());
    }
}

TEST_F(AudioImportTest, CancellingMidConversionLeavesTheFolderAsItWas)
{
    // The folder isn't empty at the start, so the test also shows that cleaning up spares files
    // that were there before.
    writeText(recordings + QStringLiteral("/2026-09-26 14.03 Other.txt"), "keep");
    const QStringList before = entries(recordings);
    const QString source = sources + QStringLiteral("/Long.wav");
    // 960,000 frames, or 20 s of stereo: long enough that the first report comes well before the
    // middle.
    test::writeTone(source, 48000 * 20, wav(48000, 2));
    std::stop_source stop;
    QList<double> seen;
    // One step is longer than the quarter second between reports, so a report falls due early
    // without any real waiting.
    SteppingClock clock(0.3);
    const AudioImport::Progress progress = [&](double fraction) {
        seen.append(fraction);
        // The stop is asked for from inside the first report, in the middle of the conversion. The
        // single entry in seen shows that no second report followed.
        stop.request_stop();
    };

    // importFile takes no stop token as an argument; it is reached through this scope, which
    // therefore has to be set up before the call and last until it ends.
    const Cancellation::Scope scope(stop.get_token());
    EXPECT_THROW(AudioImport::importFile(source, recordings, progress, clock), CancellationError);

    ASSERT_EQ(seen.size(), 1);
    EXPECT_LT(seen.first(), 0.5);
    // The partly written output must be gone, and the other text still there.
    EXPECT_EQ(entries(recordings), before);
}

TEST_F(AudioImportTest, ConversionReportsProgressAtMostEveryQuarterSecond)
{
    const QString source = sources + QStringLiteral("/Steps.wav");
    // 192,000 frames at 44100 Hz, about 4.4 s of sound, which takes enough reads for several
    // reports.
    test::writeTone(source, 48000 * 4, wav(44100, 1));
    SteppingClock clock(0.1);
    QList<double> seen;
    AudioImport::convert(source, QStringLiteral("Steps.wav"), recordings + QStringLiteral("/out.m4a"),
                         [&](double fraction) { seen.append(fraction); }, clock);

    // Every read moves the clock 0.1 s: a report needs at least three reads since the last.
    ASSERT_GE(seen.size(), 2);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.last(), 1.0);
    // With a clock that stands still no quarter second ever passes, so convert reports nothing,
    // not even at the end. The closing 1.0 seen in other tests belongs to importFile.
    SteppingClock still(0);
    QList<double> none;
    AudioImport::convert(source, QStringLiteral("Steps.wav"), recordings + QStringLiteral("/still.m4a"),
                         [&](double fraction) { none.append(fraction); }, still);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(AudioImportTest, OddRatesAndManyChannelsAreConvertedToWhatAACCarries)
{
    const QString source = sources + QStringLiteral("/Odd.wav");
    // One second of sound at a rate AAC has no entry for, in four channels. It is expected at
    // 48000 Hz in stereo, still one second long.
    test::writeTone(source, 37000, wav(37000, 4));

    const QString result = AudioImport::importFile(source, recordings);

    AudioFile imported = AudioFile::open(result);
    EXPECT_EQ(imported.sampleRate(), 48000);
    EXPECT_EQ(imported.channels(), 2);
    EXPECT_NEAR(double(imported.frameCount()) / imported.sampleRate(), 1.0, 0.03);
}

TEST_F(AudioImportTest, TheDateWrittenInsideTheFileWins)
{
    const QString source = sources + QStringLiteral("/Dated.wav");
    test::writeTone(source, 4800, wav(48000, 1));
    ASSERT_TRUE(FileDates::setModificationDate(source, localDate(2026, 9, 26, 14, 3)));
    AudioImport::Probe probe;
    // The probe is empty at this point, so the file's modification date is used, given in UTC.
    EXPECT_EQ(AudioImport::recordingDate(source, probe), localDate(2026, 9, 26, 14, 3).toUTC());
    probe.creationDate = QDateTime(QDate(2025, 1, 2), QTime(3, 4), Qt::UTC);
    EXPECT_EQ(AudioImport::recordingDate(source, probe), *probe.creationDate);
    // With neither a date in the probe nor a file to ask, the clock's time is the last resort.
    ManualClock clock;
    EXPECT_EQ(AudioImport::recordingDate(sources + QStringLiteral("/missing.wav"), {}, clock), clock.now());
}

TEST_F(AudioImportTest, AnM4aIsDatedFromTheCreationTimeItsWriterWasGivenElseFromItsFileDates)
{
    const QDateTime written(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
    const QDateTime fileDate = localDate(2026, 9, 26, 14, 3);
    const struct {
        // Without a value the file carries no creation time, and the probe must say so instead of
        // giving some default date.
        std::optional<QDateTime> creationTime;
        QDateTime named;
    } cases[] = {{written, written}, {std::nullopt, fileDate}};
    for (const auto& each : cases) {
        const QString source = sources + QStringLiteral("/Call.m4a");
        AudioEncoding encoding;
        encoding.creationTime = each.creationTime;
        test::writeTone(source, 4800, encoding);
        // Set in both cases, so the first one shows that the time written inside wins over the
        // file's own date.
        ASSERT_TRUE(FileDates::setModificationDate(source, fileDate));

        EXPECT_EQ(AudioImport::Probe::read(source, QStringLiteral("Call.m4a")).creationDate, each.creationTime);
        const QString result = AudioImport::importFile(source, recordings);
        // The name gives the date in local time and drops the seconds: 03:04:05 UTC becomes
        // “2025-01-02 03.04 Call.m4a” where local time is UTC.
        EXPECT_EQ(QFileInfo(result).fileName(),
                  each.named.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm")) + QStringLiteral(" Call.m4a"));
        ASSERT_TRUE(QFile::remove(result));
    }
}

TEST_F(AudioImportTest, ContentTypesAreAudioAndVideoTypesFFmpegOpens)
{
    const QList<QMimeType> types = AudioImport::contentTypes();
    QStringList names;
    for (const QMimeType& type : types)
        names.append(type.name());
    // The type database differs between systems: a type known by one of these names here may be
    // just an alias of another there, so both the names and the aliases are searched.
    for (const char* expected : {"audio/x-wav", "audio/mpeg", "audio/mp4", "video/mp4", "audio/flac"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected)) || std::any_of(types.begin(), types.end(), [&](const QMimeType& t) {
                        return t.aliases().contains(QString::fromLatin1(expected));
                    })) << expected;
    // Keeps out types of other families, such as application/ogg, even though FFmpeg can open some
    // of them.
    for (const QString& name : names)
        EXPECT_TRUE(name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/"))) << name.toStdString();
}

} // namespace
