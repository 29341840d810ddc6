#pragma once
// A request option a speech provider may refuse, stored by its raw value, with the
// readable names the settings list refused options by. A plain value; any thread.

#include "Foundation/RawValue.h"

#include <QSet>
#include <QString>

namespace pm {

enum class SpeechOption { diarize, verboseJSON, wordTimestamps, keyterms, language, m4a, flac };

QString rawValue(SpeechOption option);
QString name(SpeechOption option);  // localized: "speakers", "FLAC audio"

template <>
QList<SpeechOption> allCases<SpeechOption>();

namespace SpeechOptions {

// The names in case order: "", "speakers", "speakers and FLAC audio",
// "speakers, the vocabulary and the language"; localized.
QString names(const QSet<SpeechOption>& options);

} // namespace SpeechOptions

} // namespace pm
