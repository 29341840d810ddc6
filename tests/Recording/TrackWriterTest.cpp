/*
 * Feeds buffers stamped with host times into a TrackWriter, finishes it, and compares the outcome
 * with what was fed. The evidence comes from the Summary that finish returns, from the samples
 * decoded out of the file, and in places from an outside probe, the captured system log or the raw
 * bytes. A true result from append means that a buffer was taken, not that its frames reached the
 * file, so the totals are read after finish. Files live in a temporary folder owned by the
 * fixture.
 */
#include "Recording/TrackWriter.h"

#include "AudioFixtures.h"
#include "AudioSystem/AudioSystemError.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Support/CapturedSystemLog.h"
#include "Support/FileSizeLimit.h"
#include "Support/SpinUntil.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace pm;

namespace {

// Far enough from zero that a time before the start still fits an unsigned value: 0.1 s early is
// 4,999,900,000,000.
constexpr quint64 kStart = 5'000'000'000'000;   // the recording's start, in host nanoseconds
// Two neighbouring frames from valueOf differ by 0.001, about 32 times this tolerance, so samples
// shifted by one frame can't pass as rounding.
constexpr float kQuantum = 1.01f / 32768;        // one step of 16 bits, and a little more

// The sum is done in signed numbers because the offset may be negative; the result turns unsigned
// only once kStart has been added. Rounding to whole nanoseconds makes 2401 / 48000 s into
// 50,020,833 ns.
std::optional<quint64> at(double seconds)
{
    return quint64(qint64(kStart) + std::llround(seconds * 1e9));
}

// Frame i of buffer b: which buffer, and where in it modulo 100.
float valueOf(int buffer, qint64 frame) { return 0.1f * float(buffer + 1) + 0.001f * float(frame % 100); }

// Buffer 0 holds 0.100 to 0.199 and buffer 1 holds 0.200 to 0.299. The ranges neither overlap nor
// reach 0, so a sample from the wrong buffer, or silence in place of sound, shows in its value.
std::vector<float> bufferOf(int buffer, qint64 frames)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    for (qint64 i = 0; i < frames; ++i)
        samples[size_t(i)] = valueOf(buffer, i);
    return samples;
}

// GoogleTest builds a new fixture for each test, so tests can reuse the same file name without
// meeting each other's files.
class TrackWriterTest : public testing::Test {
protected:
    // Joins names and creates nothing. The default name matters to the test of failed writes,
    // which expects it in the logged text.
    QString path(const char* name = "microphone.caf") const { return m_folder.filePath(QLatin1String(name)); }

    QTemporaryDir m_folder;
};

struct Feed {
    qint64 frames;
    std::optional<double> seconds;   // after the start; absent: no host time
};

// In the file: `frames` of silence (buffer -1) or frames [from, from + frames) of a buffer.
struct Segment {
    // Counts the case's feeds from 0 in the order they are appended, so a buffer that is dropped
    // whole still uses up its number.
    int buffer;
    // For silence this merely starts the count, since the expected value is 0 whatever the index.
    qint64 from;
    qint64 frames;
};

