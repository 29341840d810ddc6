/*
 * Converts interleaved float between rates and channel counts with libswresample, using its own
 * downmix weights when the counts differ. The constructor settles layouts and weights before the
 * resampler is initialised; after that each push converts a block into a reused buffer, and
 * finishing is a push without input that draws out the remaining tail.
 */
#include "Platform/AudioFile/AudioReshaper.h"

#include "Platform/AudioFile/AudioFileError.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace pm {

namespace {

// Channels that belong to one side only. Those in neither list, such as the centre and
// low-frequency ones, go to both outputs.
constexpr std::array kLeft = {AV_CHAN_FRONT_LEFT, AV_CHAN_BACK_LEFT, AV_CHAN_FRONT_LEFT_OF_CENTER,
                              AV_CHAN_SIDE_LEFT, AV_CHAN_TOP_FRONT_LEFT, AV_CHAN_TOP_BACK_LEFT,
                              AV_CHAN_STEREO_LEFT, AV_CHAN_WIDE_LEFT, AV_CHAN_SURROUND_DIRECT_LEFT,
                              AV_CHAN_TOP_SIDE_LEFT, AV_CHAN_BOTTOM_FRONT_LEFT};
constexpr std::array kRight = {AV_CHAN_FRONT_RIGHT, AV_CHAN_BACK_RIGHT, AV_CHAN_FRONT_RIGHT_OF_CENTER,
                               AV_CHAN_SIDE_RIGHT, AV_CHAN_TOP_FRONT_RIGHT, AV_CHAN_TOP_BACK_RIGHT,
                               AV_CHAN_STEREO_RIGHT, AV_CHAN_WIDE_RIGHT, AV_CHAN_SURROUND_DIRECT_RIGHT,
                               AV_CHAN_TOP_SIDE_RIGHT, AV_CHAN_BOTTOM_FRONT_RIGHT};

bool among(const auto& channels, AVChannel channel)
{
    return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

// Weights of one input channel in the left and right outputs. A channel heard on both
// sides is 3 dB down on each, so that it keeps its loudness.
std::array<double, 2> stereoWeights(AVChannel channel)
{
    if (among(kLeft, channel))
        return {1.0, 0.0};
    if (among(kRight, channel))
        return {0.0, 1.0};
    return {M_SQRT1_2, M_SQRT1_2};
}

// Rejects a count below 1 before FFmpeg is asked for a layout.
AVChannelLayout defaultLayout(int channels)
{
    if (channels <= 0)
        throw AudioFileError(AVERROR(EINVAL));
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    return layout;
}

} // namespace

// One row per output, one column per input: the weight of `input` in `output` is at output *
// inputs + input, the order swr_set_matrix reads with a stride of the input count.
std::vector<double> AudioReshaper::matrix(const AVChannelLayout& from, int toChannels)
{
    if (toChannels != 1 && toChannels != 2)
        throw AudioFileError(QStringLiteral("only mono or stereo can be mixed down to"));
    const int inputs = from.nb_channels;
    // For mono the weights stay equal and the scaling below makes them an average: six channels
    // end at 1/6 each.
    std::vector<double> weights(size_t(toChannels) * size_t(inputs), 1.0);
    if (toChannels == 2) {
        for (int input = 0; input < inputs; ++input) {
            const auto [left, right] = stereoWeights(av_channel_layout_channel_from_index(&from, unsigned(input)));
            weights[size_t(input)] = left;
            weights[size_t(inputs + input)] = right;
        }
    }
    // Many channels summed at full weight would clip: the busiest output is brought to unity
    // and the other scaled alike, so the sides keep their balance.
    double busiest = 0;
    for (int output = 0; output < toChannels; ++output) {
        const auto row = weights.begin() + output * inputs;
        busiest = std::max(busiest, std::accumulate(row, row + inputs, 0.0));
    }
    // In 5.1 the left row sums to 1 + 1 + 0.707 + 0.707 = 3.414, so the weights become 0.293 and
    // 0.207. Quieter rows are not raised: a mono input to stereo stays at 0.707 per side.
    if (busiest > 1.0) {
        for (double& weight : weights)
            weight /= busiest;
    }
    return weights;
}

AudioReshaper::AudioReshaper(int fromRate, const AVChannelLayout& from, int toRate, int toChannels)
    : m_toChannels(toChannels)
{
    // With equal counts the source's layout is kept and no matrix is set, so only the rate
    // changes.
    const bool remix = from.nb_channels != toChannels;
    AVChannelLayout to{};
    const auto release = qScopeGuard([&] { av_channel_layout_uninit(&to); });
    if (remix)
        av_channel_layout_default(&to, toChannels);
    else
        AV::check(av_channel_layout_copy(&to, &from));
    SwrContext* raw = nullptr;
    // This FFmpeg's prototype takes the layouts without const; they are only read.
    AV::check(swr_alloc_set_opts2(&raw, &to, AV_SAMPLE_FMT_FLT, toRate, const_cast<AVChannelLayout*>(&from),
                                  AV_SAMPLE_FMT_FLT, fromRate, 0, nullptr));
    // Taken over at once, so a throw from the steps below still frees the context.
    m_resampler.reset(raw);
    // FFmpeg's own downmix knows only the common layouts and leaves height channels out.
    if (remix)
        AV::check(swr_set_matrix(m_resampler.get(), matrix(from, toChannels).data(), from.nb_channels));
    // Comes last, because swr_set_matrix is refused once the resampler is initialised.
    AV::check(swr_init(m_resampler.get()));
}

AudioReshaper::AudioReshaper(int fromRate, int fromChannels, int toRate, int toChannels)
    : AudioReshaper(fromRate, defaultLayout(fromChannels), toRate, toChannels)
{
}

// Null `samples` with zero frames means the end of the input. `receive` gets a pointer into
// m_buffer, which the next push overwrites, and is not called when nothing came out.
void AudioReshaper::push(const float* samples, qint64 frames, const Receive& receive)
{
    // An upper bound that includes what the resampler still holds from earlier blocks, so the
    // output can exceed what this block alone would give.
    const int room = swr_get_out_samples(m_resampler.get(), int(frames));
    AV::check(room);
    // At least one frame, so that data() points at real storage even when no output is expected.
    m_buffer.resize(size_t(std::max(room, 1)) * size_t(m_toChannels));
    auto* out = reinterpret_cast<uint8_t*>(m_buffer.data());
    const auto* in = reinterpret_cast<const uint8_t*>(samples);
    // A null input makes swr_convert flush its delayed samples instead of waiting for more.
    const int done = swr_convert(m_resampler.get(), &out, room, samples ? &in : nullptr, int(frames));
    AV::check(done);
    if (done > 0)
        receive(m_buffer.data(), done);
}

void AudioReshaper::finish(const Receive& receive) { push(nullptr, 0, receive); }

} // namespace pm
