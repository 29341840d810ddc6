// Files as other programs make them, whose headers misstate how long they are or give no
// length at all: a Xing or VBRI count, FLAC's total, ADTS streams of other rates and channels
// joined with cat, a WAV data size a recorder that died left, FFmpeg's estimate from the bit
// rate. Every reader takes what the stream decodes to, as long as ffmpeg's own decode of the
// same samples, and a read from the middle ends where a read from the start does.

#include "Foundation/AppError.h"
#include "Platform/AudioFile/AudioDuration.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileMix.h"
#include "Platform/AudioPlayer/PlayedSound.h"
#include "Platform/FileFixtures.h"
#include "Recording/AudioFixtures.h"
#include "Support/QtPrinters.h"
#include "Transcription/AudioSlicer.h"
#include "Transcription/WholeFileReads.h"

#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace pm;

namespace {

constexpr int kRate = 48000;

// Loud for a moment, then silent (exactly 0) to the end: FFmpeg estimates the length of a file
// without one from the bit rate of its first packets, which a silent end doesn't keep up.
const QString kFadingSound = QStringLiteral("aevalsrc=if(lt(t\\,1.5)\\,0.4*sin(2*PI*440*t)+0.3*(2*random(0)-1)\\,0):s=%1:d=6")
                                 .arg(kRate);

// ffmpeg's output written to a pipe, so that it can't go back and fill in its header.
bool ffmpegThroughAPipe(const QStringList& arguments, const QString& path)
{
    QProcess process;
    process.setStandardOutputFile(path);
    process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + arguments + QStringList{"-"});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Seconds of ffmpeg's own decode of the file: it follows each joined part's rate.
double ffmpegSeconds(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), {"-v", "error", "-nostdin", "-i", path, "-ac", "1", "-ar",
                                             QString::number(kRate), "-f", "f32le", "-"});
    process.closeWriteChannel();
    QByteArray samples;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        process.waitForReadyRead(1000);
        samples += process.readAllStandardOutput();
    }
    EXPECT_EQ(process.exitCode(), 0) << path.toStdString();
    return double(samples.size()) / sizeof(float) / kRate;
}

using Patch = std::function<bool(QByteArray&)>;

// The size of the samples' part of a WAV file.
Patch samplesClaim(std::function<quint32(quint32 size)> claim)
{
    return [claim](QByteArray& bytes) {
        const qsizetype data = bytes.indexOf("data", 12);
        if (data < 0)
            return false;
        qToLittleEndian<quint32>(claim(qFromLittleEndian<quint32>(bytes.constData() + data + 4)), bytes.data() + data + 4);
        return true;
    };
}

// One frame of the silent part damaged in a way the decoder refuses with a bare -1.
bool damageAQuietFrame(QByteArray& bytes)
{
    const std::vector<test::ADTSPayload> payloads = test::adtsPayloads(bytes);
    if (payloads.size() < 100)
        return false;
    const test::ADTSPayload quiet = payloads[payloads.size() * 3 / 4];
    return test::damageAACFrame(bytes, quiet.at, quiet.length);
}

// The frame count of the Xing header of an MP3 made by LAME, which ffmpeg writes mono.
Patch xingFrames(double factor)
{
    return [factor](QByteArray& bytes) {
        const qsizetype xing = bytes.indexOf("Xing");
        if (xing < 0)
            return false;
        const quint32 frames = qFromBigEndian<quint32>(bytes.constData() + xing + 8);
        qToBigEndian<quint32>(quint32(frames * factor), bytes.data() + xing + 8);
        return true;
    };
}

// The Xing frame made a Fraunhofer VBRI frame that counts half the frames (VBRI lies 36 bytes
// into its frame; a mono MPEG-1 Xing header 21).
bool vbriCountingHalf(QByteArray& bytes)
{
    const qsizetype xing = bytes.indexOf("Xing");
    const qsizetype frame = xing - 21;
    const qsizetype next = bytes.indexOf("\xff\xfb", frame + 4);
    if (xing < 0 || next < frame + 64)
        return false;
    const quint32 frames = qFromBigEndian<quint32>(bytes.constData() + xing + 8);
    QByteArray header("VBRI");
    const auto append = [&](auto value) {
        char raw[sizeof value];
        qToBigEndian(value, raw);
        header.append(raw, sizeof value);
    };
    append(quint16(1));                          // version
    append(quint16(0));                          // delay
    append(quint16(75));                         // quality
    append(quint32(bytes.size() - frame));       // bytes
    append(quint32(frames / 2));                 // frames
    for (const quint16 value : {0, 1, 2, 1})     // table entries, scale, entry size, frames per entry
        append(quint16(value));
    std::fill(bytes.begin() + frame + 4, bytes.begin() + next, '\0');
    std::copy(header.begin(), header.end(), bytes.begin() + frame + 36);
    return true;
}

