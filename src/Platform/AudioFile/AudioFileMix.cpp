/*
 * Decodes every audio track of a file in one pass and hands out their sum. Opening makes a decoder
 * for each audio stream; decoding sends each piece through a resampler if its track has another
 * shape than the mix, then into the mix graph. A lone track skips the graph. At the end the
 * resamplers are emptied before the graph is finished, as their last frames still belong in the
 * mix.
 */
#include "Platform/AudioFile/AudioFileMix.h"

#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioMixGraph.h"
#include "Platform/AudioFile/AudioReshaper.h"
#include "Platform/AudioFile/AudioTrackDecoder.h"
#include "Platform/AudioFile/StreamLengths.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <optional>

namespace pm {

namespace {

using Receive = std::function<void(const float* samples, qint64 frames)>;

// A mix of one track at its own level is the track itself: the mix graph would only copy each
// piece through its filters, at a cost that shows on hour-long files.
void decodeAlone(AVFormatContext* input, std::span<AudioTrackDecoder> decoder, std::optional<AudioReshaper>& reshaper,
                 const Receive& receive)
{
    AudioTrackDecoder::decodeAll(input, decoder, [&](size_t, const float* samples, qint64 frames) {
        if (reshaper)
            reshaper->push(samples, frames, receive);
        else
            receive(samples, frames);
    });
    // The reshaper may still hold frames back once the input has ended; without this the end of
    // the track would be missing.
    if (reshaper)
        reshaper->finish(receive);
}

} // namespace

struct AudioFileMix::State {
    AV::Input input;
    // decoders and tracks run in parallel: the same index means the same audio stream in both. It
    // isn't the stream's number in the file, since other streams are skipped.
    std::vector<AudioTrackDecoder> decoders;
    std::vector<Track> tracks;
};

AudioFileMix::AudioFileMix(std::unique_ptr<State> state) : m_state(std::move(state)) {}
AudioFileMix::AudioFileMix(AudioFileMix&&) noexcept = default;
AudioFileMix& AudioFileMix::operator=(AudioFileMix&&) noexcept = default;
AudioFileMix::~AudioFileMix() = default;

AudioFileMix AudioFileMix::open(const QString& path)
{
    auto state = std::make_unique<State>();
    state->input = AV::openInput(path);
    for (unsigned stream = 0; stream < state->input->nb_streams; ++stream) {
        if (state->input->streams[stream]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        // Only a timeline cuts the decoded audio; every other stream is mixed to its end.
        const bool timelined = StreamLengths::timelined(state->input.get());
        const qint64 length = StreamLengths::length(state->input.get(), path, int(stream));
        // The reference holds only until the next emplace_back, which may move the decoders; it is
        // used within this round alone.
        const AudioTrackDecoder& decoder = state->decoders.emplace_back(
            state->input.get(), int(stream), timelined ? std::optional(length) : std::nullopt, timelined);
        state->tracks.push_back({decoder.sampleRate(), decoder.channels(), length});
    }
    if (state->decoders.empty())
        throw AudioFileError(AVERROR_STREAM_NOT_FOUND);
    return AudioFileMix(std::move(state));
}

const std::vector<AudioFileMix::Track>& AudioFileMix::tracks() const { return m_state->tracks; }

void AudioFileMix::decode(int sampleRate, int channels,
                          const std::function<void(const float* samples, qint64 frames)>& receive)
{
    std::vector<AudioTrackDecoder>& decoders = m_state->decoders;
    // Only tracks of another shape than the mix's go through a resampler.
    std::vector<std::optional<AudioReshaper>> reshapers(decoders.size());
    for (size_t track = 0; track < decoders.size(); ++track) {
        const AudioTrackDecoder& decoder = decoders[track];
        // In a mix of 48000 Hz stereo, a 44100 Hz mono track gets a reshaper, and a track already
        // at 48000 Hz stereo leaves its slot empty.
        if (decoder.sampleRate() != sampleRate || decoder.channels() != channels)
            reshapers[track].emplace(decoder.sampleRate(), decoder.layout(), sampleRate, channels);
    }
    if (decoders.size() == 1) {
        decodeAlone(m_state->input.get(), decoders, reshapers.front(), receive);
        return;
    }
    // Every track is brought to the mix's shape before it is mixed.
    const AudioMixGraph::Shape shape{sampleRate, channels};
    AudioMixGraph mixer(std::vector<AudioMixGraph::Shape>(decoders.size(), shape), shape);
    const auto mix = [&](size_t track) {
        // The track number is captured by value because the returned function outlives the
        // parameter. The mixer and receive are captured by reference and last until decode
        // returns.
        return [&, track](const float* samples, qint64 frames) { mixer.append(int(track), samples, frames, receive); };
    };
    AudioTrackDecoder::decodeAll(m_state->input.get(), decoders, [&](size_t track, const float* samples, qint64 frames) {
        if (reshapers[track])
            reshapers[track]->push(samples, frames, mix(track));
        else
            mixer.append(int(track), samples, frames, receive);
    });
    // All tracks hand over their remaining frames before the mixer is finished below, so that
    // these frames are mixed too.
    for (size_t track = 0; track < decoders.size(); ++track) {
        if (reshapers[track])
            reshapers[track]->finish(mix(track));
    }
    mixer.finish(receive);
}

} // namespace pm