// The tolerance is 2,400 frames, 50 ms at 48 kHz, in both directions. Past it the whole offset is
// corrected, not just the excess: 2,401 frames late brings 2,401 frames of silence.
TEST_F(TrackWriterTest, KeepsTheTrackOnTheHostClock)
{
    // An early buffer loses its head: 60 ms is 2,880 frames, which leaves 1,216 of 4,096, while
    // 100 ms is 4,800 frames and uses up all 1,024. In the case of exactly 2,400 frames early, the
    // first buffer ends at frame 4,800 and the second is stamped 0.05 s, frame 2,400.
    const struct {
        const char* name;
        std::vector<Feed> feeds;
        std::vector<Segment> file;
    } cases[] = {
        {"a first buffer a second late gets a second of silence first", {{480, 1.0}}, {{-1, 0, 48000}, {0, 0, 480}}},
        {"40 ms late is written as it comes", {{480, 0.04}}, {{0, 0, 480}}},
        {"exactly 2,400 frames late is left alone", {{480, 0.05}}, {{0, 0, 480}}},
        {"2,401 frames late gets 2,401 frames of silence", {{480, 2401.0 / 48000}}, {{-1, 0, 2401}, {0, 0, 480}}},
        {"100 ms early is dropped whole", {{1024, -0.1}}, {}},
        {"60 ms early loses its first 2,880 frames", {{4096, -0.06}}, {{0, 2880, 1216}}},
        {"exactly 2,400 frames early is left alone", {{4800, 0}, {480, 0.05}}, {{0, 0, 4800}, {1, 0, 480}}},
        {"twelve hours late inserts nothing and is still written", {{480, 12 * 3600.0}}, {{0, 0, 480}}},
        {"no host time is written as it comes", {{480, 1.0}, {480, std::nullopt}}, {{-1, 0, 48000}, {0, 0, 480}, {1, 0, 480}}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The running number gives each case its own file. The pointer from qPrintable is valid
        // until the end of the full expression, which is long enough for path to use it.
        const QString file = path(qPrintable(QStringLiteral("drift-%1.caf").arg(index++)));
        TrackWriter writer(file, 48000, 1, kStart);
        for (size_t b = 0; b < c.feeds.size(); ++b) {
            const std::vector<float> samples = bufferOf(int(b), c.feeds[b].frames);
            const std::optional<quint64> time = c.feeds[b].seconds ? at(*c.feeds[b].seconds) : std::nullopt;
            // Holds for the buffer that is dropped whole too: being too early is settled after
            // append has accepted it.
            ASSERT_TRUE(writer.append({samples.data(), c.feeds[b].frames, 1, 48000}, time));
        }
        const TrackWriter::Summary summary = writer.finish();

        std::vector<float> expected;
        int buffers = 0;
        for (const Segment& segment : c.file) {
            for (qint64 i = segment.from; i < segment.from + segment.frames; ++i)
                expected.push_back(segment.buffer < 0 ? 0 : valueOf(segment.buffer, i));
            // Silence adds frames but no buffer. A trimmed buffer still counts as one, and a
            // buffer dropped whole has no segment here and counts as none.
            buffers += segment.buffer >= 0;
        }
        EXPECT_EQ(summary.frameCount, qint64(expected.size()));
        EXPECT_EQ(summary.bufferCount, buffers);
        const std::vector<float> decoded = AudioFile::open(file).decodeAll();
        // Has to stop the test on a mismatch, because the loop below indexes both vectors by the
        // expected length.
        ASSERT_EQ(decoded.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_NEAR(decoded[i], expected[i], kQuantum) << "frame " << i;
    }
}

// At 48 kHz a level covers 960 frames, so 1,000 frames make one full level and a second one from
// the 40 left over.
TEST_F(TrackWriterTest, MeasuresPeaksAndOneLevelPer20Milliseconds)
{
    TrackWriter writer(path(), 48000, 1, kStart);
    std::vector<float> samples(960, 0.5f);
    samples.insert(samples.end(), 40, -0.25f);
    // The largest magnitude is negative, so a peak taken without the absolute value would come out
    // as 0.5. It replaces one of the 960 samples, hence the 959 below.
    samples[100] = -0.75f;
    ASSERT_TRUE(writer.append({samples.data(), 1000, 1, 48000}, at(0)));
    const TrackWriter::Summary summary = writer.finish();
    EXPECT_EQ(summary.frameCount, 1000);
    EXPECT_EQ(summary.bufferCount, 1);
    EXPECT_FLOAT_EQ(summary.peak, 0.75f);
    ASSERT_EQ(summary.levels.size(), size_t(2));
    // (239.75 + 0.5625) / 960 is about 0.2503, whose root is about 0.5003.
    EXPECT_FLOAT_EQ(summary.levels[0], float(std::sqrt((959 * 0.25 + 0.5625) / 960)));
    // The last, partial frame is divided as if it were whole.
    EXPECT_FLOAT_EQ(summary.levels[1], float(std::sqrt(40 * 0.0625 / 960)));
    EXPECT_DOUBLE_EQ(summary.levelFrame, 0.02);
    // Reading the recent peak resets it, which is why the second call gives 0. The peak in the
    // summary is a separate value for the whole track.
    EXPECT_FLOAT_EQ(writer.takeRecentPeak(), 0.75f);
    EXPECT_FLOAT_EQ(writer.takeRecentPeak(), 0);
}

TEST_F(TrackWriterTest, AWriterThatGotNothingFinishesEmptyAndDropsWhatComesAfter)
{
    TrackWriter writer(path(), 48000, 2, kStart);
    // Apart from the path, the rate and the level length of 0.02 s, an unused writer reports zeros
    // and empty lists.
    const TrackWriter::Summary expected{path(), 0, 48000, 0, 0, {}, 0.02, 0, 0, {}};
    EXPECT_EQ(writer.finish(), expected);
    const std::vector<float> samples(960, 0.5f);
    // 960 interleaved samples are 480 stereo frames, a buffer that would otherwise fit. The
    // refusal comes from finish having run, and the second finish below repeats the first summary
    // unchanged.
    EXPECT_FALSE(writer.append({samples.data(), 480, 2, 48000}, at(0)));
    EXPECT_EQ(writer.finish(), expected);
    EXPECT_EQ(AudioFile::open(path()).frameCount(), 0);
}

// Null samples, zero frames and zero channels are refused by append itself. A rate of 0 is
// accepted and lost afterwards, so it shows only in the summary's zero counts.
TEST_F(TrackWriterTest, DropsBuffersItCantTakeWithoutAWord)
{
    const test::CapturedSystemLog captured;
    TrackWriter writer(path(), 48000, 1, kStart);
    const std::vector<float> samples(480, 0.5f);
    const struct {
        const char* name;
        TrackWriter::Buffer buffer;
        bool queued;
    } cases[] = {
        {"no samples", {nullptr, 480, 1, 48000}, false},
        {"no frames", {samples.data(), 0, 1, 48000}, false},
        {"no channels", {samples.data(), 480, 0, 48000}, false},
        {"a rate no converter takes", {samples.data(), 480, 1, 0}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writer.append(c.buffer, at(0)), c.queued) << c.name;
    const TrackWriter::Summary summary = writer.finish();
    EXPECT_EQ(summary.bufferCount, 0);
    EXPECT_EQ(summary.frameCount, 0);
    // Read after finish, so a message logged while the accepted buffer was being handled would be
    // in the list.
    EXPECT_TRUE(captured.messages().isEmpty());
}

// The constructor reports two kinds of failure: AudioSystemError for a format that can't be made,
// with the channels and the rate to one decimal in its text, and AudioFileError when the file
// can't be created, here because its folder doesn't exist.
TEST_F(TrackWriterTest, RefusesAFormatThatCantBeMade)
{
    const struct {
        double rate;
        quint32 channels;
        const char* operation;
    } cases[] = {
        {48000, 0, "Creating a 0-channel 48000.0 Hz format"},
        {0, 1, "Creating a 1-channel 0.0 Hz format"},
        {44100.5, 2, "Creating a 2-channel 44100.5 Hz format"},
        {-8000, 1, "Creating a 1-channel -8000.0 Hz format"},
    };
    for (const auto& c : cases) {
        try {
            TrackWriter writer(path(), c.rate, c.channels, kStart);
            ADD_FAILURE() << "made " << c.operation;
        } catch (const AudioSystemError& error) {
            EXPECT_EQ(error.status(), AudioSystemError::Status::unsupported);
            EXPECT_EQ(error.operation(), QLatin1String(c.operation));
        }
    }
    EXPECT_THROW(TrackWriter(m_folder.filePath(QStringLiteral("missing/microphone.caf")), 48000, 1, kStart), AudioFileError);
}

// "key=value" lines of the first audio stream.
QHash<QString, QString> probedStream(const QString& path)
{
    QProcess probe;
    // The nw=1 option drops the section wrappers around the output, which leaves bare key=value
    // lines to split.
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                            QStringLiteral("a:0"), QStringLiteral("-show_entries"),
                                            QStringLiteral("stream=codec_name,sample_rate,channels,duration"),
                                            QStringLiteral("-of"), QStringLiteral("default=nw=1"), path});
    // If ffprobe can't start or prints nothing, the hash stays empty, and the caller's comparisons
    // fail on empty strings.
    probe.waitForFinished(30000);
    QHash<QString, QString> values;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    return values;
}

// The loudest frequency, in steps of 20 Hz, over the frames [from, to) at 48 kHz.
double loudestFrequency(const std::vector<float>& samples, qint64 from, qint64 to)
{
    // Starting below zero lets a first reading of 0 win. On a tie the lower frequency is kept.
    double loudest = 0, level = -1;
    // Whole multiples of 20 are exact in a double, so the caller can compare the result with 1000
    // for equality.
    for (double frequency = 200; frequency <= 4000; frequency += 20) {
        const double here = test::toneLevel(samples, 1, 0, 48000, frequency, from, to);
        if (here > level) {
            level = here;
            loudest = frequency;
        }
    }
    return loudest;
}

// The 0.1 s between the first two stretches is 4,800 frames, past the tolerance, so it must turn
// into silence. The two rate changes must leave neither a jump in pitch nor a drift in length.
TEST_F(TrackWriterTest, AToneFromThreeRatesWithAGapStaysOneTrackOnTheClock)
{
    constexpr double kTone = 1000;
    constexpr float kAmplitude = 0.5f;
    const struct {
        int rate;
        double from;
        double to;
    } stretches[] = {{48000, 0, 1}, {24000, 1.1, 2}, {16000, 2, 3}};
    TrackWriter writer(path(), 48000, 1, kStart);
    for (const auto& stretch : stretches) {
        const qint64 frames = stretch.rate / 100;   // 10 ms
        // Adding 0.01 repeatedly gathers rounding error. Without the small margin, a sum just
        // under the end would start one buffer too many.
        for (double start = stretch.from; start < stretch.to - 1e-9; start += 0.01) {
            std::vector<float> samples(static_cast<size_t>(frames));
            for (qint64 i = 0; i < frames; ++i)
                samples[size_t(i)] = kAmplitude * float(std::sin(2 * M_PI * kTone * (start + double(i) / stretch.rate)));
            ASSERT_TRUE(writer.append({samples.data(), frames, 1, stretch.rate}, at(start)));
        }
    }
    const TrackWriter::Summary summary = writer.finish();

    const QHash<QString, QString> stream = probedStream(path());
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")), QStringLiteral("pcm_s16le"));
    EXPECT_EQ(stream.value(QStringLiteral("sample_rate")), QStringLiteral("48000"));
    EXPECT_EQ(stream.value(QStringLiteral("channels")), QStringLiteral("1"));
    EXPECT_NEAR(stream.value(QStringLiteral("duration")).toDouble(), 3.0, 0.05);
    EXPECT_NEAR(double(summary.frameCount) / 48000, 3.0, 0.05);

    // Level i covers [i × 20 ms, (i + 1) × 20 ms).
    const double rms = kAmplitude / std::sqrt(2.0);
    for (size_t i = 0; i < summary.levels.size(); ++i) {
        const double time = double(i) * 0.02;
        // The first 20 to 40 ms and the last 40 ms of each stretch are left out, where a level may
        // mix tone with silence or with the change of rate. Elsewhere the level is near 0.5 / √2,
        // about 0.354.
        const bool inside = (time >= 0.02 && time < 0.96) || (time >= 1.14 && time < 1.96) || (time >= 2.04 && time < 2.96);
        if (inside) {
            EXPECT_NEAR(summary.levels[i], rms, 0.04) << "level at " << time << " s";
        }
    }
    ASSERT_GT(summary.levels.size(), size_t(52));
    EXPECT_LE(summary.levels[52], 0.01);   // 1.04 to 1.06 s

    const std::vector<float> decoded = AudioFile::open(path()).decodeAll();
    // One window of 4,800 frames falls in each stretch. Samples at 24 kHz taken for 48 kHz would
    // sound at 2,000 Hz and fail here.
    for (const double second : {0.2, 1.5, 2.5})
        EXPECT_EQ(loudestFrequency(decoded, qint64(second * 48000), qint64(second * 48000) + 4800), kTone) << "at " << second << " s";
}

// Six seconds of 16-bit mono need 576,000 bytes, far more than the 65,536 allowed, so writing
// fails partway while append goes on accepting buffers.
TEST_F(TrackWriterTest, AFileThatStopsGrowingCountsWhatWasLostAndLogsOnce)
{
    const test::CapturedSystemLog captured;
    constexpr qint64 kFrames = 6 * 48000;
    TrackWriter::Summary summary;
    {
        const test::FileSizeLimit limit(64 * 1024);
        TrackWriter writer(path(), 48000, 1, kStart);
        const std::vector<float> samples(480, 0.25f);
        for (qint64 done = 0; done < kFrames; done += 480)
            ASSERT_TRUE(writer.append({samples.data(), 480, 1, 48000}, at(double(done) / 48000)));
        summary = writer.finish();
    }
    const QList<SystemLog::Message> logged = captured.messages();

    EXPECT_GE(summary.failedBufferCount, 1);
    EXPECT_EQ(summary.lostFrameCount, qint64(summary.failedBufferCount) * 480);
    // Written and lost frames must add up to what was fed, so no buffer may be missing from both
    // counts or appear in both.
    EXPECT_EQ(summary.frameCount + summary.lostFrameCount, kFrames);
    // EFBIG is the POSIX error for a write past the file size limit; its text shows that the first
    // error kept is the system's own.
    EXPECT_TRUE(summary.firstError.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << summary.firstError.toStdString();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].category, QStringLiteral("audio"));
    EXPECT_EQ(logged[0].priority, SystemLog::Priority::error);
    EXPECT_EQ(logged[0].text, QStringLiteral("Writing microphone.caf failed: ") + summary.firstError);
}

