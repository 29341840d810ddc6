/*
 * Takes buffers from a capture thread through a ring and writes them to a file on a serial queue.
 * append() pushes a buffer and bumps a wake counter; the queue's long job drains the ring,
 * converts each buffer to the track's format, compares its host time with the frames written so
 * far, and pads or trims before writing. A second worker periodically asks the queue for a flush
 * and syncs the file itself. finish() shuts these down in a fixed order: new buffers, the syncing
 * worker, the long job, then the file.
 */
#include "Recording/TrackWriter.h"

#include "AudioSystem/AudioSystemError.h"
#include "Core/Log.h"
#include "Foundation/DoubleText.h"
#include "Foundation/SerialQueue.h"
#include "Platform/AudioFile/AudioFileError.h"
#include "Platform/AudioFile/AudioFileWriter.h"
#include "Platform/AudioFile/AudioReshaper.h"
#include "Platform/FileDescriptor.h"
#include "Recording/LevelSeries.h"
#include "Recording/TrackBufferRing.h"

#include <QFileInfo>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <stop_token>
#include <thread>
#include <unistd.h>

namespace pm {

namespace {

// Differences up to this size are left alone in both directions, so ordinary timing jitter causes
// neither silence nor cuts. At 48000 Hz it is 2400 frames.
constexpr double kDriftToleranceSeconds = 0.05;
constexpr qint64 kSilenceChunkFrames = 16384;
// A host-time jump this large is a clock fault, not a gap to fill.
constexpr double kLongestGapSeconds = 12.0 * 3600;
// Room between the real-time thread and the disk; a longer stall drops buffers.
constexpr double kRingSeconds = 10;
// A second limit beside the sample room, and either can fill first: at 48000 Hz, 10 seconds are
// 480000 frames, so buffers averaging under about 59 frames run out of entries before samples.
constexpr int kRingBuffers = 8192;

// A view of samples in the track's format, owned elsewhere: it points into `popped` or `converted`
// and holds until that vector is next changed.
struct Piece {
    const float* samples = nullptr;
    qint64 frames = 0;
};

// Runs before the State is built, so a refused format leaves no file behind.
void checkFormat(double sampleRate, quint32 channels)
{
    if (channels == 0 || !AudioEncoding::wholeRate(sampleRate)) {
        const QString operation = QStringLiteral("Creating a %1-channel %2 Hz format").arg(channels).arg(DoubleText::text(sampleRate));
        throw AudioSystemError(AudioSystemError::Status::unsupported, operation);
    }
}

AudioFileWriter createFile(const QString& url, double sampleRate, quint32 channels)
{
    AudioEncoding encoding;
    encoding.container = AudioEncoding::Container::caf;
    encoding.sampleRate = int(sampleRate);
    encoding.channels = int(channels);
    encoding.bitsPerSample = 16;
    return AudioFileWriter::create(url, encoding);
}

// `count` is in samples, not frames: callers multiply by the channels. Gives 0 for an empty range.
float peakOf(const float* samples, qint64 count)
{
    float peak = 0;
    for (qint64 i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// Keeps the larger value even while takeRecentPeak() resets it. If 0.4 was loaded, the candidate
// is 0.5 and a reader swaps in 0, the exchange fails, reloads 0 and tries again, so 0.5 isn't
// lost.
void raise(std::atomic<float>& value, float candidate)
{
    float current = value.load(std::memory_order_relaxed);
    while (candidate > current && !value.compare_exchange_weak(current, candidate, std::memory_order_relaxed)) {
    }
}

} // namespace

// Everything the threads share, at one address for the writer's whole life, since both threads'
// jobs hold a plain pointer to it. Members are initialised in the order declared here and
// destroyed in reverse, so moving one can break startup or shutdown.
struct TrackWriter::State {
    State(const QString& url, double sampleRate, quint32 channels, quint64 startHostTime);

    // The queue's one long job: writes what the ring brings until the writer closes.
    void drainUntilClosed();
    void drainRing();
    void flushFile();
    // The syncing worker's job: asks the queue to hand the file to the system and syncs what
    // the previous request handed over, once per interval.
    void keepOnDisk(const std::stop_token& stop, std::chrono::milliseconds interval);
    void write(const TrackBufferRing::Header& header, const std::vector<float>& samples);
    std::optional<Piece> resampled(const TrackBufferRing::Header& header, const std::vector<float>& samples);
    void writeSilence(qint64 frames);
    void logOnce(const QString& text);
    Summary close();

    QString url;
    QString fileName;
    double sampleRate;
    int channels;
    qint64 startNanos;
    qint64 driftTolerance;
    TrackBufferRing ring;
    std::atomic<bool> accepting{true};
    // Separate from `accepting`, because finish() must refuse new buffers first and end the
    // queue's job later.
    std::atomic<bool> closing{false};
    std::atomic<bool> flushDue{false};
    // A counter rather than a flag: each bump changes the value, so the queue needn't reset
    // anything and can't erase a wake that arrives meanwhile.
    std::atomic<quint32> wake{0};
    std::atomic<float> recentPeak{0};

    // The queue's own from here on.
    std::optional<AudioFileWriter> file;
    // The track's position on the clock: inserted silence counts, refused frames don't. write()
    // measures drift against it.
    qint64 framesWritten = 0;
    int bufferCount = 0;
    float peak = 0;
    bool didLogWriteError = false;
    int failedBufferCount = 0;
    qint64 lostFrameCount = 0;
    QString firstError;
    LevelSeries levels;
    struct Converter {
        int sampleRate;
        int channels;
        AudioReshaper reshaper;
    };
    std::optional<Converter> converter;
    // These vectors live here so that their memory is reused from one buffer to the next.
    std::vector<float> popped;
    std::vector<float> converted;
    std::vector<float> silence;

    // The syncing worker's own: the track and its folder, opened for syncing only.
    std::optional<FileDescriptor> syncedFile;
    std::optional<FileDescriptor> syncedFolder;

    // Last, so that their threads have stopped before the rest goes; the worker first.
    SerialQueue queue;
    std::jthread syncing;
};

// The file is created before `syncedFile` opens it, since O_RDONLY alone doesn't create one. The
// queue comes after `fileName`, which its name uses.
TrackWriter::State::State(const QString& url, double sampleRate, quint32 channels, quint64 startHostTime)
    : url(url)
    , fileName(QFileInfo(url).fileName())
    , sampleRate(sampleRate)
    , channels(int(channels))
    , startNanos(qint64(startHostTime))
    , driftTolerance(qint64(kDriftToleranceSeconds * sampleRate))
    , ring(qint64(kRingSeconds * sampleRate) * qint64(channels), kRingBuffers)
    , file(createFile(url, sampleRate, channels))
    , levels(LevelSeries::ofTrack(sampleRate, int(channels)))
    , syncedFile(FileDescriptor::open(url, O_RDONLY))
    , syncedFolder(FileDescriptor::open(QFileInfo(url).absolutePath(), O_RDONLY | O_DIRECTORY))
    , queue(QStringLiteral("Parleyminder.TrackWriter.") + fileName)
{
}

TrackWriter::TrackWriter(const QString& url, double sampleRate, quint32 channels, quint64 startHostTime,
                         std::optional<std::chrono::milliseconds> flushInterval)
{
    checkFormat(sampleRate, channels);
    m_state = std::make_unique<State>(url, sampleRate, channels, startHostTime);
    State* state = m_state.get();
    // The ring's memory is mapped on the queue, so the constructor doesn't wait for it. The job
    // then occupies the queue until finish() sets `closing`.
    state->queue.async([state] {
        state->ring.prefault();
        state->drainUntilClosed();
    });
    if (flushInterval)
        state->syncing = std::jthread([state, interval = *flushInterval](const std::stop_token& stop) {
            state->keepOnDisk(stop, interval);
        });
}

// `closing` tells whether finish() already ran. Without this call the queue's job would never see
// a reason to return.
TrackWriter::~TrackWriter()
{
    if (!m_state->closing.load())
        finish();
}

double TrackWriter::sampleRate() const { return m_state->sampleRate; }
int TrackWriter::channels() const { return m_state->channels; }

bool TrackWriter::append(const Buffer& buffer, std::optional<quint64> hostTime) noexcept
{
    State& s = *m_state;
    if (!s.accepting.load(std::memory_order_acquire) || !buffer.samples || buffer.frames <= 0 || buffer.channels <= 0)
        return false;
    if (!s.ring.push({buffer.frames, buffer.channels, buffer.sampleRate, hostTime}, buffer.samples))
        return false;
    // Bumped after the push, so that a queue woken by the new value finds the buffer in the ring.
    s.wake.fetch_add(1, std::memory_order_release);
    s.wake.notify_one();
    return true;
}

// The order matters. The syncing worker is joined while the queue still runs, so no flush request
// comes after closing. The bump after `closing` wakes a queue that sleeps on an empty ring.
// close() is queued behind the long job and so runs once that has drained the ring and returned.
TrackWriter::Summary TrackWriter::finish()
{
    State& s = *m_state;
    s.accepting.store(false, std::memory_order_release);
    if (s.syncing.joinable()) {
        s.syncing.request_stop();
        s.syncing.join();
    }
    s.closing.store(true, std::memory_order_release);
    s.wake.fetch_add(1, std::memory_order_release);
    s.wake.notify_one();
    Summary summary;
    s.queue.sync([&] { summary = s.close(); });
    return summary;
}

// Reading and resetting are one step, so a peak raised in between is kept for the next call.
float TrackWriter::takeRecentPeak() { return m_state->recentPeak.exchange(0); }

void TrackWriter::State::drainUntilClosed()
{
    for (;;) {
        // Read before draining: a buffer pushed after the drain changes it, so the wait
        // below can't miss it.
        const quint32 seen = wake.load(std::memory_order_acquire);
        drainRing();
        if (flushDue.exchange(false, std::memory_order_acq_rel))
            flushFile();
        if (closing.load(std::memory_order_acquire)) {
            // Drains once more because a buffer may arrive after the first drain and before
            // `closing` is seen. Having read `closing` with acquire, this pass sees what was
            // pushed before finish() set it.
            drainRing();
            return;
        }
        wake.wait(seen, std::memory_order_acquire);
    }
}

void TrackWriter::State::drainRing()
{
    while (const std::optional<TrackBufferRing::Header> header = ring.pop(popped))
        write(*header, popped);
}

// A failed flush is noted as an error but counts no lost buffers, as it can't be tied to one of
// them.
void TrackWriter::State::flushFile()
{
    if (!file)
        return;
    try {
        file->flush();
    } catch (const AudioFileError& error) {
        if (firstError.isEmpty())
            firstError = error.localizedDescription();
        logOnce(QStringLiteral("Writing %1 failed: %2").arg(fileName, error.localizedDescription()));
    }
}

void TrackWriter::State::keepOnDisk(const std::stop_token& stop, std::chrono::milliseconds interval)
{
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock lock(mutex);
    auto next = std::chrono::steady_clock::now() + interval;
    for (;;) {
        // The predicate is always false, so a spurious wake goes back to waiting: only the
        // deadline or a stop request ends it. The mutex guards no data; the condition variable
        // needs a lock.
        stopped.wait_until(lock, stop, next, [] { return false; });
        if (stop.stop_requested())
            return;
        flushDue.store(true, std::memory_order_release);
        wake.fetch_add(1, std::memory_order_release);
        wake.notify_one();
        // A sync can take long on a busy disk: here it holds up neither capture nor writing.
        if (syncedFile)
            ::fdatasync(syncedFile->get());
        // The folder once, so that the new file's name survives a power loss too.
        if (syncedFolder) {
            ::fsync(syncedFolder->get());
            syncedFolder.reset();
        }
        const auto now = std::chrono::steady_clock::now();
        // Keeps a steady beat but skips missed ones. With 500 ms, a deadline of 1000 and a sync
        // ending at 1200, the next is 1500; if it ends at 2300, 1500 has passed and the next is
        // 2800.
        next += interval;
        if (next < now)
            next = now + interval;
    }
}

void TrackWriter::State::write(const TrackBufferRing::Header& header, const std::vector<float>& samples)
{
    if (!file)
        return;
    // Converted before the clock check, so that drift and piece length are both in the track's
    // frames.
    std::optional<Piece> piece = resampled(header, samples);
    if (!piece)
        return;
    if (header.hostTime) {
        // The signed subtraction lets a buffer stamped before the start give a negative time
        // instead of a huge one.
        const double elapsed = double(qint64(*header.hostTime) - startNanos) / 1e9;
        // Where the buffer belongs minus where the file ends. At 48000 Hz, 2 s after the start is
        // frame 96000; with 90000 written the drift is 6000, and that much silence goes in first.
        const qint64 drift = std::llround(elapsed * sampleRate) - framesWritten;
        if (drift > driftTolerance) {
            writeSilence(drift);
        } else if (drift < -driftTolerance) {
            // The audio overlaps what is already written. With a drift of -6000, a 1024-frame
            // piece is dropped whole, while one of 8000 loses its first 6000 frames and keeps
            // 2000.
            if (-drift >= piece->frames)
                return;
            piece->samples += -drift * channels;
            piece->frames += drift;
        }
    }
    const float bufferPeak = peakOf(piece->samples, piece->frames * channels);
    peak = std::max(peak, bufferPeak);
    raise(recentPeak, bufferPeak);
    ++bufferCount;
    levels.add(piece->samples, piece->frames);
    try {
        file->append(piece->samples, piece->frames);
        framesWritten += piece->frames;
    } catch (const AudioFileError& error) {
        // The frames are lost; the next buffer's clock check fills the gap with silence.
        ++failedBufferCount;
        lostFrameCount += piece->frames;
        if (firstError.isEmpty())
            firstError = error.localizedDescription();
        logOnce(QStringLiteral("Writing %1 failed: %2").arg(fileName, error.localizedDescription()));
    }
}

// Returns the input itself when the format already matches, without a copy. Absent means nothing
// to write: the converter couldn't be made, it failed, or it gave no output for this buffer yet.
std::optional<Piece> TrackWriter::State::resampled(const TrackBufferRing::Header& header, const std::vector<float>& samples)
{
    if (header.sampleRate == int(sampleRate) && header.channels == channels)
        return Piece{samples.data(), header.frames};
    // Rebuilt only when the source's rate or channel count changes; otherwise the filter state
    // carries over, so consecutive buffers join smoothly.
    if (!converter || converter->sampleRate != header.sampleRate || converter->channels != header.channels) {
        converter.reset();
        try {
            converter.emplace(Converter{header.sampleRate, header.channels,
                                        AudioReshaper(header.sampleRate, header.channels, int(sampleRate), channels)});
        } catch (const AudioFileError&) {
            return std::nullopt;
        }
    }
    converted.clear();
    try {
        // Never flushed: the resampler keeps its filter state for the next buffer.
        converter->reshaper.push(samples.data(), header.frames, [&](const float* out, qint64 frames) {
            converted.insert(converted.end(), out, out + frames * channels);
        });
    } catch (const AudioFileError& error) {
        logOnce(QStringLiteral("Resampling for %1 failed: %2").arg(fileName, error.localizedDescription()));
        return std::nullopt;
    }
    if (converted.empty())
        return std::nullopt;
    return Piece{converted.data(), qint64(converted.size()) / channels};
}

void TrackWriter::State::writeSilence(qint64 frames)
{
    // Nothing is inserted for such a gap; write() still appends the buffer right after the
    // existing frames.
    if (double(frames) >= sampleRate * kLongestGapSeconds)
        return;
    silence.resize(size_t(kSilenceChunkFrames) * size_t(channels), 0.0f);
    while (frames > 0) {
        // Bounds the zero buffer's size: 40000 frames are written as 16384, 16384 and 7232.
        const qint64 chunk = std::min(frames, kSilenceChunkFrames);
        try {
            file->append(silence.data(), chunk);
        } catch (const AudioFileError&) {
            // `framesWritten` covers just the chunks that succeeded, so a later buffer's clock
            // check sees the rest as still missing.
            return;
        }
        levels.addSilence(chunk);
        framesWritten += chunk;
        frames -= chunk;
    }
}

// One flag serves flushing, writing and resampling, so a track logs its first such failure and
// stays quiet after it, even on a disk that refuses each buffer.
void TrackWriter::State::logOnce(const QString& text)
{
    if (didLogWriteError)
        return;
    didLogWriteError = true;
    Log::audio().error(text);
}

// Runs on the queue after the last drain. An error while finishing the file is kept in the summary
// rather than thrown, so the caller still gets the figures.
TrackWriter::Summary TrackWriter::State::close()
{
    if (file) {
        try {
            file->finish();
        } catch (const AudioFileError& error) {
            if (firstError.isEmpty())
                firstError = error.localizedDescription();
        }
        file.reset();
    }
    levels.finish();
    // Filled by position: the order must match the fields of TrackSummary.
    return {url, framesWritten, sampleRate, peak, bufferCount, levels.levels(), LevelSeries::kFrameSeconds,
            failedBufferCount, lostFrameCount, firstError,
            double(ring.mostHeld()) / double(channels) / sampleRate};
}

} // namespace pm
