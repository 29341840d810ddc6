#pragma once
// Turns the buffers one capture delivers into one 16-bit CAF track that stays on the host
// clock: silence where the source fell behind, frames dropped where it ran ahead, other rates
// and channel counts converted. Measures peaks and a level series on the way. Keeps the file
// current on the disk, so that a crash loses at most the last moments. Owns the file, a
// serial queue that writes it, the ring that feeds the queue and a worker that syncs the file.
// append() is called on PipeWire's real-time thread; the rest on the owner's thread.

#include "Recording/TrackSummary.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace pm {

class TrackWriter {
public:
    using Summary = TrackSummary;

    // Interleaved float samples as a capture delivers them; not owned.
    struct Buffer {
        const float* samples = nullptr;
        qint64 frames = 0;
        int channels = 0;
        int sampleRate = 0;
    };

    // How often what was written is handed to the system and synced to the disk.
    static constexpr std::chrono::milliseconds kFlushInterval{500};

    // Creates the file. startHostTime: the recording's common start, CLOCK_MONOTONIC
    // nanoseconds. flushInterval: none leaves the file to the muxer's own buffering (what the
    // benchmark compares with). Throws AudioSystemError when no format has the rate and
    // channels, or the file's own AudioFileError.
    TrackWriter(const QString& url, double sampleRate, quint32 channels, quint64 startHostTime,
                std::optional<std::chrono::milliseconds> flushInterval = kFlushInterval);
    TrackWriter(const TrackWriter&) = delete;
    TrackWriter& operator=(const TrackWriter&) = delete;
    // Finishes the track when finish() wasn't called.
    ~TrackWriter();

    double sampleRate() const;
    int channels() const;

    // Real-time safe: copies the samples and the host time of their first frame into the ring
    // and returns; no lock, allocation or log. False when the buffer is dropped: the writer is
    // finished, the buffer is empty, or the ring is full (the clock check of a later buffer
    // then fills the gap).
    bool append(const Buffer& buffer, std::optional<quint64> hostTime) noexcept;

    // Waits until every buffer appended before it is written, closes the file and returns
    // the summary; later buffers are dropped. Callers stop the capture first.
    Summary finish();

    // The largest absolute sample written since the previous call; any thread.
    float takeRecentPeak();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace pm
