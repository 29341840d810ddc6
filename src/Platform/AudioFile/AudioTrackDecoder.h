#pragma once
// Decodes one audio stream of an opened file to interleaved float in the stream's own channel
// layout, to the end of the stream or cut at the length it is given: the whole file pushed in
// one pass, or pulled from any frame on. A packet the decoder refuses loses its
// own audio only. Owns the stream's decoder and what it decoded ahead of a pull; one thread
// at a time. Only the folder's own sources include this; the C headers stay in the source.

#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <span>

struct AVChannelLayout;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace pm {

class AudioTrackDecoder {
public:
    using Receive = std::function<void(const float* samples, qint64 frames)>;
    using ReceiveTrack = std::function<void(size_t track, const float* samples, qint64 frames)>;

    // `length`: the frames handed out from the first on, none for all the stream decodes to.
    // `placedByTime`: the packets' times place the decoded audio, so a seek may go by them.
    // Throws AudioFileError when the stream has no decoder, no usable rate or channels, or
    // settings the decoder refuses.
    AudioTrackDecoder(const AVFormatContext* input, int stream, std::optional<qint64> length, bool placedByTime);
    AudioTrackDecoder(AudioTrackDecoder&&) noexcept;
    AudioTrackDecoder& operator=(AudioTrackDecoder&&) noexcept;
    ~AudioTrackDecoder();

    int stream() const;
    int sampleRate() const;
    int channels() const;
    const AVChannelLayout& layout() const;
    // The length it was given; 0 without one.
    qint64 frameCount() const;

    // Reads `input` once to its end, hands each packet to the decoder of its stream (packets of
    // other streams are skipped) and flushes every decoder at the end. `receive` gets the index
    // in `tracks` with each piece. Throws AudioFileError, also when a decoder refused every
    // packet.
    static void decodeAll(AVFormatContext* input, std::span<AudioTrackDecoder> tracks, const ReceiveTrack& receive);
    // One step of decodeAll: reads one packet, or at the end of `input` flushes every decoder
    // and returns false; must not be called again after that. Throws AudioFileError.
    static bool decodeNext(AVFormatContext* input, std::span<AudioTrackDecoder> tracks, const ReceiveTrack& receive);

    // Positions `input` so that the next frames read begin at exactly `frame` of the audible
    // audio, priming taken off; at or past the length, reads give nothing. False, with nothing
    // done, when the frame lies too near the start to be reached by a seek (demuxers and
    // decoders take off the priming exactly only when the stream is read from its beginning)
    // or the packets' times don't place the audio: the caller reads from a fresh decoder with
    // skipTo(). Throws AudioFileError.
    bool seek(AVFormatContext* input, qint64 frame);
    // On a decoder that hasn't read yet: the frames before `frame` are decoded and dropped.
    void skipTo(qint64 frame);
    // Up to `frames` frames from the position on; fewer at the end, or when misplaced().
    // Packets of other streams are skipped. Throws AudioFileError.
    qint64 read(AVFormatContext* input, float* samples, qint64 frames);
    // A seek landed where the decoded frames can't be placed (they carry no time, or lie
    // after the target): the caller reads from a fresh decoder with skipTo(target()).
    bool misplaced() const;
    qint64 target() const;

private:
    void decode(const AVPacket* packet, const Receive& receive);
    void drain(const Receive& receive);
    void hand(const float* samples, qint64 frames, qint64 first, const Receive& receive);
    bool place(const AVFrame* frame);
    void decodeNextPacket(AVFormatContext* input, const Receive& receive);

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace pm
