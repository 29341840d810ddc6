/*
 * Makes sound files with ffmpeg's lavfi generators, converts them with AudioImport::convert, and
 * judges the result by how strongly known tones come back. toneSource builds the generator text,
 * test::ffmpeg writes the source, and convertAndRead converts it and gathers the output's
 * properties and samples in a Converted. The first test looks for a tone that sits in one channel
 * out of many; the second gives the tracks of a file different tones, so that each can be measured
 * on its own in the mix. Source and output share a folder and the output's name is fixed, so a
 * case needs a folder of its own.
 */
#include "Recording/AudioFixtures.h"
#include "Recording/AudioImportConversion.h"
#include "Recording/AudioImportProbe.h"

#include <QDir>
#include <QUuid>
#include <algorithm>
#include <gtest/gtest.h>

using namespace pm;

namespace {

constexpr double kLevel = 0.25;

QString freshFolder()
{
    // The random part keeps fixed names such as converted.m4a from meeting those of another case
    // or of a test process running at the same time.
    const QString path = QDir::tempPath() + QStringLiteral("/conversion-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(path);
    return path;
}

// An aevalsrc source: the tone in the channels `live` marks, silence in the others.
QString toneSource(int rate, double seconds, const std::vector<bool>& live, double frequency, double level,
                   const QString& layout = {})
{
    QStringList channels;
    // One expression per channel, in channel order: {false, true} at 440 Hz and level 0.8 gives 0
    // and 0.8*sin(2*PI*440*t).
    for (const bool on : live)
        channels.append(on ? QStringLiteral("%1*sin(2*PI*%2*t)").arg(level).arg(frequency) : QStringLiteral("0"));
    // aevalsrc separates channels with a bar, so that example becomes
    // aevalsrc=0|0.8*sin(2*PI*440*t):s=48000:d=1. The expressions hold no percent sign by now, so
    // the later arg calls can't replace anything inside them.
    QString source = QStringLiteral("aevalsrc=%1:s=%2:d=%3").arg(channels.join(QLatin1Char('|'))).arg(rate).arg(seconds);
    // Without a layout ffmpeg goes by the number of expressions, which is what the unnamed cases
    // are after.
    if (!layout.isEmpty())
        source += QStringLiteral(":c=") + layout;
    return source;
}

// What a finished conversion looks like from outside. The samples are interleaved, so their number
// is frames times channels; tracks comes from the probe and the rest from AudioFile.
struct Converted {
    int rate = 0;
    int channels = 0;
    qint64 frames = 0;
    AudioFile::Format format = AudioFile::Format::other;
    int tracks = 0;
    std::vector<float> samples;
};

Converted convertAndRead(const QString& source)
{
    const QString output = QFileInfo(source).absolutePath() + QStringLiteral("/converted.m4a");
    // The empty last argument means no progress callback.
    AudioImport::convert(source, QFileInfo(source).fileName(), output, {});
    AudioFile file = AudioFile::open(output);
    // Braced values are evaluated left to right, so the properties are taken before decodeAll runs
    // through the file.
    return {file.sampleRate(), file.channels(), file.frameCount(), file.format(),
            AudioImport::Probe::read(output, QStringLiteral("converted.m4a")).audioTracks, file.decodeAll()};
}

TEST(AudioImportConversion, ManyChannelsBecomeStereoWithEveryChannelHeard)
{
    // The tone sits in the last channel only: a mix-down that drops channels it can't place
    // loses it, one that can't place them at all refuses the file.
    const struct {
        const char* name;
        int channels;
        const char* layout;
    } cases[] = {
        {"ten unnamed", 10, ""},
        {"twelve unnamed", 12, ""},
        {"ten, one side channel without its pair", 10, "FL+FR+FC+LFE+BL+BR+FLC+FRC+BC+SL"},
        {"twelve with height", 12, "FL+FR+FC+LFE+BL+BR+SL+SR+TFL+TFR+TBL+TBR"},
    };
    const int rate = 48000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = freshFolder() + QStringLiteral("/Channels.wav");
        std::vector<bool> live(size_t(c.channels), false);
        // The last channel is SL or TBR in the named layouts, and the tenth or twelfth in the
        // unnamed ones.
        live.back() = true;
        ASSERT_TRUE(test::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                  toneSource(rate, 1, live, 440, 0.8, QString::fromLatin1(c.layout)),
                                  QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), source}));
        // Makes sure the source really has that many channels; otherwise a good stereo result
        // would prove nothing.
        ASSERT_EQ(AudioFile::open(source).channels(), c.channels);

        const Converted converted = convertAndRead(source);

        EXPECT_EQ(converted.format, AudioFile::Format::aac);
        EXPECT_EQ(converted.rate, rate);
        ASSERT_EQ(converted.channels, 2);
        // One second at 48000 Hz must come back as exactly 48000 frames, so the padding an AAC
        // encoder adds at the ends mustn't be counted.
        EXPECT_EQ(converted.frames, rate);
        ASSERT_EQ(qint64(converted.samples.size()), converted.frames * 2);
        // Frames 4800 to 43200 leave out a tenth of a second at either end, where the encoder's
        // edges could disturb the measurement.
        const double left = test::toneLevel(converted.samples, 2, 0, rate, 440, 4800, 43200);
        const double right = test::toneLevel(converted.samples, 2, 1, rate, 440, 4800, 43200);
        // The mix may send the channel to one side, so the louder side counts. 0.02 is a fortieth
        // of the source's 0.8, about 32 dB down: room for a mix-down that lowers the channel, but
        // not for one that drops it.
        EXPECT_GT(std::max(left, right), 0.02);
    }
}

