/*
 * Checks RecordingLibrary::readDuration on real files written to the temporary folder, and
 * formatDuration on plain numbers. A file that can't be read as audio, or isn't there, gives no
 * duration rather than zero or an error.
 */
#include "Library/RecordingLibrary.h"
#include "Recording/AudioFixtures.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace pm;

TEST(RecordingLibraryDuration, ReadsTheAudibleLengthOfAudioFilesAndNothingElse)
{
    const QString dir = QDir::tempPath();
    const QString aac = dir + QStringLiteral("/three seconds.m4a");
    test::writeTone(aac, 48000 * 3);
    const AudioFile file = AudioFile::open(aac);
    // 48000 * 3 = 144000 frames, exactly the frames written: what AAC encoding adds at the ends
    // must not be counted.
    EXPECT_EQ(file.frameCount(), 144000);
    // The -1 stands in for a missing duration and falls outside the tolerance, so the check fails
    // without throwing.
    EXPECT_NEAR(RecordingLibrary::readDuration(aac).value_or(-1), 3.0, 0.01);

    const QString wav = dir + QStringLiteral("/one second.wav");
    test::writeTone(wav, 44100, {AudioEncoding::Container::wav, 44100, 2, 0, 16});
    // 44100 frames at 44100 Hz are exactly 1 s, so no tolerance is needed.
    EXPECT_EQ(RecordingLibrary::readDuration(wav), 1.0);

    // The name says audio and the contents don't: the contents decide.
    const QString text = dir + QStringLiteral("/notes.m4a");
    QFile out(text);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("Weekly sync notes, not audio\n");
    out.close();
    EXPECT_EQ(RecordingLibrary::readDuration(text), std::nullopt);
    EXPECT_EQ(RecordingLibrary::readDuration(dir + QStringLiteral("/missing.m4a")), std::nullopt);
}

TEST(RecordingLibraryDuration, FormatsClockStyleDurations)
{
    // Not a number, infinity and negative values all show as zero. Fractions are cut, not rounded,
    // so 59.9 stays "0:59". Hours appear from 3600 s on and don't wrap into days: 90061 = 25 *
    // 3600 + 1 * 60 + 1.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {std::nan(""), "0:00"}, {std::numeric_limits<double>::infinity(), "0:00"}, {-1, "0:00"},
        {0, "0:00"}, {59.9, "0:59"}, {65, "1:05"}, {3599.9, "59:59"}, {3600, "1:00:00"},
        {3723, "1:02:03"}, {90061, "25:01:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordingLibrary::formatDuration(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
    // Far beyond any recording: some text, no failure.
    EXPECT_FALSE(RecordingLibrary::formatDuration(1e300).isEmpty());
}
