#pragma once
// Writes interleaved float audio into a new file with the given encoding (AAC .m4a, FLAC,
// WAV, AIFF or 16-bit CAF). Owns the muxer, encoder and the file until finish().
// One thread at a time.

#include "Platform/AudioFile/AudioEncoding.h"

#include <QString>
#include <memory>

struct AVFrame;

namespace pm {

class AudioFileWriter {
public:
    // Creates (or truncates) the file. Throws AudioFileError on a setting the codec
    // refuses or a file that can't be created.
    static AudioFileWriter create(const QString& path, const AudioEncoding& encoding);

    AudioFileWriter(AudioFileWriter&&) noexcept;
    AudioFileWriter& operator=(AudioFileWriter&&) noexcept;
    ~AudioFileWriter();

    // `frames` frames of encoding.channels samples each. Throws AudioFileError, at once and
    // every time once a write to the file has failed.
    void append(const float* samples, qint64 frames);
    // Hands everything appended so far to the file (the system's cache, not the disk), so that
    // a reader, or what is left after a crash, finds it there. An encoder that works in blocks
    // of a fixed size (AAC, FLAC) keeps its last incomplete block. Throws AudioFileError.
    void flush();
    // Flushes the encoder and completes the file; nothing may be appended afterwards.
    void finish();

private:
    struct State;
    explicit AudioFileWriter(std::unique_ptr<State> state);

    // Hands the samples of the block being filled to the encoder, however few.
    void encodeQueued();
    void send(const AVFrame* frame);

    std::unique_ptr<State> m_state;
};

} // namespace pm
