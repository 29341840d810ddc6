/*
 * Pushes blocks into one libavfilter source per input, sums them in amix and passes on whatever
 * the sink has ready after each push. As all inputs share one rate and channel count, there is no
 * conversion per input and their frame counts compare directly. Those counts stamp the blocks, and
 * at the end they show how much silence each input lacks before the sources are closed. Blocks
 * going in and mixed blocks coming out use the same AVFrame in turn.
 */
#include "Platform/AudioFile/AudioMixer.h"

#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFileError.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <vector>

namespace pm {

namespace {

// The graph owns the returned context, so callers keep it as a plain pointer. Filters without
// arguments get null rather than an empty string.
AVFilterContext* addFilter(AVFilterGraph* graph, const char* filter, const QByteArray& name, const QByteArray& arguments)
{
    AVFilterContext* context = nullptr;
    AV::check(avfilter_graph_create_filter(&context, avfilter_get_by_name(filter), name.constData(),
                                           arguments.isEmpty() ? nullptr : arguments.constData(), nullptr, graph));
    return context;
}

// Turns a channel count into the name the filter arguments need, such as "stereo" for 2. The
// layout is released before the check can throw.
QByteArray layoutName(int channels)
{
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    char name[128] = {};
    const int written = av_channel_layout_describe(&layout, name, sizeof name);
    av_channel_layout_uninit(&layout);
    AV::check(written);
    return QByteArray(name);
}

// Largest block of silence that finish appends at once.
constexpr qint64 kSilenceFrames = 4096;

} // namespace

// sources and nextPTS are indexed by the input's number; nextPTS counts the frames given to that
// input so far, padding included.
struct AudioMixer::State {
    AV::FilterGraph graph;
    std::vector<AVFilterContext*> sources;   // owned by the graph
    AVFilterContext* sink = nullptr;         // owned by the graph
    std::vector<qint64> nextPTS;
    AV::Frame frame;
    int sampleRate = 0;
    int channels = 0;
};

AudioMixer::AudioMixer(int inputs, int sampleRate, int channels) : m_state(std::make_unique<State>())
{
    // Refused before any FFmpeg object is made; finish also relies on there being at least one
    // input when it takes the maximum.
    if (inputs <= 0 || sampleRate <= 0 || channels <= 0)
        throw AudioFileError(AVERROR(EINVAL));
    AV::quietLogs();
    State& s = *m_state;
    s.graph.reset(avfilter_graph_alloc());
    if (!s.graph)
        throw AudioFileError(AVERROR(ENOMEM));
    s.sampleRate = sampleRate;
    s.channels = channels;
    s.frame = AV::makeFrame();
    s.nextPTS.assign(size_t(inputs), 0);
    const QByteArray layout = layoutName(channels);
    const QByteArray rate = QByteArray::number(sampleRate);
    AVFilterGraph* graph = s.graph.get();
    // Without normalizing, amix keeps each input at its own level.
    AVFilterContext* mix = addFilter(graph, "amix", "mix",
                                     "inputs=" + QByteArray::number(inputs) + ":normalize=0:duration=longest");
    for (int input = 0; input < inputs; ++input) {
        // The time base of one frame per tick lets append use its frame count as the timestamp.
        AVFilterContext* source = addFilter(graph, "abuffer", "in" + QByteArray::number(input),
                                            "time_base=1/" + rate + ":sample_rate=" + rate
                                                + ":sample_fmt=flt:channel_layout=" + layout);
        AV::check(avfilter_link(source, 0, mix, unsigned(input)));
        s.sources.push_back(source);
    }
    // Pins the output to interleaved float of the mix's shape, which drain's cast depends on.
    AVFilterContext* format = addFilter(graph, "aformat", "format",
                                        "sample_fmts=flt:sample_rates=" + rate + ":channel_layouts=" + layout);
    s.sink = addFilter(graph, "abuffersink", "out", {});
    AV::check(avfilter_link(mix, 0, format, 0));
    AV::check(avfilter_link(format, 0, s.sink, 0));
    // Must follow all the links: it checks them and settles the formats between the filters.
    AV::check(avfilter_graph_config(graph, nullptr));
}

AudioMixer::AudioMixer(AudioMixer&&) noexcept = default;
AudioMixer& AudioMixer::operator=(AudioMixer&&) noexcept = default;
AudioMixer::~AudioMixer() = default;

// `samples` holds `frames` times the channel count, with at least one frame, and is copied.
// `input` must be below the count given to the constructor.
void AudioMixer::append(int input, const float* samples, qint64 frames, const Receive& receive)
{
    State& s = *m_state;
    AVFrame* frame = s.frame.get();
    // The frame may still refer to mixed sound from the last drain, so it is cleared before its
    // fields are set.
    av_frame_unref(frame);
    frame->format = AV_SAMPLE_FMT_FLT;
    frame->sample_rate = s.sampleRate;
    frame->nb_samples = int(frames);
    av_channel_layout_default(&frame->ch_layout, s.channels);
    frame->pts = s.nextPTS[size_t(input)];
    // This also moves finish's padding loop forward, as silence goes through append.
    s.nextPTS[size_t(input)] += frames;
    AV::check(av_frame_get_buffer(frame, 0));
    std::memcpy(frame->data[0], samples, size_t(frames) * size_t(s.channels) * sizeof(float));
    // The source takes the frame's buffers and leaves the frame blank.
    AV::check(av_buffersrc_add_frame(s.sources[size_t(input)], frame));
    drain(receive);
}

void AudioMixer::finish(const Receive& receive)
{
    State& s = *m_state;
    // amix drops what its first input still holds when that input ends before the others have
    // caught up. Padded with silence to one length and closed last, it gives all of it.
    const qint64 longest = *std::max_element(s.nextPTS.begin(), s.nextPTS.end());
    const std::vector<float> silence(size_t(kSilenceFrames) * size_t(s.channels), 0.0f);
    // With inputs of 10000 and 4000 frames, the second gets 4096 and then 1904 frames of silence;
    // the longest gets none.
    for (size_t input = 0; input < s.sources.size(); ++input) {
        while (s.nextPTS[input] < longest)
            append(int(input), silence.data(), std::min(kSilenceFrames, longest - s.nextPTS[input]), receive);
    }
    for (size_t input = s.sources.size(); input-- > 0;) {
        // The closing timestamp is the input's total frame count, the point where its last block
        // ended.
        AV::check(av_buffersrc_close(s.sources[input], s.nextPTS[input], 0));
        drain(receive);
    }
}

// Empties the sink completely, so `receive` may run any number of times per append. Its pointer
// dies with the next turn of the loop, and it must not call back into the mixer, which would reuse
// the frame.
void AudioMixer::drain(const Receive& receive)
{
    AVFrame* frame = m_state->frame.get();
    for (;;) {
        av_frame_unref(frame);
        const int result = av_buffersink_get_frame(m_state->sink, frame);
        // Out of input for now, or at the end of the mix: neither is an error.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        AV::check(result);
        receive(reinterpret_cast<const float*>(frame->data[0]), frame->nb_samples);
    }
}

} // namespace pm
