#pragma once
// A transcript segment made the way its line reads: start, speaker, text.
// Test thread.

#include "Transcription/Transcript.h"

#include <optional>

namespace pm::test {

inline Transcript::Segment line(std::optional<double> start, std::optional<QString> speaker, const QString& text)
{
    return Transcript::Segment{start, std::move(speaker), text};
}

} // namespace pm::test
