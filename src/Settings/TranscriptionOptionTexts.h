#pragma once
// What the Transcription section says of each option for the chosen model: the second line of
// every row, the overlap of parts, a part's length and the custom part limit. Pure functions of
// the model's abilities, its display name, its route and the settings' values; any thread.

#include "Models/Route.h"
#include "Transcription/SpeechAbilities.h"

#include <QString>

namespace pm::TranscriptionOptionTexts {

// The settings the texts depend on.
struct Choices {
    bool automaticSliceLength = true;
    qint64 sliceMinutes = 10;
    bool wordTimestamps = false;
};

// The whole minutes of the longest slice, between 1 and 30.
qint64 customLimit(const SpeechAbilities& abilities);
// Seconds each part re-includes of the one before.
double overlap(const SpeechAbilities& abilities, const Choices& choices);
// "1 min 30 s" between 61 and 599 seconds off the minute, else the transcript's own format.
QString length(double seconds);
// "Automatic (4 min)".
QString automaticTitle(const SpeechAbilities& abilities, const Choices& choices);

QString slicing(const SpeechAbilities& abilities, const Choices& choices, const QString& model, Route route);
QString languages(const SpeechAbilities& abilities, const QString& model);
QString speakers(const SpeechAbilities& abilities, const QString& model, Route route);
QString ownVoice(const SpeechAbilities& abilities, const QString& model);
QString timestamps(const SpeechAbilities& abilities, const QString& model);
QString vocabulary(const SpeechAbilities& abilities, const QString& model);
// "Word timestamps", or "Timestamps" for a model that times passages.
QString timestampsTitle(const SpeechAbilities& abilities);

} // namespace pm::TranscriptionOptionTexts
