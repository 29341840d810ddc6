/*
 * Tells whether an answer has word times, and moves an answer's times on a copy so that the
 * original stays as it was.
 */
#include "Transcription/SliceTranscription.h"

#include "Foundation/Trimming.h"

#include <algorithm>

namespace pm {

namespace {

void shift(std::optional<double>& time, double seconds)
{
    // An absent time stays absent instead of turning into the offset.
    if (time)
        *time += seconds;
}

} // namespace

bool SliceTranscription::hasTimedWords() const
{
    // One word with a start is enough. With no words at all, any text or passages make the answer
    // untimed.
    if (!words.isEmpty())
        return std::any_of(words.cbegin(), words.cend(), [](const TranscribedWord& word) { return word.start.has_value(); });
    return segments.isEmpty() && Trimming::isBlank(text);
}

SliceTranscription SliceTranscription::shifted(double seconds) const
{
    SliceTranscription copy = *this;
    for (TranscribedWord& word : copy.words) {
        shift(word.start, seconds);
        shift(word.end, seconds);
    }
    for (TranscribedSegment& segment : copy.segments) {
        shift(segment.start, seconds);
        shift(segment.end, seconds);
    }
    return copy;
}

} // namespace pm