// FLAC's total of samples in its stream information: 36 bits, 13 bytes into the block.
Patch flacTotal(double factor)
{
    return [factor](QByteArray& bytes) {
        constexpr qsizetype kAt = 8 + 13;
        if (!bytes.startsWith("fLaC") || bytes.size() < kAt + 5)
            return false;
        const auto byte = [&](qsizetype at) { return quint64(quint8(bytes[at])); };
        const quint64 total = ((byte(kAt) & 0x0f) << 32) | qFromBigEndian<quint32>(bytes.constData() + kAt + 1);
        const quint64 stated = quint64(double(total) * factor);
        bytes[kAt] = char((byte(kAt) & 0xf0) | ((stated >> 32) & 0x0f));
        qToBigEndian<quint32>(quint32(stated), bytes.data() + kAt + 1);
        return true;
    };
}

// The sizes a recorder that died left: of the samples (from their size as written), and of the
// whole form, right (what the file holds) or as written with the samples' size.
Patch wavSizes(std::function<quint32(quint32)> samples, bool rightForm)
{
    return [samples, rightForm](QByteArray& bytes) {
        const qsizetype data = bytes.indexOf("data", 12);
        if (data < 0)
            return false;
        const quint32 claimed = samples(qFromLittleEndian<quint32>(bytes.constData() + data + 4));
        qToLittleEndian<quint32>(claimed, bytes.data() + data + 4);
        qToLittleEndian<quint32>(rightForm ? quint32(bytes.size() - 8) : quint32(data + claimed), bytes.data() + 4);
        return true;
    };
}

// A 32-bit field `offset` bytes after the name of the first box `box` of an MP4 file, scaled.
bool scaleBoxField(QByteArray& bytes, const char* box, qsizetype offset, double factor)
{
    const qsizetype at = bytes.indexOf(box);
    if (at < 0 || bytes[at + 4] != 0)   // version 0: 32-bit times
        return false;
    const quint32 value = qFromBigEndian<quint32>(bytes.constData() + at + offset);
    qToBigEndian<quint32>(quint32(value * factor), bytes.data() + at + offset);
    return true;
}

// The movie's, the track's and the media's durations halved; the packets and the edit list kept.
bool durationBoxesHalved(QByteArray& bytes)
{
    return scaleBoxField(bytes, "mvhd", 20, 0.5) && scaleBoxField(bytes, "tkhd", 24, 0.5)
        && scaleBoxField(bytes, "mdhd", 20, 0.5);
}

// The edit list's one segment ends halfway: a trim the file asks for.
bool editListHalved(QByteArray& bytes)
{
    return scaleBoxField(bytes, "elst", 12, 0.5);
}

// One encoding of a sound: an ffmpeg source and the channel layout it is encoded in.
struct Part {
    QString source;
    QString layout;
};

QString tone(int pitch, int rate, double seconds)
{
    return QStringLiteral("sine=f=%1:r=%2:d=%3").arg(pitch).arg(rate).arg(seconds);
}

struct Kind {
    const char* name;
    const char* file;
    QStringList encoder;   // ffmpeg's output options
    QList<Part> parts;     // each encoded alone, then joined as bytes
    bool piped;            // written to a pipe
    Patch patch;           // bytes changed after
    bool asked = false;    // the change is what the file asks for: ffmpeg's decode of it is the length
};

const QList<Part> kFading{{kFadingSound, "mono"}};
const QList<Part> kTone{{tone(440, 44100, 6), "mono"}};
const QList<Part> kTwoShapes{{tone(300, 44100, 2), "mono"}, {tone(400, 48000, 2), "5.1"}};
const QList<Part> kFourShapes{
    {tone(300, 44100, 2), "mono"}, {tone(400, 48000, 2), "5.1"}, {tone(500, 22050, 1), "stereo"}, {tone(600, 16000, 1), "mono"}};
