/*
 * Feeds float blocks into a libavfilter graph of one chain per input, all meeting in amix, and
 * hands out whatever has reached the single sink after each block. An input's running frame count
 * serves as its timestamp, its clock and the measure for padding: once it has ended, it is topped
 * up with silence, through the same path as real sound, as the others move on. Finishing levels
 * all inputs, then closes them. One AVFrame is reused for input and output, so a block must be
 * handed over before draining begins.
 */
#include "Platform/AudioFile/AudioMixGraph.h"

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

namespace pm {

namespace {

// The returned context belongs to the graph and is freed with it. Empty arguments are passed as
// null, which leaves the filter at its defaults.
AVFilterContext* addFilter(AVFilterGraph* graph, const char* filter, const QByteArray& name, const QByteArray& arguments)
{
    AVFilterContext* context = nullptr;
    AV::check(avfilter_graph_create_filter(&context, avfilter_get_by_name(filter), name.constData(),
                                           arguments.isEmpty() ? nullptr : arguments.constData(), nullptr, graph));
    return context;
}

// The filter after `from`, linked to it.
AVFilterContext* follow(AVFilterContext* from, AVFilterGraph* graph, const char* filter, const QByteArray& name,
                        const QByteArray& arguments)
{
    AVFilterContext* next = addFilter(graph, filter, name, arguments);
    AV::check(avfilter_link(from, 0, next, 0));
    return next;
}

// One channel gives "mono", two give "stereo". The result of the description is checked only after
// the layout is released, so a throw there leaks nothing.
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

// 48000 Hz and two channels give "sample_fmts=flt:sample_rates=48000:channel_layouts=stereo".
// aformat only restricts what may pass; libavfilter inserts the conversion needed to meet it.
QByteArray formatArguments(AudioMixGraph::Shape shape)
{
    return "sample_fmts=flt:sample_rates=" + QByteArray::number(shape.sampleRate)
        + ":channel_layouts=" + layoutName(shape.channels);
}

// pan with every output channel a copy of the one input channel: FFmpeg's own upmix would
// put a mono input 3 dB down on each side.
QByteArray spreadArguments(int channels)
{
    // For two channels the result is "stereo|c0=c0|c1=c0".
    QByteArray arguments = layoutName(channels);
    for (int channel = 0; channel < channels; ++channel)
        arguments += "|c" + QByteArray::number(channel) + "=c0";
    return arguments;
}

bool valid(AudioMixGraph::Shape shape) { return shape.sampleRate > 0 && shape.channels > 0; }

// Rounds up, for a numerator of zero or more and a positive denominator.
qint64 ceilDivide(qint64 numerator, qint64 denominator) { return (numerator + denominator - 1) / denominator; }

// Frames in one block of silence; a gap of 10000 frames goes out as 4096, 4096 and 1808.
constexpr qint64 kSilenceFrames = 4096;

} // namespace

// sources, inputs, nextPTS and ended share one index, the input's number. The state lives on the
// heap, so moving the mix leaves these pointers valid.
struct AudioMixGraph::State {
    AV::FilterGraph graph;
    std::vector<AVFilterContext*> sources;   // owned by the graph
    AVFilterContext* sink = nullptr;         // owned by the graph
    std::vector<Shape> inputs;
    std::vector<qint64> nextPTS;             // frames given to each input, at its own rate
    std::vector<bool> ended;
    std::vector<float> silence;
    AV::Frame frame;
};

AudioMixGraph::AudioMixGraph(const std::vector<Shape>& inputs, Shape mix, bool limited)
    : m_state(std::make_unique<State>())
{
    // Positive rates matter later too: they are divisors in padEnded and seconds.
    if (inputs.empty() || !valid(mix) || !std::all_of(inputs.begin(), inputs.end(), valid))
        throw AudioFileError(AVERROR(EINVAL));
    AV::quietLogs();
    State& s = *m_state;
    s.graph.reset(avfilter_graph_alloc());
    if (!s.graph)
        throw AudioFileError(AVERROR(ENOMEM));
    s.inputs = inputs;
    s.nextPTS.assign(inputs.size(), 0);
    s.ended.assign(inputs.size(), false);
    s.frame = AV::makeFrame();
    AVFilterGraph* graph = s.graph.get();
    // Without normalizing, amix keeps each input at its own level.
    AVFilterContext* mixer = addFilter(graph, "amix", "mix",
                                       "inputs=" + QByteArray::number(qsizetype(inputs.size()))
                                           + ":normalize=0:duration=longest");
    int widest = 0;
    for (size_t input = 0; input < inputs.size(); ++input) {
        const Shape shape = inputs[input];
        const QByteArray rate = QByteArray::number(shape.sampleRate);
        const QByteArray number = QByteArray::number(qsizetype(input));
        // With a time base of 1/rate one tick is one frame, so nextPTS serves as the timestamp
        // unconverted.
        AVFilterContext* source = addFilter(graph, "abuffer", "in" + number,
                                            "time_base=1/" + rate + ":sample_rate=" + rate
                                                + ":sample_fmt=flt:channel_layout=" + layoutName(shape.channels));
        s.sources.push_back(source);
        AVFilterContext* last = source;
        // The spread has to come before aformat, which would otherwise have the mono input upmixed
        // by FFmpeg's rule.
        if (shape.channels == 1 && mix.channels > 1)
            last = follow(last, graph, "pan", "spread" + number, spreadArguments(mix.channels));
        if (shape.sampleRate != mix.sampleRate)
            last = follow(last, graph, "aresample", "rate" + number, QByteArray::number(mix.sampleRate));
        last = follow(last, graph, "aformat", "shape" + number, formatArguments(mix));
        AV::check(avfilter_link(last, 0, mixer, unsigned(input)));
        widest = std::max(widest, shape.channels);
    }
    // Sized for the input with the most channels, so one buffer serves them all: for inputs of 1
    // and 2 channels it holds 4096 * 2 samples.
    s.silence.assign(size_t(kSilenceFrames) * size_t(widest), 0.0f);
    AVFilterContext* last = mixer;
    if (limited)
        last = follow(last, graph, "alimiter", "limit", "level=0");
    // Whatever format the filters before it settle on, the sink must deliver interleaved float,
    // because drain reads data[0] as such.
    last = follow(last, graph, "aformat", "format", formatArguments(mix));
    s.sink = follow(last, graph, "abuffersink", "out", {});
    // Negotiates formats over the finished chain, so it comes after the last link and before the
    // first frame.
    AV::check(avfilter_graph_config(graph, nullptr));
}

AudioMixGraph::AudioMixGraph(AudioMixGraph&&) noexcept = default;
AudioMixGraph& AudioMixGraph::operator=(AudioMixGraph&&) noexcept = default;
AudioMixGraph::~AudioMixGraph() = default;

// `input` must be a valid index and `frames` at least 1, since av_frame_get_buffer refuses an
// empty audio frame. The samples are copied, so the caller may reuse its buffer on return.
void AudioMixGraph::append(int input, const float* samples, qint64 frames, const Receive& receive)
{
    State& s = *m_state;
    const size_t index = size_t(input);
    const Shape shape = s.inputs[index];
    AVFrame* frame = s.frame.get();
    av_frame_unref(frame);
    frame->format = AV_SAMPLE_FMT_FLT;
    frame->sample_rate = shape.sampleRate;
    frame->nb_samples = int(frames);
    av_channel_layout_default(&frame->ch_layout, shape.channels);
    frame->pts = s.nextPTS[index];
    // Counted before padEnded runs, so that the ended inputs are levelled to the end of this
    // block.
    s.nextPTS[index] += frames;
    AV::check(av_frame_get_buffer(frame, 0));
    std::memcpy(frame->data[0], samples, size_t(frames) * size_t(shape.channels) * sizeof(float));
    // The source takes the frame's buffers and leaves the frame blank.
    AV::check(av_buffersrc_add_frame(s.sources[index], frame));
    // Silence for an ended input also arrives through here; without this test padEnded and append
    // would call each other again.
    if (!s.ended[index])
        padEnded(receive);
    drain(receive);
}

// Does nothing for zero frames, which is what padEnded asks for when an input is already level.
void AudioMixGraph::appendSilence(size_t input, qint64 frames, const Receive& receive)
{
    while (frames > 0) {
        const qint64 count = std::min(kSilenceFrames, frames);
        append(int(input), m_state->silence.data(), count, receive);
        frames -= count;
    }
}

void AudioMixGraph::end(int input, const Receive& receive)
{
    m_state->ended[size_t(input)] = true;
    padEnded(receive);
}

double AudioMixGraph::seconds(int input) const
{
    return double(m_state->nextPTS[size_t(input)]) / m_state->inputs[size_t(input)].sampleRate;
}

// Counts at different rates can't be compared directly, so the input furthest along in time is
// found first and its position converted to each ended input's rate.
void AudioMixGraph::padEnded(const Receive& receive)
{
    State& s = *m_state;
    // amix waits for every open input: an input that ended early would hold the others' sound
    // in the graph until the end.
    size_t furthest = 0;
    for (size_t input = 1; input < s.inputs.size(); ++input) {
        // Cross-multiplied to compare seconds without rounding: 900 frames at 44100 Hz against
        // 1000 at 48000 Hz is 43200000 against 44100000, so the second is further.
        if (s.nextPTS[input] * s.inputs[furthest].sampleRate > s.nextPTS[furthest] * s.inputs[input].sampleRate)
            furthest = input;
    }
    for (size_t input = 0; input < s.inputs.size(); ++input) {
        if (!s.ended[input])
            continue;
        // Rounded up so that padding never stops short: 1000 frames at 48000 Hz are 918.75 at
        // 44100 Hz, so the target is 919, and an input at 900 gets 19 more.
        const qint64 target = ceilDivide(s.nextPTS[furthest] * s.inputs[input].sampleRate, s.inputs[furthest].sampleRate);
        appendSilence(input, target - s.nextPTS[input], receive);
    }
}

void AudioMixGraph::finish(const Receive& receive)
{
    State& s = *m_state;
    // amix drops what its first input still holds when that input ends before the others have
    // caught up. Padded with silence to one length and closed last, it gives all of it.
    std::fill(s.ended.begin(), s.ended.end(), true);
    padEnded(receive);
    // Counts down to input 0, which is closed last; the test precedes the decrement, so the
    // unsigned index ends the loop correctly.
    for (size_t input = s.sources.size(); input-- > 0;) {
        AV::check(av_buffersrc_close(s.sources[input], s.nextPTS[input], 0));
        drain(receive);
    }
}

// Can call `receive` several times or not at all. The samples are valid only during the call, and
// `receive` must not append to this mix, as that would release the frame it is reading.
void AudioMixGraph::drain(const Receive& receive)
{
    AVFrame* frame = m_state->frame.get();
    for (;;) {
        av_frame_unref(frame);
        const int result = av_buffersink_get_frame(m_state->sink, frame);
        // EAGAIN means the graph needs more input, EOF that it has given everything; both are
        // normal ends.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        AV::check(result);
        receive(reinterpret_cast<const float*>(frame->data[0]), frame->nb_samples);
    }
}

} // namespace pm
