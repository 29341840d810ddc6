/*
 * Turns interleaved samples and silent gaps into one RMS value per level frame. Sound and silence
 * fill the same open frame, so they may alternate within it, and the frame is closed the moment it
 * is full. Between calls the open count therefore stays below the frame length. finish() belongs
 * after the last input, since it closes a partial frame as if it were whole.
 */
#include "Recording/LevelSeries.h"

#include <algorithm>
#include <cmath>

namespace pm {

namespace {

// Single precision within a chunk, as the sums are added to the frame's double total.
float sumOfSquares(const float* samples, qint64 count)
{
    float sum = 0;
    for (qint64 i = 0; i < count; ++i)
        sum += samples[i] * samples[i];
    return sum;
}

} // namespace

LevelSeries::LevelSeries(qint64 framesPerLevel, int channels)
    : m_framesPerLevel(std::max<qint64>(framesPerLevel, 1))
    , m_channels(std::max(channels, 1))
{
}

LevelSeries LevelSeries::ofTrack(double sampleRate, int channels)
{
    // At 48000 Hz this gives 0.02 * 48000 = 960 frames per level.
    return LevelSeries(std::llround(kFrameSeconds * sampleRate), channels);
}

void LevelSeries::add(const float* samples, qint64 frames)
{
    while (frames > 0) {
        const qint64 chunk = std::min(frames, m_framesPerLevel - m_openFrames);
        m_sumOfSquares += double(sumOfSquares(samples, chunk * m_channels));
        m_openFrames += chunk;
        if (m_openFrames == m_framesPerLevel)
            closeFrame();
        samples += chunk * m_channels;
        frames -= chunk;
    }
}

void LevelSeries::addSilence(qint64 frames)
{
    while (frames > 0) {
        // Whole silent levels are added at once, but not while a frame is open, as that one may
        // hold sound. With 960 frames per level and 100 open, 2000 silent frames first close the
        // open level with 860, then add one zero level and leave 180 open.
        if (m_openFrames == 0 && frames >= m_framesPerLevel) {
            const qint64 whole = frames / m_framesPerLevel;
            m_levels.insert(m_levels.end(), size_t(whole), 0.0f);
            frames -= whole * m_framesPerLevel;
            continue;
        }
        const qint64 chunk = std::min(frames, m_framesPerLevel - m_openFrames);
        m_openFrames += chunk;
        if (m_openFrames == m_framesPerLevel)
            closeFrame();
        frames -= chunk;
    }
}

void LevelSeries::finish()
{
    if (m_openFrames > 0)
        closeFrame();
}

void LevelSeries::closeFrame()
{
    // The full frame's size divides also the last, partial frame.
    m_levels.push_back(float(std::sqrt(m_sumOfSquares / double(m_channels * m_framesPerLevel))));
    m_sumOfSquares = 0;
    m_openFrames = 0;
}

} // namespace pm
