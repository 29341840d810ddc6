#pragma once
// Plays one audio file on the default sound output. Its length and any failure to open it are
// known at once; a position set is exact to the frame; the position read is the frame playback
// started from plus the frames the output has played since, taken from its processed time
// (what the sound server played, its latency taken off) and never beyond what it was handed.
// Owns the file's decoder with its thread, the ring and the sound output. Main thread.

#include "Platform/AudioPlayer/AudioPlayer.h"
#include "Platform/AudioPlayer/PlaybackDecoder.h"
#include "Platform/AudioPlayer/PlaybackDevice.h"
#include "Platform/AudioPlayer/SampleRing.h"
#include "Platform/AudioPlayer/SinkFormat.h"

#include <memory>
#include <optional>

class QAudioSink;

namespace pm {

class AudioFilePlayer final : public AudioPlayer {
public:
    // Throws AudioFileError when the file can't be opened or holds no audio.
    static std::unique_ptr<AudioFilePlayer> open(const QString& path);
    static AudioPlayer::Open opener();

    ~AudioFilePlayer() override;

    qint64 frameCount() const { return m_frames; }
    int sampleRate() const { return m_rate; }

    double duration() const override;
    double currentTime() const override;
    void setCurrentTime(double seconds) override;
    bool play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() const override;

private:
    explicit AudioFilePlayer(AudioFile file);

    qint64 playedOutputFrames() const;
    qint64 position() const;
    bool reachedEnd() const;
    bool cutOff() const;
    // Notes an end or a cut-off that happened since the last call.
    void settle();
    // Stops the output and keeps decoding ready to play from `frame`.
    void halt(qint64 frame);
    bool startOutput(const SinkFormat& sink);

    qint64 m_frames = 0;
    int m_rate = 1;
    qint64 m_start = 0;   // the frame playback started from, or starts from when it plays
    bool m_playing = false;
    std::optional<SinkFormat> m_sinkFormat;   // the one m_sink was made for
    SampleRing m_ring;
    PlaybackDevice m_device;
    std::unique_ptr<QAudioSink> m_sink;
    PlaybackDecoder m_decoder;   // last: its thread goes first
};

} // namespace pm