// The size field of the CAF file's data chunk, as the file holds it now; absent without one.
std::optional<qint64> dataChunkSize(const QByteArray& bytes)
{
    // A CAF chunk starts with a four-byte type, then a signed 64-bit size, most significant byte
    // first. Twelve bytes must therefore be present from the match on. Eight bytes of 0xFF read as
    // -1, and a final 01 00 after zeros reads as 256.
    const qsizetype data = bytes.indexOf("data");
    if (data < 0 || bytes.size() < data + 12)
        return std::nullopt;
    qint64 size = 0;
    for (int i = 0; i < 8; ++i)
        size = (size << 8) | quint8(bytes[data + 4 + i]);
    return size;
}

TEST_F(TrackWriterTest, WhatWasAppendedIsInTheFileWhileItIsStillBeingWritten)
{
    // Three seconds of each shape a recording has: no more than a fraction of the file's own
    // buffering, so only the writer's cadence puts them on the disk before the end.
    constexpr qint64 kFrames = 3 * 48000;
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const QString file = path(channels == 1 ? "microphone.caf" : "system.caf");
        const QString leftover = file + QStringLiteral(".leftover.caf");
        TrackWriter writer(file, 48000, quint32(channels), kStart);
        const std::vector<float> samples(size_t(480 * channels), 0.25f);
        for (qint64 done = 0; done < kFrames; done += 480)
            ASSERT_TRUE(writer.append({samples.data(), 480, channels, 48000}, at(double(done) / 48000)));

        // What a crash would leave now: the file as it is, read like any other.
        qint64 readBack = 0;
        QByteArray bytes;
        const bool complete = test::spinUntil([&] {
            // QFile::copy doesn't overwrite an existing file, so the copy from the previous try
            // has to go first.
            QFile::remove(leftover);
            if (!QFile::copy(file, leftover))
                return false;
            QFile copy(leftover);
            copy.open(QIODevice::ReadOnly);
            bytes = copy.readAll();
            try {
                // decodeAll returns interleaved samples, so dividing by the channels gives frames.
                // A copy that can't be opened yet counts as 0 frames, and the next try takes a new
                // one.
                readBack = qint64(AudioFile::open(leftover).decodeAll().size()) / channels;
            } catch (const AudioFileError&) {
                readBack = 0;
            }
            return readBack >= kFrames;
        }, 20000);
        EXPECT_TRUE(complete) << "read back " << readBack << " of " << kFrames << " frames";
        EXPECT_EQ(AudioFile::open(leftover).frameCount(), readBack) << "the length a reader is told";
        EXPECT_EQ(dataChunkSize(bytes), -1) << "the data chunk runs to the end of the file";

        const TrackWriter::Summary summary = writer.finish();
        EXPECT_EQ(summary.frameCount, kFrames);
        QFile finished(file);
        finished.open(QIODevice::ReadOnly);
        // 144,000 frames of two bytes make 288,004 in mono and 576,004 in stereo, the last four
        // being the edit count. Finishing thus replaces the -1 seen above with the real size.
        EXPECT_EQ(dataChunkSize(finished.readAll()), kFrames * channels * 2 + 4) << "the size once finished, edit count included";
        EXPECT_EQ(AudioFile::open(file).frameCount(), kFrames);
    }
}

} // namespace