const QList<Part> kRecorded{{tone(440, 16000, 6), "mono"}};
const QStringList kMP3{"-c:a", "libmp3lame", "-q:a", "4"};
const QStringList kWAV{"-c:a", "pcm_s16le"};
const auto kNone = [](quint32) { return 0u; };
const auto kThousand = [](quint32) { return 1000u; };
const auto kByteShort = [](quint32 size) { return size - 1; };

const QList<Kind> kKinds{
    {"ADTS", "sound.aac", {"-c:a", "aac"}, kFading, false, {}},
    {"ADTS with a frame the decoder refuses", "damaged.aac", {"-c:a", "aac"}, kFading, false, damageAQuietFrame},
    {"MP3 at a variable bit rate without a Xing header", "sound.mp3", {"-c:a", "libmp3lame", "-q:a", "2", "-write_xing", "0"},
     kFading, false, {}},
    {"Ogg Opus", "sound.opus", {"-c:a", "libopus"}, kFading, false, {}},
    {"Ogg Vorbis", "sound.ogg", {"-c:a", "libvorbis"}, kFading, false, {}},
    {"FLAC without its total of samples", "sound.flac", {"-c:a", "flac", "-f", "flac"}, kFading, true, {}},
    {"WAV whose samples claim half their size", "short.wav", kWAV, kFading, false,
     samplesClaim([](quint32 size) { return size / 2; })},
    {"WAV whose samples claim 0xFFFFFFFF bytes", "endless.wav", kWAV, kFading, false,
     samplesClaim([](quint32) { return 0xFFFFFFFFu; })},
    {"VBR MP3, its Xing count halved", "xing-half.mp3", kMP3, kTone, false, xingFrames(0.5)},
    {"VBR MP3, its Xing count doubled", "xing-double.mp3", kMP3, kTone, false, xingFrames(2)},
    {"VBR MP3 whose VBRI header counts half its frames", "vbri.mp3", kMP3, kTone, false, vbriCountingHalf},
    {"FLAC whose total counts half its samples", "half.flac", {"-c:a", "flac"}, kTone, false, flacTotal(0.5)},
    {"FLAC whose total counts twice its samples", "double.flac", {"-c:a", "flac"}, kTone, false, flacTotal(2)},
    {"AAC in MP4 whose duration boxes say half", "boxes.m4a", {"-c:a", "aac"}, kTone, false, durationBoxesHalved},
    {"AAC in MP4 whose edit list ends halfway", "trimmed.m4a", {"-c:a", "aac"}, kTone, false, editListHalved, true},
    {"ADTS joined at two rates and channel counts", "two.aac", {"-c:a", "aac"}, kTwoShapes, false, {}},
    {"ADTS joined at four rates and channel counts", "four.aac", {"-c:a", "aac"}, kFourShapes, false, {}},
    {"WAV whose samples claim none, the form's size right", "none-right.wav", kWAV, kRecorded, false, wavSizes(kNone, true)},
    {"WAV whose samples claim none, the form's size wrong", "none-wrong.wav", kWAV, kRecorded, false, wavSizes(kNone, false)},
    {"WAV whose samples claim 1,000 bytes, the form's size right", "1000-right.wav", kWAV, kRecorded, false,
     wavSizes(kThousand, true)},
    {"WAV whose samples claim 1,000 bytes, the form's size wrong", "1000-wrong.wav", kWAV, kRecorded, false,
     wavSizes(kThousand, false)},
    {"WAV whose samples claim a byte less, the form's size right", "short-right.wav", kWAV, kRecorded, false,
     wavSizes(kByteShort, true)},
    {"WAV whose samples claim a byte less, the form's size wrong", "short-wrong.wav", kWAV, kRecorded, false,
     wavSizes(kByteShort, false)},
};

// The files, made once for the program, and ffmpeg's decode of each before its header lied
// (after, for a change the file asks for).
class Files {
public:
    static const Files& shared()
    {
        static const Files files;
        return files;
    }

    QString path(const Kind& kind) const { return m_dir.filePath(QString::fromLatin1(kind.file)); }
    QString scratch(const QString& name) const { return m_dir.filePath(name); }
    double reference(const Kind& kind) const { return m_reference.value(QString::fromLatin1(kind.file)); }

