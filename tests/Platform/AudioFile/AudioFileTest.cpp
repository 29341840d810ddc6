/*
 * Tones made in memory go through AudioFileWriter to files in the temporary folder and come back
 * through AudioFile, so that lengths, formats and samples can be held against what went in. The
 * two writing helpers call finish() before they hand back the path, so a file is complete when a
 * test opens it or compares its bytes. File names are fixed, so two tests that could run at once
 * must not share one. The remaining tests provoke AudioFileError: by a write that hits a size
 * limit, by inputs that aren't audio or aren't regular files, and by settings that are refused.
 */
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioFileMix.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Support/FileSizeLimit.h"
#include "Support/HangGuard.h"
#include "Support/NonFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace pm;

namespace {

// Interleaved, at half of full scale, with channel c at 440 + 110 * c Hz: 440 Hz left and 550 Hz
// right in stereo. As each channel has its own tone, swapped or merged channels show up when
// samples are compared.
std::vector<float> tone(qint64 frames, int channels, int rate)
{
    std::vector<float> samples(size_t(frames * channels));
    for (qint64 i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i * channels + c)] = 0.5f * float(std::sin(2 * M_PI * (440.0 + 110 * c) * double(i) / rate));
    return samples;
}

QString writeFile(const QString& name, const AudioEncoding& encoding, const std::vector<float>& samples)
{
    const QString path = QDir::tempPath() + QLatin1Char('/') + name;
    AudioFileWriter writer = AudioFileWriter::create(path, encoding);
    // Uneven pieces, so the encoder's frame buffering is exercised.
    const qint64 frames = qint64(samples.size()) / encoding.channels;
    qint64 done = 0;
    // The sizes run 777, 2431, 2393, 2279 and so on. The added 100 keeps a piece from ever being
    // empty, so the loop always moves on, and the last piece is cut to the frames left.
    for (qint64 piece = 777; done < frames; piece = piece * 3 % 5000 + 100) {
        const qint64 count = std::min(piece, frames - done);
        writer.append(samples.data() + done * encoding.channels, count);
        done += count;
    }
    writer.finish();
    return path;
}

// The samples in pieces whose sizes cycle through `pieces` (all at once when it is empty),
// with a flush after each piece when `flushing`.
QString writeInPieces(const QString& name, const AudioEncoding& encoding, const std::vector<float>& samples,
                      const std::vector<qint64>& pieces, bool flushing)
{
    const QString path = QDir::tempPath() + QLatin1Char('/') + name;
    AudioFileWriter writer = AudioFileWriter::create(path, encoding);
    const qint64 frames = qint64(samples.size()) / encoding.channels;
    for (qint64 done = 0, piece = 0; done < frames; ++piece) {
        // The empty list has to be ruled out first, as a remainder by zero is undefined. With
        // {1024, 4096} and 52,920 frames, ten rounds take 51,200, then come 1,024 and a last piece
        // cut from 4,096 to 696.
        const qint64 count = pieces.empty() ? frames : std::min(pieces[size_t(piece) % pieces.size()], frames - done);
        writer.append(samples.data() + done * encoding.channels, count);
        if (flushing)
            writer.flush();
        done += count;
    }
    writer.finish();
    return path;
}

// A file that can't be opened gives an empty array, just as an empty file does. Two failures would
// compare equal, so check the size of one result before comparing.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Case {
    const char* name;
    AudioEncoding encoding;
    AudioFile::Format format;
    float tolerance;   // largest difference per sample after decoding; negative: not compared
};

} // namespace

