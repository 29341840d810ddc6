#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileWriter.h"

#include <QDir>
#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// A rising tone on each channel, so that audio read from the wrong place can't pass for the
// right: a frame early or late leaves an error of more than 1% of its energy.
const QString kSweep = QStringLiteral("aevalsrc=0.5*sin(2*PI*(1000+300*t)*t)|0.4*sin(2*PI*(1500+100*t)*t):s=%1:d=%2");

QString sweepWithFFmpeg(const QString& name, const QString& codec, int rate, double seconds)
{
    const QString path = QDir::tempPath() + QLatin1Char('/') + name;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", kSweep.arg(rate).arg(seconds),
                                            "-c:a", codec, path});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().constData();
    return path;
}

QString sweepWithOwnWriter(const QString& name, int rate, qint64 frames)
{
    const QString path = QDir::tempPath() + QLatin1Char('/') + name;
    AudioFileWriter writer = AudioFileWriter::create(path, {AudioEncoding::Container::m4a, rate, 2, 128000, 16});
    std::vector<float> samples(size_t(frames) * 2);
    for (qint64 i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        samples[size_t(2 * i)] = float(0.5 * std::sin(2 * M_PI * (1000 + 300 * t) * t));
        samples[size_t(2 * i + 1)] = float(0.4 * std::sin(2 * M_PI * (1500 + 100 * t) * t));
    }
    writer.append(samples.data(), frames);
    writer.finish();
    return path;
}

// Reads `frames` frames in uneven pieces, as a caller with its own block size would.
std::vector<float> readInPieces(AudioFile& file, qint64 frames)
{
    std::vector<float> samples(size_t(frames) * size_t(file.channels()));
    qint64 got = 0;
    for (qint64 piece = 1000; got < frames; piece = piece * 7 % 3001 + 1) {
        const qint64 read = file.read(samples.data() + got * file.channels(), std::min(piece, frames - got));
        if (read == 0)
            break;
        got += read;
    }
    samples.resize(size_t(got) * size_t(file.channels()));
    return samples;
}

// The energy of the difference from the whole decode at `from`, relative to the whole's.
double relativeError(const std::vector<float>& read, const std::vector<float>& whole, qint64 from)
{
    double error = 0, energy = 0;
    for (size_t i = 0; i < read.size(); ++i) {
        const double expected = whole[size_t(from) * 2 + i];
        error += std::pow(read[i] - expected, 2);
        energy += expected * expected;
    }
    return energy > 0 ? error / energy : error;
}

struct File {
    QString path;
    // Lossy decoders primed anew differ a little: AAC's noise substitution, for one, draws
    // from a generator that a flush doesn't reset.
    double tolerance;
};

} // namespace

TEST(AudioFileSeek, ReadsFromAnyFrameWhatADecodeFromTheStartGivesThere)
{
    const File files[] = {
        {sweepWithFFmpeg("seek.flac", "flac", 44100, 3), 0},
        {sweepWithFFmpeg("seek.wav", "pcm_s16le", 48000, 3), 0},
        {sweepWithFFmpeg("seek-ffmpeg.m4a", "aac", 48000, 3), 1e-3},
        {sweepWithOwnWriter("seek-own.m4a", 48000, 3 * 48000 + 777), 1e-3},
        {sweepWithFFmpeg("seek.mp3", "libmp3lame", 44100, 3), 1e-3},
        {sweepWithFFmpeg("seek.ogg", "libvorbis", 48000, 3), 1e-3},
        {sweepWithFFmpeg("seek.opus", "libopus", 48000, 3), 1e-3},
    };
    for (const File& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        const std::vector<float> whole = AudioFile::open(file.path).decodeAll();
        AudioFile used = AudioFile::open(file.path);
        const qint64 length = qint64(whole.size()) / 2;
        // Each near the start, around the decoder's preroll, inside and at the end of blocks;
        // on a file read before (backwards after later reads) and on a fresh one; each after a
        // seek elsewhere that read nothing.
        const qint64 frames[] = {length / 2, 0, 1, 1023, 1024, 8191, 8192, 8193, 20000, length - 4000, 5, length - 1};
        for (const qint64 frame : frames) {
            SCOPED_TRACE(frame);
            AudioFile fresh = AudioFile::open(file.path);
            for (AudioFile* opened : {&used, &fresh}) {
                opened->seek(length / 3);
                opened->seek(frame);
                const qint64 wanted = std::min<qint64>(4000, length - frame);
                const std::vector<float> read = readInPieces(*opened, wanted);
                ASSERT_EQ(qint64(read.size()), wanted * 2);
                EXPECT_LE(relativeError(read, whole, frame), file.tolerance);
            }
        }
    }
}

TEST(AudioFileSeek, ReadsEndAtTheLengthAndNothingLiesPastIt)
{
    const QString path = sweepWithOwnWriter("ends.m4a", 16000, 16000 + 123);
    AudioFile file = AudioFile::open(path);
    const qint64 length = file.frameCount();
    ASSERT_EQ(length, 16000 + 123);
    std::vector<float> samples(size_t(4096) * 2);
    const struct {
        qint64 seek;
        qint64 readable;
    } cases[] = {{length - 100, 100}, {length, 0}, {length + 5000, 0}, {-20, length}, {0, length}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seek);
        file.seek(c.seek);
        qint64 total = 0;
        while (const qint64 read = file.read(samples.data(), 4096))
            total += read;
        EXPECT_EQ(total, c.readable);
        EXPECT_EQ(file.read(samples.data(), 4096), 0);
    }
}