struct Track {
    double frequency;
    int channels;
    int rate;
    double seconds;
};

TEST(AudioImportConversion, EveryAudioTrackIsMixedInAtItsOwnLevel)
{
    const struct {
        const char* name;
        const char* file;
        const char* codec;
        bool pictures;
        // The tracks of a case have different frequencies, so a level measured at one frequency
        // tells which track it belongs to.
        std::vector<Track> tracks;
    } cases[] = {
        {"screen recording: microphone and desktop sound", "Screen.mp4", "aac", true,
         {{300, 1, 48000, 2}, {1000, 2, 44100, 1.5}}},
        {"two stereo tracks, the second longer", "Tracks.mkv", "flac", false, {{500, 2, 48000, 1}, {1200, 2, 48000, 2}}},
        {"three mono tracks", "Voices.mov", "aac", false, {{250, 1, 16000, 1}, {600, 1, 16000, 2}, {1500, 1, 16000, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = freshFolder() + QLatin1Char('/') + QString::fromLatin1(c.file);
        QStringList arguments;
        double longest = 0;
        for (const Track& track : c.tracks) {
            // One ffmpeg input per track, in table order, so the input number is also the track's
            // index.
            arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                      << toneSource(track.rate, track.seconds, std::vector<bool>(size_t(track.channels), true),
                                    track.frequency, kLevel);
            longest = std::max(longest, track.seconds);
        }
        // The pictures have to come after the sound inputs: -c:v then follows the last -i and
        // applies to the output file, not to a further input.
        if (c.pictures)
            arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                      << QStringLiteral("testsrc=size=64x64:rate=10:d=%1").arg(longest) << QStringLiteral("-c:v")
                      << QStringLiteral("mpeg4");
        // Left to itself ffmpeg would keep a single sound stream, so each input is mapped by
        // number. Screen.mp4 maps 0 and 1 for sound and 2 for pictures.
        for (size_t input = 0; input < c.tracks.size() + (c.pictures ? 1 : 0); ++input)
            arguments << QStringLiteral("-map") << QString::number(input);
        arguments << QStringLiteral("-c:a") << QString::fromLatin1(c.codec) << QStringLiteral("-b:a") << QStringLiteral("192k")
                  << source;
        ASSERT_TRUE(test::ffmpeg(arguments));
        ASSERT_EQ(AudioImport::Probe::read(source, QString()).audioTracks, int(c.tracks.size()));

        const Converted converted = convertAndRead(source);

        // The mix is expected at the highest rate and the largest channel count among the tracks,
        // and as long as the longest one. For Screen.mp4 that is 48000 Hz, two channels and 2 s,
        // or 96000 frames; for Voices.mov 16000 Hz, one channel and 32000 frames.
        const int rate = std::max_element(c.tracks.begin(), c.tracks.end(), [](const Track& a, const Track& b) {
                             return a.rate < b.rate;
                         })->rate;
        const int channels = std::max_element(c.tracks.begin(), c.tracks.end(), [](const Track& a, const Track& b) {
                                 return a.channels < b.channels;
                             })->channels;
        EXPECT_EQ(converted.tracks, 1);
        EXPECT_EQ(converted.rate, rate);
        ASSERT_EQ(converted.channels, channels);
        EXPECT_EQ(converted.frames, qint64(longest * rate));
        ASSERT_EQ(qint64(converted.samples.size()), converted.frames * channels);
        // Where every track sounds, each keeps its level: a mono track reaches both sides of a
        // stereo mix 3 dB down.
        const qint64 from = rate / 10;
        // The shortest tracks last one second, so the window from 0.1 s to 0.9 s lies where all of
        // them sound.
        const qint64 to = rate - rate / 10;
        for (const Track& track : c.tracks) {
            // A mono track in a stereo mix is expected at 0.25 * 0.7071, about 0.177, give or take
            // 0.018. In Voices.mov the mix is mono as well, so the tracks keep the full 0.25.
            const double expected = track.channels < channels ? kLevel * M_SQRT1_2 : kLevel;
            for (int channel = 0; channel < channels; ++channel) {
                EXPECT_NEAR(test::toneLevel(converted.samples, channels, channel, rate, track.frequency, from, to),
                            expected, expected * 0.1)
                    << track.frequency << " Hz in channel " << channel;
            }
        }
    }
}

} // namespace
