#pragma once
// Reads a track file back into the summary its writer gives when it finishes: for a track
// that no writer finished, such as one a crash left in its working folder. Stateless; blocks,
// on a worker's thread.

#include "Recording/TrackSummary.h"

#include <QString>

namespace pm {

class TrackFileSummary {
public:
    // The file's frames as they decode, its rate, peak and level series; a file cut inside
    // a frame counts its whole frames. Counts no buffers: a file doesn't keep them. Throws
    // AudioFileError when the file can't be read.
    static TrackSummary read(const QString& path);
};

} // namespace pm
