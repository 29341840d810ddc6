#pragma once
// Decodes an opened file on a thread of its own, from an exact frame on, brought to the sound
// output's rate, channels and encoding, into the ring the output reads; it runs ahead of the
// output only as far as the ring has room. Owns the file, the resampler and its thread.
// restart() and format() are for the main thread; finished() and wake() for any.

#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioFile/AudioResampler.h"
#include "Platform/AudioPlayer/SampleRing.h"

#include <QAudioFormat>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pm {

class PlaybackDecoder {
public:
    // `decoded` is called on the decoding thread after each piece put in the ring.
    PlaybackDecoder(AudioFile file, SampleRing& ring, std::function<void()> decoded);
    ~PlaybackDecoder();
    PlaybackDecoder(const PlaybackDecoder&) = delete;
    PlaybackDecoder& operator=(const PlaybackDecoder&) = delete;

    // Stops the decoding in progress, empties the ring and goes on from exactly `frame` in
    // `format`; without a format it decodes nothing. A file that can't be read from there counts
    // as played to its end.
    void restart(qint64 frame, const std::optional<QAudioFormat>& format);
    const std::optional<QAudioFormat>& format() const { return m_format; }

    // Everything from the last restart's frame to the file's end has gone into the ring.
    bool finished() const { return m_finished; }
    // The ring has more room: decoding goes on if it waited for that.
    void wake();

private:
    void run(const std::stop_token& stop);
    bool hasWork() const;
    void decodeStep();
    void put(const float* samples, qint64 frames);

    SampleRing& m_ring;
    std::function<void()> m_decoded;

    // The file and all that follows from its position; the decoding thread holds it for a step.
    std::mutex m_fileMutex;
    AudioFile m_file;
    std::optional<AudioResampler> m_resampler;
    std::optional<QAudioFormat> m_format;
    std::vector<float> m_samples;
    std::vector<char> m_bytes;

    std::atomic<bool> m_active{false};    // a format is set and the end not reached
    std::atomic<bool> m_finished{true};
    std::atomic<qsizetype> m_room{0};     // free bytes a step needs in the ring

    std::mutex m_waitMutex;
    std::condition_variable_any m_wake;
    std::jthread m_thread;   // last: it starts once everything above exists
};

} // namespace pm
