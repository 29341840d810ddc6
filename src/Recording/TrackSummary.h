#pragma once
// What a finished track holds: its file, length, rate, peak, level series, and the buffers
// that never reached the file. Returned by TrackWriter::finish (TrackWriter::Summary).
// A plain value; any thread.

#include <QString>
#include <vector>

namespace pm {

struct TrackSummary {
    QString url;
    qint64 frameCount = 0;       // frames in the file, inserted silence included
    double sampleRate = 0;
    float peak = 0;              // of the buffers written; inserted silence doesn't count
    int bufferCount = 0;         // buffers that reached the writing step
    std::vector<float> levels;   // RMS per level frame; inserted silence gives 0
    double levelFrame = 0.02;    // seconds per level entry
    int failedBufferCount = 0;   // buffers the file refused
    qint64 lostFrameCount = 0;   // their frames
    QString firstError;          // the description of the first refusal
    double mostQueuedSeconds = 0;   // the most audio that waited for the file at once

    bool operator==(const TrackSummary&) const = default;
};

} // namespace pm
