// AAC that FFmpeg's decoder refuses with a bare -1, an error number that reads as "Operation not
// permitted": one damaged frame loses its own sound only; a file whose audio can't be decoded
// at all says what is damaged.

#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioFileMix.h"
#include "Platform/FileFixtures.h"
#include "Recording/AudioFixtures.h"
#include "Support/QtPrinters.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace pm;

namespace {

constexpr int kRate = 48000;
constexpr qint64 kAACFrame = 1024;

// Mono AAC of `seconds`, a tone for the first `loud` seconds and silent after, as ADTS or in
// the container of the name's suffix. A silent frame's payload is short.
QString aac(const QTemporaryDir& dir, const QString& name, double seconds, double loud)
{
    const QString path = dir.filePath(name);
    const QString sound = QStringLiteral("aevalsrc=if(lt(t\\,%3)\\,0.5*sin(2*PI*440*t)\\,0):s=%1:d=%2")
                              .arg(kRate)
                              .arg(seconds)
                              .arg(loud);
    return test::ffmpeg({"-f", "lavfi", "-i", sound, "-c:a", "aac", path}) ? path : QString();
}

// The files are mono: samples are frames.
qint64 decodedFrames(const QString& path)
{
    return qint64(AudioFile::open(path).decodeAll().size());
}

qint64 mixedFrames(const QString& path)
{
    qint64 frames = 0;
    AudioFileMix::open(path).decode(kRate, 1, [&](const float*, qint64 count) { frames += count; });
    return frames;
}

// An .m4a made from ADTS without decoding holds the frames' payloads one after the other.
QString m4aOfDamagedFrames(const QTemporaryDir& dir)
{
    const QString adts = aac(dir, QStringLiteral("frames.aac"), 1, 0);
    const QString path = dir.filePath(QStringLiteral("frames.m4a"));
    if (adts.isEmpty() || !test::ffmpeg({"-i", adts, "-c", "copy", path}))
        return {};
    const QByteArray frames = test::readFile(adts);
    QByteArray bytes = test::readFile(path);
    const std::vector<test::ADTSPayload> payloads = test::adtsPayloads(frames);
    qsizetype at = bytes.indexOf("mdat") + 4;
    EXPECT_TRUE(!payloads.empty() && bytes.mid(at, payloads.front().length) == frames.mid(payloads.front().at, payloads.front().length));
    for (const test::ADTSPayload& payload : payloads) {
        EXPECT_TRUE(test::damageAACFrame(bytes, at, payload.length));
        at += payload.length;
    }
    test::writeFile(path, bytes);
    return path;
}

// A Matroska file whose description of its audio (the AAC settings) gives no channels, while
// the container gives them: the decoder then looks for a channel list that isn't there.
QString mkaOfDamagedSettings(const QTemporaryDir& dir)
{
    const QString path = aac(dir, QStringLiteral("settings.mka"), 1, 1);
    if (path.isEmpty())
        return {};
    QByteArray bytes = test::readFile(path);
    // The settings follow their element's two-byte id and one-byte size.
    const qsizetype element = bytes.indexOf(QByteArray("\x63\xa2", 2));
    if (element < 0)
        return {};
    const qsizetype channels = element + 4;
    bytes[channels] = char(bytes[channels] & ~0x78);
    test::writeFile(path, bytes);
    return path;
}

} // namespace

TEST(DamagedAAC, AFrameTheDecoderRefusesLosesOnlyItsOwnSound)
{
    const QTemporaryDir dir;
    const QString whole = aac(dir, QStringLiteral("whole.aac"), 3, 1);
    ASSERT_FALSE(whole.isEmpty());
    QByteArray bytes = test::readFile(whole);
    const std::vector<test::ADTSPayload> payloads = test::adtsPayloads(bytes);
    ASSERT_GT(payloads.size(), 100u);
    // A frame of the silent part: its payload is short.
    const test::ADTSPayload quiet = payloads[payloads.size() * 2 / 3];
    ASSERT_TRUE(test::damageAACFrame(bytes, quiet.at, quiet.length));
    const QString damaged = dir.filePath(QStringLiteral("damaged.aac"));
    test::writeFile(damaged, bytes);

    const qint64 frames = decodedFrames(whole);
    ASSERT_GT(frames, 3 * kRate);
    try {
        EXPECT_EQ(decodedFrames(damaged), frames - kAACFrame) << "the file's reader";
        EXPECT_EQ(mixedFrames(damaged), frames - kAACFrame) << "the reader of every track";
    } catch (const AudioFileError& error) {
        FAIL() << "one damaged frame ended the reading: " << error.localizedDescription().toStdString();
    }
}

TEST(DamagedAAC, AFileTheDecoderCantReadSaysWhatIsDamaged)
{
    const QTemporaryDir dir;
    const struct {
        const char* name;
        std::function<QString(const QTemporaryDir&)> make;
        QString reason;
    } cases[] = {
        {"the description of its audio", mkaOfDamagedSettings, QStringLiteral("the description of its audio is damaged")},
        {"every frame", m4aOfDamagedFrames, QStringLiteral("every frame of its audio is damaged")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.make(dir);
        ASSERT_FALSE(path.isEmpty());
        const std::function<void()> readers[] = {[&] { decodedFrames(path); }, [&] { mixedFrames(path); }};
        for (const auto& read : readers) {
            try {
                read();
                ADD_FAILURE() << "read without a word";
            } catch (const AudioFileError& error) {
                EXPECT_EQ(error.localizedDescription(), QStringLiteral("The audio file can't be used: ") + c.reason);
            }
        }
    }
}
