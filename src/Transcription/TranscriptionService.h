#pragma once
// Runs the transcription of a recording. So far the one way the application writes
// a duration of audio and the header line of a new transcript. Stateless; any thread.

#include "Foundation/Clock.h"
#include "Transcription/TranscriptionOptions.h"

#include <QString>

namespace pm {

class TranscriptionService {
public:
    // "42 s", "4 min", "2 h", "1 h 5 min"; never localized. Needs a finite number.
    static QString format(double seconds);

    // The second header line of a new transcript: the signature, the model and its
    // provider, today's date, the duration and, above one, the number of parts.
    static QString headerLine(const TranscriptionOptions& options, double duration, int parts,
                              const Clock& clock = Clock::system());
};

} // namespace pm
