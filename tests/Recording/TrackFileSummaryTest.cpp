/*
 * Checks that a track's summary can be worked out again from its file alone. A real writer
 * produces a track and its own summary, and the summary read from the file must agree, with a
 * small tolerance for sample values. Damaged files are tried as well: a cut one still yields its
 * whole frames, while bytes that aren't audio throw.
 */
#include "Recording/TrackFileSummary.h"

#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Recording/TrackWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace pm;

namespace {

constexpr quint64 kTrackStart = 9'000'000'000'000;
constexpr float kSummaryQuantum = 1.01f / 32768;   // one step of 16 bits, and a little more

// A track the writer made: a tone from 0.1 s, a gap the writer fills with silence, the tone again.
TrackSummary writeTrack(const QString& path, int channels)
{
    TrackWriter writer(path, 48000, quint32(channels), kTrackStart);
    std::vector<float> samples(size_t(480 * channels));
    // Blocks of 480 frames, 10 ms each, run from 0.1 s to 3 s. Those from 1 s to 1.5 s are
    // skipped, and the writer learns of the gap only from the next block's time.
    for (qint64 start = 4800; start < 3 * 48000; start += 480) {
        if (start >= 48000 && start < 72000)
            continue;
        for (qint64 i = 0; i < 480; ++i)
            std::fill_n(samples.begin() + i * channels, channels, 0.4f * float(std::sin(2 * M_PI * 440 * double(start + i) / 48000)));
        // Multiplying before dividing keeps the integer time exact: frame 4,800 lies 100,000,000
        // ns after the start.
        writer.append({samples.data(), 480, channels, 48000}, kTrackStart + quint64(start) * 1'000'000'000 / 48000);
    }
    return writer.finish();
}

TEST(TrackFileSummary, ReadsBackWhatTheWriterSummedUp)
{
    QTemporaryDir folder;
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const QString path = folder.filePath(QStringLiteral("track-%1.caf").arg(channels));
        const TrackSummary written = writeTrack(path, channels);
        const TrackSummary read = TrackFileSummary::read(path);
        EXPECT_EQ(read.url, path);
        EXPECT_EQ(read.frameCount, written.frameCount);
        EXPECT_EQ(read.sampleRate, 48000);
        // Sample values may be off by a 16-bit step because the file stores them rounded. Frame
        // counts and sizes must match exactly.
        EXPECT_NEAR(read.peak, written.peak, kSummaryQuantum);
        EXPECT_EQ(read.levelFrame, written.levelFrame);
        ASSERT_EQ(read.levels.size(), written.levels.size());
        for (size_t i = 0; i < read.levels.size(); ++i)
            ASSERT_NEAR(read.levels[i], written.levels[i], kSummaryQuantum) << "level " << i;
    }
}

TEST(TrackFileSummary, AFileCutInsideAFrameCountsItsWholeFramesAndOtherBytesAreAnError)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cut.caf"));
    {
        // The block ends the writer's life before the file is cut, so it can't touch the file
        // afterwards.
        AudioFileWriter writer = AudioFileWriter::create(path, {AudioEncoding::Container::caf, 48000, 2, 0, 16});
        const std::vector<float> samples(2 * 4800, 0.25f);
        writer.append(samples.data(), 4800);
        writer.flush();
    }
    QFile file(path);
    // A stereo frame of 16-bit samples is 4 bytes, so losing 3 breaks only the last one and 4,799
    // of the 4,800 remain.
    ASSERT_TRUE(file.resize(file.size() - 3));
    const TrackSummary read = TrackFileSummary::read(path);
    EXPECT_EQ(read.frameCount, 4799);
    EXPECT_NEAR(read.peak, 0.25f, kSummaryQuantum);

    QFile garbage(folder.filePath(QStringLiteral("garbage.caf")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    EXPECT_THROW(TrackFileSummary::read(garbage.fileName()), AudioFileError);
}

} // namespace
