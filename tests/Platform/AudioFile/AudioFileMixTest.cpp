/*
 * Checks that AudioFileMix decodes a file with one track to the very samples that a mix graph with
 * a single input produces. ffmpeg writes a synthetic source for each case; mixedByTheGraph() then
 * decodes it by hand through AudioFile, an AudioResampler if needed and AudioMixGraph, and the
 * result is compared float by float with that of AudioFileMix::decode.
 */
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileMix.h"
#include "Platform/AudioFile/AudioMixGraph.h"
#include "Platform/AudioFile/AudioResampler.h"
#include "Recording/AudioFixtures.h"

#include <QDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace pm;

namespace {

// rate and channels describe the generated source, mixRate and mixChannels the result. Where the
// pairs differ, the reference goes through the resampler.
struct OneTrack {
    const char* name;
    const char* file;
    QStringList encoder;   // ffmpeg's output options
    int rate;              // of the source
    int channels;          // of the source
    int mixRate;
    int mixChannels;
};

// Each channel a tone of its own under a slow swell, so that no two channels or stretches
// look alike.
QString oneTrackSource(const OneTrack& track)
{
    QStringList channels;
    // Channels lie 170 Hz apart, starting at 220: six of them reach 1070 Hz. The swell keeps each
    // peak between 0.06 and 0.3, clear of clipping.
    for (int channel = 0; channel < track.channels; ++channel)
        channels.append(QStringLiteral("0.3*sin(2*PI*%1*t)*(0.6+0.4*sin(2*PI*t))").arg(220 + 170 * channel));
    // The UUID keeps runs apart, and the case's file name comes last because ffmpeg picks the
    // container by the extension.
    const QString path = QDir::tempPath() + QStringLiteral("/mix-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
        + QLatin1Char('-') + QString::fromLatin1(track.file);
    const QString source = QStringLiteral("aevalsrc=%1:s=%2:d=1.3").arg(channels.join(QLatin1Char('|'))).arg(track.rate);
    if (!test::ffmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source} + track.encoder
                      + QStringList{path}))
        return {};
    return path;
}

// What the mix graph makes of the file's one track: each decoded piece brought to the mix's
// shape where it differs, then through a graph of that single input.
std::vector<float> mixedByTheGraph(const QString& path, int rate, int channels)
{
    AudioFile file = AudioFile::open(path);
    std::optional<AudioResampler> resampler;
    if (file.sampleRate() != rate || file.channels() != channels)
        resampler.emplace(file, rate, channels);
    const AudioMixGraph::Shape shape{rate, channels};
    AudioMixGraph graph({shape}, shape);
    std::vector<float> mixed;
    const AudioMixGraph::Receive keep = [&](const float* samples, qint64 frames) {
        mixed.insert(mixed.end(), samples, samples + frames * channels);
    };
    const auto append = [&](const float* samples, qint64 frames) { graph.append(0, samples, frames, keep); };
    while (file.decodeNext([&](const float* samples, qint64 frames) {
        if (resampler)
            resampler->push(samples, frames, append);
        else
            append(samples, frames);
    })) {
    }
    // The resampler hands over what it still holds first, because the graph must have its whole
    // input before it is finished.
    if (resampler)
        resampler->finish(append);
    graph.finish(keep);
    return mixed;
}

TEST(AudioFileMix, OneTrackComesOutExactlyAsTheMixGraphMakesIt)
{
    const OneTrack cases[] = {
        {"16-bit stereo WAV already in the mix's shape", "Call.wav", {"-c:a", "pcm_s16le"}, 48000, 2, 48000, 2},
        {"float mono WAV spread to stereo", "Voice.wav", {"-c:a", "pcm_f32le"}, 48000, 1, 48000, 2},
        {"mono FLAC at 44.1 kHz to stereo at 48 kHz", "Memo.flac", {"-c:a", "flac"}, 44100, 1, 48000, 2},
        {"5.1 AAC mixed down to stereo", "Film.m4a", {"-c:a", "aac", "-b:a", "256k"}, 48000, 6, 48000, 2},
        {"stereo MP3 at 22.05 kHz kept in its shape", "Song.mp3", {"-c:a", "libmp3lame"}, 22050, 2, 22050, 2},
    };
    for (const OneTrack& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = oneTrackSource(c);
        ASSERT_FALSE(path.isEmpty());
        const std::vector<float> expected = mixedByTheGraph(path, c.mixRate, c.mixChannels);
        // More than one second of a 1.3 s source: at 48 kHz stereo, over 96000 floats. Two empty
        // results would otherwise count as equal.
        ASSERT_GT(expected.size(), size_t(c.mixRate) * size_t(c.mixChannels));

        AudioFileMix mix = AudioFileMix::open(path);
        ASSERT_EQ(mix.tracks().size(), 1u);
        std::vector<float> mixed;
        mix.decode(c.mixRate, c.mixChannels, [&](const float* samples, qint64 frames) {
            mixed.insert(mixed.end(), samples, samples + frames * c.mixChannels);
        });

        ASSERT_EQ(mixed.size(), expected.size());
        // Counted with exact comparison and no tolerance; a single number also keeps a failure
        // from printing whole vectors.
        size_t differing = 0;
        for (size_t i = 0; i < mixed.size(); ++i)
            differing += mixed[i] != expected[i];
        EXPECT_EQ(differing, 0u);
    }
}

} // namespace
