// Files as other programs make them, whose container gives no length, only FFmpeg's estimate
// of one, or a wrong one: every reader takes the whole sound, to the end of the stream, and
// the length shown is the length heard.

#include "Foundation/AppError.h"
#include "Platform/AudioFile/AudioDuration.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileMix.h"
#include "Platform/AudioPlayer/PlayedSound.h"
#include "Platform/FileFixtures.h"
#include "Recording/AudioFixtures.h"
#include "Support/QtPrinters.h"
#include "Recording/AudioImport.h"
#include "Recording/AudioMixer.h"
#include "Transcription/AudioSlicer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

using namespace pm;

namespace {

constexpr double kSeconds = 6;
constexpr int kRate = 48000;
constexpr qint64 kSampleBytes = 2;   // 16-bit mono

// Loud for a moment, then silent (exactly 0) to the end: FFmpeg estimates the length of a file
// without one from the bit rate of its first packets, which a silent end doesn't keep up.
const QString kSound = QStringLiteral("aevalsrc=if(lt(t\\,1.5)\\,0.4*sin(2*PI*440*t)+0.3*(2*random(0)-1)\\,0):s=%1:d=%2")
                           .arg(kRate)
                           .arg(kSeconds);

// ffmpeg's output written to a pipe, so that it can't go back and fill in its header.
bool ffmpegThroughAPipe(const QStringList& arguments, const QString& path)
{
    QProcess process;
    process.setStandardOutputFile(path);
    process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + arguments + QStringList{"-"});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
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

struct Kind {
    const char* name;
    const char* file;
    QStringList encoder;   // ffmpeg's output options
    bool piped;            // written to a pipe
    Patch patch;           // bytes changed after
};

const QList<Kind> kKinds{
    {"ADTS", "sound.aac", {"-c:a", "aac"}, false, {}},
    {"ADTS with a frame the decoder refuses", "damaged.aac", {"-c:a", "aac"}, false, damageAQuietFrame},
    {"MP3 at a variable bit rate without a Xing header", "sound.mp3", {"-c:a", "libmp3lame", "-q:a", "2", "-write_xing", "0"}, false, {}},
    {"Ogg Opus", "sound.opus", {"-c:a", "libopus"}, false, {}},
    {"Ogg Vorbis", "sound.ogg", {"-c:a", "libvorbis"}, false, {}},
    {"FLAC without its total of samples", "sound.flac", {"-c:a", "flac", "-f", "flac"}, true, {}},
    {"WAV whose samples claim half their size", "short.wav", {"-c:a", "pcm_s16le"}, false,
     samplesClaim([](quint32 size) { return size / 2; })},
    {"WAV whose samples claim 0xFFFFFFFF bytes", "endless.wav", {"-c:a", "pcm_s16le"}, false,
     samplesClaim([](quint32) { return 0xFFFFFFFFu; })},
};

// The files, made once for the program.
class Files {
public:
    static const Files& shared()
    {
        static const Files files;
        return files;
    }

    QString path(const Kind& kind) const { return m_dir.filePath(QString::fromLatin1(kind.file)); }
    QString scratch(const QString& name) const { return m_dir.filePath(name); }

    Files()
    {
        for (const Kind& kind : kKinds) {
            const QStringList input{"-f", "lavfi", "-i", kSound};
            const bool made = kind.piped ? ffmpegThroughAPipe(input + kind.encoder, path(kind))
                                         : test::ffmpeg(input + kind.encoder + QStringList{path(kind)});
            EXPECT_TRUE(made) << kind.name;
            if (!kind.patch)
                continue;
            QByteArray bytes = test::readFile(path(kind));
            EXPECT_TRUE(kind.patch(bytes)) << kind.name;
            test::writeFile(path(kind), bytes);
        }
    }

private:
    QTemporaryDir m_dir;
};

double seconds(qint64 frames, int rate)
{
    return double(frames) / rate;
}

double decodedSeconds(const QString& path)
{
    AudioFile file = AudioFile::open(path);
    return seconds(qint64(file.decodeAll().size()) / file.channels(), file.sampleRate());
}

// The whole file as one slice for a speech engine, as long as the slicer measures it.
double slicedSeconds(const QString& path, const QString& slice)
{
    AudioFile file = AudioSlicer::openForReading(path);
    AudioSlicer::encode(file, 0, AudioSlicer::duration(path), AudioSlicer::settings(SliceFormat::wavMono16k), slice);
    return decodedSeconds(slice);
}

double mixedSeconds(const QString& path, const QString& mix)
{
    AudioMixer::render({path}, mix, 2, kRate);
    return decodedSeconds(mix);
}

double importedSeconds(const QString& path, const QString& folder)
{
    return decodedSeconds(AudioImport::importFile(path, folder));
}

} // namespace

TEST(FileLengths, EveryReaderTakesTheWholeSoundWhateverTheHeaderSays)
{
    // AAC and MP3 add their encoder's priming and padding, a few hundredths of a second.
    constexpr double kTolerance = kSeconds * 0.01;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const QString path = Files::shared().path(kind);
        try {
            EXPECT_NEAR(AudioDuration::read(path).value_or(0), kSeconds, kTolerance) << "the duration shown";
            const AudioFile file = AudioFile::open(path);
            EXPECT_NEAR(seconds(file.frameCount(), file.sampleRate()), kSeconds, kTolerance) << "the player's length";
            const std::vector<float> played = test::playedFrom(path, 0);
            EXPECT_NEAR(seconds(qint64(played.size()) / test::kPlayedChannels, test::kPlayedRate), kSeconds, kTolerance)
                << "what the player plays";
            EXPECT_NEAR(AudioSlicer::duration(path), kSeconds, kTolerance) << "the slicer's length";
            EXPECT_NEAR(slicedSeconds(path, Files::shared().scratch(QStringLiteral("slice.wav"))), kSeconds, kTolerance)
                << "the slice of the whole file";
            EXPECT_NEAR(mixedSeconds(path, Files::shared().scratch(QStringLiteral("mix.m4a"))), kSeconds, kTolerance)
                << "the mix";
            const AudioFileMix::Track track = AudioFileMix::open(path).tracks().front();
            EXPECT_NEAR(seconds(track.frameCount, track.sampleRate), kSeconds, kTolerance) << "the length the import's progress counts";
            const QTemporaryDir folder;
            EXPECT_NEAR(importedSeconds(path, folder.path()), kSeconds, kTolerance) << "the imported recording";
        } catch (const AppError& error) {
            ADD_FAILURE() << error.localizedDescription().toStdString();
        }
    }
}
