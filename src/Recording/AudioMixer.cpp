#include "Recording/AudioMixer.h"

#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Platform/AudioFile/AudioMixGraph.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <optional>
#include <vector>

namespace pm {

namespace {

constexpr int kMonoBitRate = 64000;
constexpr int kBitRate = 128000;
constexpr qint64 kSilenceFrames = 4096;

// The frames a length of `frames` at `from` takes at `to`, rounded up.
qint64 framesAt(qint64 frames, int from, int to)
{
    return (frames * to + from - 1) / from;
}

// A failure inside the mix itself is the mix's, whatever FFmpeg called it.
template <typename Step>
void mixing(const Step& step)
{
    try {
        step();
    } catch (const AudioFileError&) {
        throw AudioMixer::MixError::renderFailed();
    }
}

// What the mix gives, cut at the render length and written to the file between steps, so
// that a write failure stays the file's own error.
class MixOutput {
public:
    MixOutput(AudioFileWriter& file, qint64 length, int channels)
        : m_file(file), m_remaining(length), m_channels(channels) {}

    AudioMixGraph::Receive receiver()
    {
        return [this](const float* samples, qint64 frames) {
            const qint64 kept = std::min(frames, m_remaining - qint64(m_pending.size()) / m_channels);
            if (kept > 0)
                m_pending.insert(m_pending.end(), samples, samples + kept * m_channels);
        };
    }

    void flush()
    {
        const qint64 frames = qint64(m_pending.size()) / m_channels;
        if (frames > 0)
            m_file.append(m_pending.data(), frames);
        m_remaining -= frames;
        m_pending.clear();
    }

    // The resampler may leave the mix a frame short of the length the inputs give, and a
    // damaged input gives less than it says.
    void padToEnd()
    {
        flush();
        const std::vector<float> silence(size_t(kSilenceFrames) * size_t(m_channels), 0.0f);
        while (m_remaining > 0) {
            const qint64 frames = std::min(m_remaining, kSilenceFrames);
            m_file.append(silence.data(), frames);
            m_remaining -= frames;
        }
    }

private:
    AudioFileWriter& m_file;
    qint64 m_remaining;
    int m_channels;
    std::vector<float> m_pending;
};

struct Inputs {
    std::vector<AudioFile> files;
    std::vector<AudioMixGraph::Shape> shapes;
    qint64 length = 0;   // frames at the output's rate
};

Inputs openInputs(const QStringList& paths, int rate)
{
    Inputs inputs;
    for (const QString& path : paths) {
        AudioFile file = AudioFile::open(path);
        if (file.frameCount() == 0)
            continue;
        inputs.length = std::max(inputs.length, framesAt(file.frameCount(), file.sampleRate(), rate));
        inputs.shapes.push_back({file.sampleRate(), file.channels()});
        inputs.files.push_back(std::move(file));
    }
    return inputs;
}

// The input that has had the least time so far, of those with sound left: the graph holds
// no more of the others than it must.
std::optional<size_t> nextInput(const AudioMixGraph& graph, const std::vector<bool>& ended)
{
    std::optional<size_t> next;
    for (size_t input = 0; input < ended.size(); ++input) {
        if (!ended[input] && (!next || graph.seconds(int(input)) < graph.seconds(int(*next))))
            next = input;
    }
    return next;
}

} // namespace

QString AudioMixer::MixError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::noAudio: return QCoreApplication::translate("AudioMixer", "There was no audio to mix.");
    case Kind::renderFailed: return QCoreApplication::translate("AudioMixer", "Mixing the audio failed.");
    }
    return {};
}

const char* AudioMixer::MixError::caseName() const
{
    switch (m_kind) {
    case Kind::noAudio: return "noAudio";
    case Kind::renderFailed: return "renderFailed";
    }
    Q_UNREACHABLE();
}

void AudioMixer::render(const QStringList& paths, const QString& output, quint32 channels, double sampleRate)
{
    const std::optional<int> wholeRate = AudioEncoding::wholeRate(sampleRate);
    if (channels == 0 || !wholeRate)
        throw MixError::renderFailed();
    const int rate = *wholeRate;
    Inputs inputs = openInputs(paths, rate);
    if (inputs.files.empty())
        throw MixError::noAudio();
    QFile::remove(output);
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::m4a;
    encoding.sampleRate = rate;
    encoding.channels = int(channels);
    encoding.bitRate = channels == 1 ? kMonoBitRate : kBitRate;
    AudioFileWriter file = AudioFileWriter::create(output, encoding);

    std::optional<AudioMixGraph> graph;
    mixing([&] { graph.emplace(inputs.shapes, AudioMixGraph::Shape{rate, int(channels)}, true); });
    MixOutput mix(file, inputs.length, int(channels));
    const AudioMixGraph::Receive receive = mix.receiver();
    std::vector<bool> ended(inputs.files.size(), false);
    while (const std::optional<size_t> input = nextInput(*graph, ended)) {
        const int index = int(*input);
        const bool more = inputs.files[*input].decodeNext([&](const float* samples, qint64 frames) {
            mixing([&] { graph->append(index, samples, frames, receive); });
        });
        if (!more) {
            ended[*input] = true;
            mixing([&] { graph->end(index, receive); });
        }
        mix.flush();
    }
    mixing([&] { graph->finish(receive); });
    mix.padToEnd();
    file.finish();
}

} // namespace pm
