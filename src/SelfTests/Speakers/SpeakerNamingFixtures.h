#pragma once
// What several sections of the speaker-naming checks build and show alike: the long line, the
// written form of optional numbers, a model's message as a detail, the speakers of a file's
// lines, texts read back without throwing. Stateless; main thread.

#include "Transcription/Transcript.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace pm {

class SpeakerNamingModel;

namespace SpeakerNamingFixtures {

// "word " 30 times: 150 characters, so a line of it lasts at most 18.75 s.
const QString& longLine();

// [Optional(5.0), nil]
QString optionalNumbers(const QList<std::optional<double>>& numbers);

// The model's message when the detail is asked for; empty without one.
std::function<QString()> message(const SpeakerNamingModel& model);

// The labels of the model's speakers, in its order.
QStringList labels(const SpeakerNamingModel& model);

// The speaker of every line that has one, in line order.
QStringList lineSpeakers(const Transcript& transcript);

// The file's text as UTF-8; empty when it can't be read.
QString textOf(const QString& path);

// The transcript written whole in one step as UTF-8. Throws FileError.
void write(const Transcript& transcript, const QString& path);

} // namespace SpeakerNamingFixtures

} // namespace pm
