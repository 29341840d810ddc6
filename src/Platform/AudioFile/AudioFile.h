#pragma once
// An audio file opened for reading: its length in sample frames (what its stream decodes to,
// encoder priming and an MP4 edit list taken off; never a length a header states), sample
// rate, channels and format, and its audio decoded to interleaved float from any frame on, to
// the end of the stream. Owns the demuxer and decoder; one thread at a time.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct AVChannelLayout;

namespace pm {

class AudioFile {
public:
    enum class Format { aac, alac, flac, linearPCM, mp3, opus, vorbis, other };

    // Throws AudioFileError when the file can't be opened or holds no decodable audio. A file
    // whose container keeps no timeline of its packets (all but MP4) is decoded through once
    // to measure it.
    static AudioFile open(const QString& path);

    AudioFile(AudioFile&&) noexcept;
    AudioFile& operator=(AudioFile&&) noexcept;
    ~AudioFile();

    qint64 frameCount() const;
    int sampleRate() const;
    int channels() const;
    Format format() const;
    // Which channel is which, for the folder's converters.
    const AVChannelLayout& channelLayout() const;

    // The next frame read is exactly `frame` of the audible audio, the encoder's priming
    // not counted; at or past the end, reads give nothing. Throws AudioFileError.
    void seek(qint64 frame);
    // Up to `frames` frames from the position on, interleaved float at the file's rate and
    // channels; fewer only at the end, 0 there. Throws AudioFileError.
    qint64 read(float* samples, qint64 frames);

    // Hands the decoded audio from the position on to `receive` piece by piece; from the
    // first frame the pieces add up to frameCount() unless the file is damaged. Throws
    // AudioFileError.
    void decode(const std::function<void(const float* samples, qint64 frames)>& receive);
    // The same a step at a time: hands what the next packet decodes to, possibly nothing;
    // false once the whole file has been handed out. Throws AudioFileError.
    bool decodeNext(const std::function<void(const float* samples, qint64 frames)>& receive);
    std::vector<float> decodeAll();

private:
    struct State;
    explicit AudioFile(std::unique_ptr<State> state);
    static std::unique_ptr<State> opened(const QString& path, std::optional<qint64> length);
    void readFromStart(qint64 frame);

    std::unique_ptr<State> m_state;
};

} // namespace pm
