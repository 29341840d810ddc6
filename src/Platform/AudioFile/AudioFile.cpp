#include "Platform/AudioFile/AudioFile.h"

#include "Platform/AudioFile/AVHandles.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioTrackDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <optional>

namespace pm {

struct AudioFile::State {
    AV::Input input;
    std::optional<AudioTrackDecoder> track;
    bool ended = false;
};

namespace {

AudioFile::Format formatOf(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_AAC: return AudioFile::Format::aac;
    case AV_CODEC_ID_ALAC: return AudioFile::Format::alac;
    case AV_CODEC_ID_FLAC: return AudioFile::Format::flac;
    case AV_CODEC_ID_MP3: return AudioFile::Format::mp3;
    case AV_CODEC_ID_OPUS: return AudioFile::Format::opus;
    case AV_CODEC_ID_VORBIS: return AudioFile::Format::vorbis;
    default:
        if (codec >= AV_CODEC_ID_FIRST_AUDIO && codec < AV_CODEC_ID_ADPCM_IMA_QT)
            return AudioFile::Format::linearPCM;
        return AudioFile::Format::other;
    }
}

} // namespace

AudioFile::AudioFile(std::unique_ptr<State> state) : m_state(std::move(state)) {}
AudioFile::AudioFile(AudioFile&&) noexcept = default;
AudioFile& AudioFile::operator=(AudioFile&&) noexcept = default;
AudioFile::~AudioFile() = default;

AudioFile AudioFile::open(const QString& path)
{
    auto state = std::make_unique<State>();
    state->input = AV::openInput(path);
    const int stream = av_find_best_stream(state->input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AV::check(stream);
    state->track.emplace(state->input.get(), stream);
    return AudioFile(std::move(state));
}

qint64 AudioFile::frameCount() const { return m_state->track->frameCount(); }
int AudioFile::sampleRate() const { return m_state->track->sampleRate(); }
int AudioFile::channels() const { return m_state->track->channels(); }

AudioFile::Format AudioFile::format() const
{
    return formatOf(m_state->input->streams[m_state->track->stream()]->codecpar->codec_id);
}

void AudioFile::decode(const std::function<void(const float*, qint64)>& receive)
{
    while (decodeNext(receive)) {
    }
}

bool AudioFile::decodeNext(const std::function<void(const float*, qint64)>& receive)
{
    if (m_state->ended)
        return false;
    m_state->ended = !AudioTrackDecoder::decodeNext(m_state->input.get(), std::span(&*m_state->track, 1),
                                                    [&](size_t, const float* samples, qint64 frames) { receive(samples, frames); });
    return !m_state->ended;
}

std::vector<float> AudioFile::decodeAll()
{
    std::vector<float> samples;
    samples.reserve(size_t(std::max<qint64>(frameCount(), 0)) * size_t(channels()));
    decode([&](const float* data, qint64 frames) { samples.insert(samples.end(), data, data + frames * channels()); });
    return samples;
}

} // namespace pm
