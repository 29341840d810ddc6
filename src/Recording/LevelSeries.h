#pragma once
// A track's level series: one RMS value per level frame of a fixed number of frames, over
// all channels; silence counts as zeros without being summed. Owns the finished values and
// the open frame's sums. Used on the track writer's queue.

#include <QtGlobal>
#include <vector>

namespace pm {

class LevelSeries {
public:
    // The length of a track's level frame.
    static constexpr double kFrameSeconds = 0.02;

    // At least one frame per level frame.
    LevelSeries(qint64 framesPerLevel, int channels);
    // A track's series: level frames of kFrameSeconds at the rate.
    static LevelSeries ofTrack(double sampleRate, int channels);

    // Interleaved float of the series' channel count.
    void add(const float* samples, qint64 frames);
    void addSilence(qint64 frames);
    // Closes the open level frame, if any; its RMS counts the frames it lacks as silence.
    void finish();

    const std::vector<float>& levels() const { return m_levels; }
    qint64 framesPerLevel() const { return m_framesPerLevel; }
    qint64 openFrames() const { return m_openFrames; }

private:
    void closeFrame();

    qint64 m_framesPerLevel;
    int m_channels;
    std::vector<float> m_levels;
    double m_sumOfSquares = 0;
    qint64 m_openFrames = 0;
};

} // namespace pm
