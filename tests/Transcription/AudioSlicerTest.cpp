#include "Transcription/AudioSlicer.h"

#include "Support/QtPrinters.h"
#include "Transcription/TranscriptionError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// A tone made with the ffmpeg command line, as a user's outside file would be.
QString toneWithFFmpeg(const QTemporaryDir& dir, const QString& name, const QString& codec, int rate, int channels,
                       double seconds)
{
    const QString path = dir.filePath(name);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                            QString("sine=frequency=440:sample_rate=%1:duration=%2").arg(rate).arg(seconds), "-ac",
                            QString::number(channels), "-c:a", codec, path});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().constData();
    return path;
}

QString preparationFailure(const QString& path)
{
    try {
        AudioSlicer::duration(path);
    } catch (const TranscriptionError& error) {
        EXPECT_EQ(error.kind(), TranscriptionError::Kind::audio);
        return error.localizedDescription();
    }
    return "no failure";
}

} // namespace

TEST(AudioSlicer, DurationIsExactFramesOverTheRate)
{
    const QTemporaryDir dir;
    struct Case {
        QString name;
        QString codec;
        int rate;
        int channels;
        double seconds;
    };
    const Case cases[] = {
        {"tone.m4a", "aac", 48000, 2, 2.5},
        {"tone.flac", "flac", 16000, 1, 1.25},
        {"tone.wav", "pcm_s16le", 44100, 1, 0.75},
    };
    for (const Case& c : cases) {
        const QString path = toneWithFFmpeg(dir, c.name, c.codec, c.rate, c.channels, c.seconds);
        EXPECT_NEAR(AudioSlicer::duration(path), c.seconds, 0.001) << c.name.toStdString();
    }
}

TEST(AudioSlicer, AMissingOrUnreadableFileCantBePrepared)
{
    const QTemporaryDir dir;
    const QString removed = toneWithFFmpeg(dir, "removed.m4a", "aac", 48000, 1, 0.5);
    ASSERT_TRUE(QFile::remove(removed));
    EXPECT_EQ(preparationFailure(removed), "The recording couldn't be prepared: the file is missing");

    const QString text = dir.filePath("notes.m4a");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("These are notes, not audio.\n");
    file.close();
    const QString failure = preparationFailure(text);
    EXPECT_TRUE(failure.startsWith("The recording couldn't be prepared: it can't be read (")) << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(")")) << failure.toStdString();
    EXPECT_FALSE(failure.endsWith("()")) << failure.toStdString();
}
