#pragma once
// An audio file opened for reading: its exact length in sample frames (encoder priming and
// the container's edit list taken off), sample rate, channels and format, and its audio
// decoded to interleaved float. Owns the demuxer and decoder; one thread at a time.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace pm {

class AudioFile {
public:
    enum class Format { aac, alac, flac, linearPCM, mp3, opus, vorbis, other };

    // Throws AudioFileError when the file can't be opened or holds no decodable audio.
    static AudioFile open(const QString& path);

    AudioFile(AudioFile&&) noexcept;
    AudioFile& operator=(AudioFile&&) noexcept;
    ~AudioFile();

    qint64 frameCount() const;
    int sampleRate() const;
    int channels() const;
    Format format() const;

    // Hands the decoded audio, interleaved float at the file's rate and channels, to
    // `receive` piece by piece, from the first frame; the pieces add up to frameCount()
    // unless the file is damaged. Throws AudioFileError. Reads the file once.
    void decode(const std::function<void(const float* samples, qint64 frames)>& receive);
    // The same a step at a time: hands what the next packet decodes to, possibly nothing;
    // false once the whole file has been handed out. Throws AudioFileError.
    bool decodeNext(const std::function<void(const float* samples, qint64 frames)>& receive);
    std::vector<float> decodeAll();

private:
    struct State;
    explicit AudioFile(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

} // namespace pm
