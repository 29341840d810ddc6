#pragma once
// What a chosen speech model can do: speakers, timestamps, vocabulary, languages, slice
// lengths, slices at once and the audio format; fixed for Gemini, otherwise the speech
// table's entry less the options its providers refused. A plain value; any thread.

#include "Models/ModelChoice.h"
#include "Models/SpeechModel.h"
#include "Models/SpeechModelTable.h"
#include "Transcription/SliceFormat.h"
#include "Transcription/SpeechLimits.h"
#include "Transcription/SpeechOption.h"

#include <QSet>
#include <optional>

namespace pm {

class SpeechOptionRefusals;

struct SpeechAbilities {
    std::optional<bool> speakers;  // absent: the table doesn't say
    std::optional<SpeechModel::Timestamps> timestamps;
    std::optional<bool> vocabulary;
    bool severalLanguages = false;
    bool language = true;
    bool languageWithTimestamps = true;
    SpeechModel::SpeakersOption speakersOption = SpeechModel::SpeakersOption::diarize;
    double longestSlice = 0;    // seconds
    double automaticSlice = 0;  // seconds
    int slicesAtOnce = 1;
    SliceFormat format = SliceFormat::flacMono16k;

    // None for the routes that don't transcribe.
    static std::optional<SpeechAbilities> of(const ModelChoice& choice, const SpeechModelTable& speechTable,
                                             const SpeechOptionRefusals& refusals);
    // An OpenRouter-shaped model (also the account's), from its table entry if any.
    static SpeechAbilities openRouter(const std::optional<SpeechModel>& entry, const QSet<SpeechOption>& refused);

    // What the service plans slices by; unknown speakers and timing count as possible.
    SpeechLimits limits() const;

    bool operator==(const SpeechAbilities&) const = default;
};

} // namespace pm
