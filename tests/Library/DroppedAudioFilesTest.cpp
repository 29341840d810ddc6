/*
 * Checks the waiting time between dropping files and transcribing them, and which dropped items
 * are taken at all. The countdown tests use the fixture's hand-driven clock and scheduler and
 * compare the lists recorded by the handlers. The other tests put real files in a temporary folder
 * and pass their addresses to the static functions that pick out what can be transcribed.
 */
#include "DroppedAudioFilesFixture.h"
#include "Foundation/Clock.h"
#include "Library/DroppedAudioFiles.h"
#include "Platform/AudioFile/AudioFileWriter.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QUuid>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

const QString kDroppedWav = QStringLiteral("/drops/a.wav");
const QString kDroppedMp3 = QStringLiteral("/drops/b.mp3");
const QString kDroppedMp4 = QStringLiteral("/drops/c.mp4");

TEST_F(DroppedAudioFilesTest, ADroppedFileWaitsForTheDelayThenIsHandedOverOnce)
{
    dropped.add({kDroppedWav});
    EXPECT_EQ(dropped.files(), QStringList{kDroppedWav});
    ASSERT_EQ(scheduler.scheduled.size(), 1u);
    EXPECT_EQ(scheduler.scheduled[0]->seconds, 60);
    // The clock stands still unless advanced, so the start can be compared exactly.
    EXPECT_EQ(dropped.startDate(), clock.now().addSecs(60));
    EXPECT_TRUE(transcribed.isEmpty());

    scheduler.fire();
    EXPECT_EQ(transcribed, QList<QStringList>{{kDroppedWav}});
    EXPECT_TRUE(dropped.files().isEmpty());
    EXPECT_FALSE(dropped.startDate().has_value());
    // Runs the same countdown again. The files were handed over the first time, so the handler
    // must not be called with an empty list.
    scheduler.fire();
    EXPECT_EQ(transcribed.size(), 1);
}

TEST_F(DroppedAudioFilesTest, LaterDropsJoinTheWaitingFilesOnceAndRestartTheCountdown)
{
    // The first file appears twice in one drop and is kept once. The later "/drops/./b.mp3" is
    // another spelling of a waiting path and is not added either.
    dropped.add({kDroppedWav, kDroppedMp3, kDroppedWav});
    clock.advance(30);
    dropped.add({QStringLiteral("/drops/./b.mp3"), kDroppedMp4});
    EXPECT_EQ(dropped.files(), (QStringList{kDroppedWav, kDroppedMp3, kDroppedMp4}));
    ASSERT_EQ(scheduler.scheduled.size(), 2u);
    EXPECT_TRUE(scheduler.scheduled[0]->cancelled);
    // Each drop restarts the full delay. The second comes at 30 s and moves the start from 60 s to
    // 90 s, the third at 40 s moves it to 100 s.
    EXPECT_EQ(dropped.startDate(), clock.now().addSecs(60));

    clock.advance(10);
    // Brings nothing new, yet still cancels the running countdown and starts another.
    dropped.add({kDroppedWav});
    ASSERT_EQ(scheduler.scheduled.size(), 3u);
    EXPECT_TRUE(scheduler.scheduled[1]->cancelled);
    EXPECT_EQ(dropped.startDate(), clock.now().addSecs(60));
    scheduler.fire();
    EXPECT_EQ(transcribed, QList<QStringList>{(QStringList{kDroppedWav, kDroppedMp3, kDroppedMp4})});
}

TEST_F(DroppedAudioFilesTest, TranscribeNowHandsTheFilesOverOnceAndCancelsTheCountdown)
{
    // Dropped in this order to show that the files are handed over as they came and not sorted.
    dropped.add({kDroppedMp3, kDroppedWav});
    dropped.transcribeNow();
    EXPECT_EQ(transcribed, QList<QStringList>{(QStringList{kDroppedMp3, kDroppedWav})});
    EXPECT_FALSE(scheduler.anyPending());
    // Neither the cancelled countdown nor a second request with no files left may call the handler
    // again.
    scheduler.fire();
    dropped.transcribeNow();
    EXPECT_EQ(transcribed.size(), 1);
}