    Files()
    {
        for (const Kind& kind : kKinds) {
            QByteArray joined;
            for (qsizetype index = 0; index < kind.parts.size(); ++index) {
                const QString piece = scratch(QStringLiteral("part%1-").arg(index) + QString::fromLatin1(kind.file));
                const QStringList input{"-f", "lavfi", "-i", kind.parts[index].source, "-af",
                                        "aformat=channel_layouts=" + kind.parts[index].layout};
                const bool made = kind.piped ? ffmpegThroughAPipe(input + kind.encoder, piece)
                                             : test::ffmpeg(input + kind.encoder + QStringList{piece});
                EXPECT_TRUE(made) << kind.name;
                joined += test::readFile(piece);
            }
            test::writeFile(path(kind), joined);
            m_reference.insert(QString::fromLatin1(kind.file), ffmpegSeconds(path(kind)));
            if (!kind.patch)
                continue;
            EXPECT_TRUE(kind.patch(joined)) << kind.name;
            test::writeFile(path(kind), joined);
            if (kind.asked)
                m_reference.insert(QString::fromLatin1(kind.file), ffmpegSeconds(path(kind)));
        }
    }

private:
    QTemporaryDir m_dir;
    QHash<QString, double> m_reference;
};

// How far what a read after a seek to `frame` gives strays from what a read from the start
// gives there, relative to its energy.
double strayAfterSeek(const QString& path, qint64 frame)
{
    const std::vector<float> whole = AudioFile::open(path).decodeAll();
    AudioFile file = AudioFile::open(path);
    file.seek(frame);
    const size_t channels = size_t(file.channels());
    std::vector<float> read(std::min(size_t(4096), whole.size() / channels - size_t(frame)) * channels);
    read.resize(size_t(file.read(read.data(), qint64(read.size() / channels))) * channels);
    double error = 0;
    double energy = 0;
    for (size_t i = 0; i < read.size(); ++i) {
        const double expected = whole[size_t(frame) * channels + i];
        error += (read[i] - expected) * (read[i] - expected);
        energy += expected * expected;
    }
    EXPECT_FALSE(read.empty());
    return energy > 0 ? error / energy : error;
}

} // namespace

TEST(FileLengths, EveryReaderTakesWhatTheStreamDecodesToWhateverAHeaderSays)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const QString path = Files::shared().path(kind);
        const double expected = Files::shared().reference(kind);
        const double tolerance = expected * 0.01;
        try {
            EXPECT_NEAR(AudioDuration::read(path).value_or(0), expected, tolerance) << "the duration shown";
            AudioFile file = AudioFile::open(path);
            EXPECT_NEAR(test::seconds(file.frameCount(), file.sampleRate()), expected, tolerance) << "the player's length";
            EXPECT_EQ(test::framesRead(file), file.frameCount()) << "a read from the start";
            const qint64 middle = file.frameCount() / 2;
            file.seek(middle);
            EXPECT_EQ(test::framesRead(file), file.frameCount() - middle) << "a read from the middle";
            // Lossy decoders primed anew differ a little (AAC's noise substitution draws from a
            // generator that a flush doesn't reset); audio from elsewhere differs wholly.
            EXPECT_LE(strayAfterSeek(path, middle), 1e-3) << "what a read from the middle gives";
            const std::vector<float> played = test::playedFrom(path, 0);
            EXPECT_NEAR(test::seconds(qint64(played.size()) / test::kPlayedChannels, test::kPlayedRate), expected, tolerance)
                << "what the player plays";
            EXPECT_NEAR(AudioSlicer::duration(path), expected, tolerance) << "the slicer's length";
            EXPECT_NEAR(test::slicedSeconds(path, Files::shared().scratch(QStringLiteral("slice.wav"))), expected, tolerance)
                << "the slice of the whole file";
            EXPECT_NEAR(test::mixedSeconds(path, Files::shared().scratch(QStringLiteral("mix.m4a")), kRate), expected, tolerance)
                << "the mix";
            const AudioFileMix::Track track = AudioFileMix::open(path).tracks().front();
            EXPECT_NEAR(test::seconds(track.frameCount, track.sampleRate), expected, tolerance)
                << "the length the import's progress counts";
            const QTemporaryDir folder;
            EXPECT_NEAR(test::importedSeconds(path, folder.path()), expected, tolerance) << "the imported recording";
        } catch (const AppError& error) {
            ADD_FAILURE() << error.localizedDescription().toStdString();
        }
    }
}
