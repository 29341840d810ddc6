// Files whose audio changes shape partway: two encodings joined without re-encoding, as a
// copied or merged recording may be. The player and the slicer read them whole, in the shape
// the file announced when it was opened.

#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioPlayer/PlayedSound.h"
#include "Transcription/AudioSlicer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace pm;
using pm::test::playedFrom;

namespace {

constexpr double kPartSeconds = 2;  // seconds of each encoding

struct EncodedPart {
    int rate;
    int channels;
    int pitch;
};

bool runFFmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-y"} + arguments);
    const bool done = process.waitForFinished(120000);
    EXPECT_TRUE(done && process.exitCode() == 0) << process.readAllStandardError().constData();
    return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The two parts, each encoded on its own as AAC in the container of `name`'s suffix, joined
// without decoding: .m4a packet for packet by FFmpeg's concat demuxer (the file keeps the first
// part's description), .aac byte for byte (each frame carries its own).
QString joinedEncodings(const QTemporaryDir& dir, const QString& name, const EncodedPart& first, const EncodedPart& second)
{
    const QString suffix = name.section('.', -1);
    QStringList parts;
    for (const EncodedPart& part : {first, second}) {
        const QString path = dir.filePath(QString("part-%1.%2").arg(parts.size()).arg(suffix));
        const QString tone = QString("aevalsrc=0.5*sin(2*PI*%1*t):s=%2:d=%3").arg(part.pitch).arg(part.rate).arg(kPartSeconds);
        if (!runFFmpeg({"-f", "lavfi", "-i", tone, "-ac", QString::number(part.channels), "-c:a", "aac", path}))
            return {};
        parts.append(path);
    }
    const QString path = dir.filePath(name);
    if (suffix == "aac") {
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        for (const QString& part : parts) {
            QFile in(part);
            EXPECT_TRUE(in.open(QIODevice::ReadOnly));
            out.write(in.readAll());
        }
        return path;
    }
    const QString list = dir.filePath("parts.txt");
    QFile file(list);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (const QString& part : parts)
        file.write(("file '" + part + "'\n").toUtf8());
    file.close();
    return runFFmpeg({"-f", "concat", "-safe", "0", "-i", list, "-c", "copy", path}) ? path : QString();
}

// The loudness of [from, to) seconds of interleaved samples.
double loudness(const std::vector<float>& samples, int rate, int channels, double from, double to)
{
    const auto first = size_t(from * rate) * size_t(channels);
    const auto end = std::min(samples.size(), size_t(to * rate) * size_t(channels));
    double sum = 0;
    for (size_t i = first; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    return end > first ? std::sqrt(sum / double(end - first)) : 0;
}

} // namespace

TEST(ChangingStream, ThePlayerAndTheSlicerReadAJoinedFileWholeInItsFirstShape)
{
    struct Case {
        QString name;
        EncodedPart first;
        EncodedPart second;
    };
    const QList<Case> cases{
        {"mono-then-stereo.m4a", {44100, 1, 440}, {48000, 2, 660}},
        {"stereo-then-mono.m4a", {48000, 2, 660}, {44100, 1, 440}},
        // ADTS frames each carry their rate and channels: here the rate changes too.
        {"mono-then-stereo.aac", {44100, 1, 440}, {48000, 2, 660}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QTemporaryDir dir;
        const QString path = joinedEncodings(dir, c.name, c.first, c.second);
        ASSERT_FALSE(path.isEmpty());
        const AudioFile opened = AudioFile::open(path);
        const int rate = opened.sampleRate();
        EXPECT_EQ(rate, c.first.rate);
        EXPECT_EQ(opened.channels(), c.first.channels);

        // The player, from the start and from within the second part.
        const std::vector<float> whole = playedFrom(path, 0);
        const double seconds = double(whole.size()) / 2 / 48000;
        EXPECT_GT(seconds, 2 * kPartSeconds * 0.9);
        EXPECT_LT(seconds, 2 * kPartSeconds * 1.2);
        EXPECT_GT(loudness(whole, 48000, 2, 0.5, 1.5), 0.1);
        EXPECT_GT(loudness(whole, 48000, 2, seconds - 1.5, seconds - 0.5), 0.1);
        const qint64 from = qint64(seconds * 0.75 * rate);
        const std::vector<float> rest = playedFrom(path, from);
        // The joined part's timestamps count its own rate's frames, its decoded frames the file's
        // rate: a seek by time lands up to a tenth away from where counting frames would.
        EXPECT_NEAR(double(rest.size()) / 2 / 48000, seconds * 0.25, seconds * 0.25 * 0.2);
        EXPECT_GT(loudness(rest, 48000, 2, 0.1, seconds * 0.25 - 0.2), 0.1);

        // The slicer, the whole file as one 16 kHz slice.
        AudioFile file = AudioSlicer::openForReading(path);
        const QString slice = dir.filePath("slice.wav");
        AudioSlicer::encode(file, 0, seconds, AudioSlicer::settings(SliceFormat::wavMono16k), slice);
        const std::vector<float> mono = AudioFile::open(slice).decodeAll();
        EXPECT_NEAR(double(mono.size()) / 16000, seconds, 0.1);
        EXPECT_GT(loudness(mono, 16000, 1, 0.5, 1.5), 0.1);
        EXPECT_GT(loudness(mono, 16000, 1, seconds - 1.5, seconds - 0.5), 0.1);
    }
}