TEST_F(DroppedAudioFilesTest, DontTranscribeForgetsTheFilesForGood)
{
    dropped.add({kDroppedWav});
    dropped.cancel();
    // The forgotten files go to the handler for cancelling, so their names can still be reported.
    EXPECT_EQ(cancelled, QList<QStringList>{{kDroppedWav}});
    scheduler.fire();
    EXPECT_TRUE(transcribed.isEmpty());
    EXPECT_TRUE(dropped.files().isEmpty());
}

TEST_F(DroppedAudioFilesTest, ANegativeDelayEndsTheCountdownAtOnce)
{
    // Set before the drop, which is when the delay is read. The -5 becomes 0, so the start is now
    // and not five seconds ago.
    delay = -5;
    dropped.add({kDroppedWav});
    EXPECT_EQ(scheduler.scheduled.back()->seconds, 0);
    EXPECT_EQ(dropped.startDate(), clock.now());
}

// Sets up one item for each case on disk: a real sound file, a text file, a folder with a sound
// file's name, a link and a clip.
class TranscribableTest : public testing::Test {
protected:
    TranscribableTest()
    {
        QDir().mkpath(folder);
        AudioEncoding encoding;
        encoding.container = AudioEncoding::Container::wav;
        AudioFileWriter writer = AudioFileWriter::create(path(QStringLiteral("Tone.wav")), encoding);
        const std::vector<float> samples(480, 0.1f);
        writer.append(samples.data(), 480);
        writer.finish();
        write(QStringLiteral("Notes.txt"), "Just text.\n");
        // Zero bytes, not a playable video. It is accepted below, so the choice does not depend on
        // the content being readable.
        write(QStringLiteral("Clip.mp4"), QByteArray(64, '\0'));
        QDir().mkpath(path(QStringLiteral("Folder.wav")));
        // The link points at the sound file and has to come out as its target's path.
        QFile::link(path(QStringLiteral("Tone.wav")), path(QStringLiteral("Link.wav")));
    }

    QString path(const QString& name) const { return folder + QLatin1Char('/') + name; }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }

    // ASSERT_TRUE returns from the function it stands in and needs one that returns void, so the
    // files are written here and not in the constructor's body.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString folder = QDir::tempPath() + QStringLiteral("/drops-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(TranscribableTest, KeepsAudioAndVideoResolvesLinksAndDropsTheRest)
{
    const QList<QUrl> urls = {url(QStringLiteral("Tone.wav")),   url(QStringLiteral("Notes.txt")),
                              url(QStringLiteral("Folder.wav")), QUrl(QStringLiteral("https://example.com/a.wav")),
                              url(QStringLiteral("Link.wav")),   url(QStringLiteral("Clip.mp4")),
                              url(QStringLiteral("Missing.mp3"))};
    // The sound file appears twice, once by itself and once through the link, so duplicates are
    // not removed at this stage. The missing file is kept too. The web address ends in ".wav" but
    // is no local file, and the folder is left out despite its name.
    EXPECT_EQ(DroppedAudioFiles::transcribable(urls),
              (QStringList{path(QStringLiteral("Tone.wav")), path(QStringLiteral("Tone.wav")),
                           path(QStringLiteral("Clip.mp4")), path(QStringLiteral("Missing.mp3"))}));
}

TEST_F(TranscribableTest, ADragWithoutTranscribableFilesYieldsNothing)
{
    QMimeData data;
    data.setUrls({url(QStringLiteral("Notes.txt")), QUrl(QStringLiteral("https://example.com/a.wav"))});
    EXPECT_TRUE(DroppedAudioFiles::files(&data).isEmpty());
    // One usable file is enough; the text file beside it is left out without spoiling the drop.
    data.setUrls({url(QStringLiteral("Notes.txt")), url(QStringLiteral("Tone.wav"))});
    EXPECT_EQ(DroppedAudioFiles::files(&data), QStringList{path(QStringLiteral("Tone.wav"))});
    QMimeData text;
    // Plain text that happens to be a file name carries no address and yields nothing.
    text.setText(QStringLiteral("Tone.wav"));
    EXPECT_TRUE(DroppedAudioFiles::files(&text).isEmpty());
}

} // namespace
