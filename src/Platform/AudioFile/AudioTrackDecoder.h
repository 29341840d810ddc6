#pragma once
// Decodes one audio stream of an opened file to interleaved float in the stream's own channel
// layout, cut at the length the container gives. Owns the stream's decoder; one thread at a
// time. Only the folder's own sources include this; the C headers stay in the source.

#include <QtGlobal>
#include <functional>
#include <memory>
#include <span>

struct AVChannelLayout;
struct AVFormatContext;
struct AVPacket;

namespace pm {

class AudioTrackDecoder {
public:
    using Receive = std::function<void(const float* samples, qint64 frames)>;
    using ReceiveTrack = std::function<void(size_t track, const float* samples, qint64 frames)>;

    // Throws AudioFileError when the stream has no decoder or no usable rate or channels.
    AudioTrackDecoder(const AVFormatContext* input, int stream);
    AudioTrackDecoder(AudioTrackDecoder&&) noexcept;
    AudioTrackDecoder& operator=(AudioTrackDecoder&&) noexcept;
    ~AudioTrackDecoder();

    int stream() const;
    int sampleRate() const;
    int channels() const;
    const AVChannelLayout& layout() const;
    // Sample frames after the priming and the container's edit list; 0 when the file doesn't say.
    qint64 frameCount() const;

    // Reads `input` once to its end, hands each packet to the decoder of its stream (packets of
    // other streams are skipped) and flushes every decoder at the end. `receive` gets the index
    // in `tracks` with each piece. Throws AudioFileError.
    static void decodeAll(AVFormatContext* input, std::span<AudioTrackDecoder> tracks, const ReceiveTrack& receive);
    // One step of decodeAll: reads one packet, or at the end of `input` flushes every decoder
    // and returns false; must not be called again after that. Throws AudioFileError.
    static bool decodeNext(AVFormatContext* input, std::span<AudioTrackDecoder> tracks, const ReceiveTrack& receive);

private:
    void decode(const AVPacket* packet, const Receive& receive);
    void drain(const Receive& receive);

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace pm
