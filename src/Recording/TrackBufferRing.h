#pragma once
// Carries sample buffers from one real-time producer to one consumer without a lock: each
// buffer's interleaved float samples, shape and host time go into storage allocated up
// front, whose samples are neither cleared nor touched by the allocation (a recording's start
// doesn't wait for seconds of samples to be zeroed) until prefault() or the producer does.
// Owns that storage. push() on the producer's thread (real-time safe: no lock, allocation or
// system call); pop() and prefault() on the consumer's thread.

#include <QtGlobal>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace pm {

class TrackBufferRing {
public:
    struct Header {
        qint64 frames = 0;
        int channels = 0;
        int sampleRate = 0;
        std::optional<quint64> hostTime;   // nanoseconds, of the first frame
    };

    // Room for `samples` floats in all and `buffers` buffers at a time.
    TrackBufferRing(qint64 samples, int buffers);
    TrackBufferRing(const TrackBufferRing&) = delete;
    TrackBufferRing& operator=(const TrackBufferRing&) = delete;

    // Copies frames × channels samples in; false, and nothing kept, when there is no room.
    bool push(const Header& header, const float* samples) noexcept;
    // The oldest buffer, its samples copied into `samples` (resized to fit); absent when empty.
    std::optional<Header> pop(std::vector<float>& samples);
    // The most samples held at once so far; any thread.
    quint64 mostHeld() const { return m_mostHeld.load(std::memory_order_relaxed); }
    // Has the system map the samples' memory now, so that the producer's first pushes don't
    // wait for it; what is held is left as it is.
    void prefault() noexcept;

private:
    struct Entry {
        Header header;
        quint64 start = 0;   // position of its first sample, counted from the beginning
    };

    const quint64 m_capacity;  // samples
    const std::unique_ptr<float[]> m_samples;
    std::vector<Entry> m_entries;
    // Positions counted from the beginning, never wrapped; each written by one side only.
    quint64 m_samplesWritten = 0;                          // producer's own
    alignas(64) std::atomic<quint64> m_entriesWritten{0};  // producer publishes
    alignas(64) std::atomic<quint64> m_samplesRead{0};     // consumer releases
    std::atomic<quint64> m_entriesRead{0};
    std::atomic<quint64> m_mostHeld{0};   // written by the producer only
};

} // namespace pm