TEST(AudioFile, WritesEachContainerAndReadsBackItsExactLengthAndAudio)
{
    using C = AudioEncoding::Container;
    // The tolerances lie just above one step of the sample format: 1/32000 over 1/32768 for 16
    // bits, 1/8000000 over 1/8388608 for 24. The 32-bit WAV has to come back exactly.
    const Case cases[] = {
        {"aac.m4a", {C::m4a, 48000, 1, 128000, 16}, AudioFile::Format::aac, -1},
        {"aac-stereo.m4a", {C::m4a, 44100, 2, 128000, 16}, AudioFile::Format::aac, -1},
        {"audio.flac", {C::flac, 48000, 2, 0, 16}, AudioFile::Format::flac, 1.0f / 32000},
        {"audio24.flac", {C::flac, 48000, 1, 0, 24}, AudioFile::Format::flac, 1.0f / 8000000},
        {"audio.wav", {C::wav, 16000, 1, 0, 16}, AudioFile::Format::linearPCM, 1.0f / 32000},
        {"float.wav", {C::wav, 48000, 2, 0, 32}, AudioFile::Format::linearPCM, 0},
        {"audio.aiff", {C::aiff, 48000, 2, 0, 16}, AudioFile::Format::linearPCM, 1.0f / 32000},
        {"audio.caf", {C::caf, 48000, 1, 0, 16}, AudioFile::Format::linearPCM, 1.0f / 32000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 frames = qint64(c.encoding.sampleRate) * 3;
        const std::vector<float> samples = tone(frames, c.encoding.channels, c.encoding.sampleRate);
        AudioFile file = AudioFile::open(writeFile(QString::fromLatin1(c.name), c.encoding, samples));
        EXPECT_EQ(file.frameCount(), frames);
        EXPECT_EQ(file.sampleRate(), c.encoding.sampleRate);
        EXPECT_EQ(file.channels(), c.encoding.channels);
        EXPECT_EQ(file.format(), c.format);
        const std::vector<float> decoded = file.decodeAll();
        ASSERT_EQ(decoded.size(), samples.size());
        // AAC is lossy, so its samples have no useful bound one by one; length, rate, channels and
        // format are still checked above. The AAC tone itself is compared by energy in a later
        // test.
        if (c.tolerance < 0)
            continue;
        float worst = 0;
        for (size_t i = 0; i < samples.size(); ++i)
            worst = std::max(worst, std::abs(decoded[i] - samples[i]));
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST(AudioFile, PiecesOfAnySizeAndFlushesBetweenMakeTheSameFile)
{
    // The writer fills the encoder's blocks from whatever pieces it is given; a flush hands a
    // block on early only where the codec takes blocks of any size. Neither changes a byte.
    using C = AudioEncoding::Container;
    const struct {
        const char* name;
        AudioEncoding encoding;
    } cases[] = {
        {"pieces.m4a", {C::m4a, 44100, 2, 128000, 16}},
        {"pieces.flac", {C::flac, 48000, 1, 0, 24}},
        {"pieces.wav", {C::wav, 16000, 2, 0, 32}},
        {"pieces.aiff", {C::aiff, 22050, 2, 0, 24}},
        {"pieces.caf", {C::caf, 48000, 1, 0, 16}},
    };
    const struct {
        const char* name;
        std::vector<qint64> pieces;
        bool flushing;
    } ways[] = {
        {"single frames", {1}, false},
        {"whole blocks of AAC and of PCM", {1024, 4096}, false},
        {"uneven pieces, each flushed", {333, 5000, 1023, 1, 4097}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 1.2 s of sound, which doesn't fill the last AAC block: at 44,100 Hz it is 52,920 frames,
        // or 51 blocks of 1,024 and 696 frames over.
        const std::vector<float> samples = tone(c.encoding.sampleRate * 6 / 5, c.encoding.channels, c.encoding.sampleRate);
        const QString name = QString::fromLatin1(c.name);
        const QByteArray whole = bytesOf(writeInPieces(QStringLiteral("whole-") + name, c.encoding, samples, {}, false));
        // Without this, files that couldn't be read would give empty arrays, and every comparison
        // below would pass.
        ASSERT_GT(whole.size(), 1000);
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            EXPECT_TRUE(bytesOf(writeInPieces(name, c.encoding, samples, way.pieces, way.flushing)) == whole);
        }
    }
}

// For example, a clock of 1,000 ticks a second would round 12,345 frames at 44,100 Hz, 279.93 ms,
// to 280 ms, which is 12,348 frames. The lengths of 300 don't even fill one block of 1,024.
TEST(AudioFile, AACReadsBackEveryOddLengthToTheFrame)
{
    // A movie clock coarser than the sample rate rounds the edit list: lengths would come
    // back a few frames long or short.
    const struct {
        int rate;
        qint64 frames;
    } cases[] = {
        {16000, 300}, {16000, 12345}, {16000, 16001},
        {44100, 300}, {44100, 12345}, {44100, 96001},
        {48000, 300}, {48000, 12345}, {48000, 96001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 frames at %2 Hz").arg(c.frames).arg(c.rate).toStdString());
        const AudioEncoding encoding{AudioEncoding::Container::m4a, c.rate, 2, 128000, 16};
        const QString name = QStringLiteral("odd-%1-%2.m4a").arg(c.rate).arg(c.frames);
        AudioFile file = AudioFile::open(writeFile(name, encoding, tone(c.frames, 2, c.rate)));
        // The length the file states and the length that really decodes are checked apart, since
        // either could be wrong alone.
        EXPECT_EQ(file.frameCount(), c.frames);
        EXPECT_EQ(qint64(file.decodeAll().size()), c.frames * 2);
    }
}

TEST(AudioFile, AACKeepsTheToneInPlaceAfterThePrimingIsTakenOff)
{
    // A priming not taken off would shift the tone by 1,024 frames: the samples would not match.
    // The quick coder makes another stream of the same tone.
    const int rate = 48000;
    const std::vector<float> samples = tone(rate, 1, rate);
    QList<QByteArray> streams;
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "quick coder" : "standard coder");
        AudioEncoding encoding{AudioEncoding::Container::m4a, rate, 1, 192000, 16};
        encoding.quickCoder = quick;
        const QString path = writeFile(QStringLiteral("shift-%1.m4a").arg(int(quick)), encoding, samples);
        streams.append(bytesOf(path));
        AudioFile file = AudioFile::open(path);
        const std::vector<float> decoded = file.decodeAll();
        ASSERT_EQ(decoded.size(), samples.size());
        double error = 0, energy = 0;
        // The margins leave out the codec's start and end, where there is no full signal on both
        // sides. The upper bound is unsigned: with fewer than 2,048 samples it would wrap round to
        // a huge number.
        for (size_t i = 2048; i < samples.size() - 2048; ++i) {
            error += std::pow(decoded[i] - samples[i], 2);
            energy += std::pow(samples[i], 2);
        }
        // At 440 Hz, a shift of 1,024 frames is 9.39 periods, so the tones would be 139 degrees
        // out of phase and the ratio about 3.5, far above 0.01.
        EXPECT_LT(error / energy, 0.01);
    }
    // Equal bytes would mean that the setting had no effect and the loop had tested one coder
    // twice.
    EXPECT_NE(streams[0], streams[1]);
}

TEST(AudioFile, DecodesStepByStepToTheSameSoundAndThenStaysAtTheEnd)
{
    const Case cases[] = {
        {"steps.caf", {AudioEncoding::Container::caf, 48000, 2, 0, 16}, AudioFile::Format::linearPCM, 0},
        {"steps.m4a", {AudioEncoding::Container::m4a, 44100, 1, 128000, 16}, AudioFile::Format::aac, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QString::fromLatin1(c.name), c.encoding,
                                       tone(c.encoding.sampleRate, c.encoding.channels, c.encoding.sampleRate));
        const std::vector<float> whole = AudioFile::open(path).decodeAll();
        AudioFile file = AudioFile::open(path);
        std::vector<float> stepped;
        int steps = 0;
        // The callback counts in frames, so the end of the interleaved samples is frames *
        // channels further on. A false result ends the loop without being counted as a step.
        while (file.decodeNext([&](const float* samples, qint64 frames) {
            stepped.insert(stepped.end(), samples, samples + frames * c.encoding.channels);
        }))
            ++steps;
        EXPECT_GT(steps, 1);
        // Exact even for AAC: both passes decode the same file from its start, each with an
        // AudioFile of its own.
        EXPECT_EQ(stepped, whole);
        EXPECT_FALSE(file.decodeNext([&](const float*, qint64) { ADD_FAILURE() << "sound after the end"; }));
    }
}

TEST(AudioFile, OnceAWriteFailedEveryAppendFails)
{
    const QString path = QDir::tempPath() + QStringLiteral("/limited.caf");
    AudioFileWriter writer = AudioFileWriter::create(path, {AudioEncoding::Container::caf, 48000, 1, 0, 16});
    const std::vector<float> piece = tone(480, 1, 48000);
    std::vector<bool> failed;
    {
        // The limit lasts only to the end of this block, so the checks below run without it. The
        // 600 appends come to 576,000 bytes, well past the first 256 KiB, which are full after
        // about 273 appends.
        const test::FileSizeLimit limit(64 * 1024);
        // FFmpeg writes files in pieces of 256 KiB: the first piece fails, after about 2.7 s
        // of 16-bit mono.
        for (int i = 0; i < 600; ++i) {
            try {
                writer.append(piece.data(), 480);
                failed.push_back(false);
            } catch (const AudioFileError&) {
                failed.push_back(true);
            }
        }
    }
    const auto first = std::find(failed.begin(), failed.end(), true);
    ASSERT_NE(first, failed.end());
    // A failure in the first appends would mean that something other than the limit had stopped
    // the writer.
    EXPECT_GT(first - failed.begin(), 40);
    // From the first failure on, no append may succeed: a later success would leave a gap in the
    // sound that the caller never hears of.
    EXPECT_TRUE(std::all_of(first, failed.end(), [](bool each) { return each; }));
}

TEST(AudioFile, RefusesWhatIsNoAudio)
{
    const QString path = QDir::tempPath() + QStringLiteral("/text.m4a");
    QFile text(path);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is no audio file\n");
    // Closing writes out the buffered text, so the refusal below is for the content and not for an
    // empty file.
    text.close();
    EXPECT_THROW(AudioFile::open(path), AudioFileError);
    EXPECT_THROW(AudioFile::open(QDir::tempPath() + QStringLiteral("/missing.m4a")), AudioFileError);
}

TEST(AudioFile, RefusesWhatIsntARegularFileWithoutWaitingOnIt)
{
    const QTemporaryDir folder;
    const QStringList others = test::makeNonFiles(folder.path());
    ASSERT_EQ(others.size(), 3);
    for (const QString& path : others) {
        // Opening a named pipe, for one, can block until another process opens its other end. The
        // guard lives to the end of the round, so it covers both the AudioFile and the
        // AudioFileMix.
        const test::HangGuard guard("opening " + path.toStdString());
        const QString sentence = QStringLiteral("“%1” isn't a regular file.").arg(QFileInfo(path).fileName());
        try {
            AudioFile::open(path);
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const AudioFileError& error) {
            EXPECT_TRUE(error.localizedDescription().endsWith(sentence)) << error.localizedDescription().toStdString();
        }
        EXPECT_THROW(AudioFileMix::open(path), AudioFileError);
    }
}

// Each encoding differs in one value from one that an earlier test writes successfully: 24 bits
// instead of 16 for the CAF, a rate of 0 instead of 16,000 for the WAV. The refusal can so be put
// down to that value.
TEST(AudioFile, RefusesSettingsTheFormatCantHold)
{
    const QString path = QDir::tempPath() + QStringLiteral("/refused.caf");
    EXPECT_THROW(AudioFileWriter::create(path, {AudioEncoding::Container::caf, 48000, 1, 0, 24}), AudioFileError);
    EXPECT_THROW(AudioFileWriter::create(path, {AudioEncoding::Container::wav, 0, 1, 0, 16}), AudioFileError);
}
