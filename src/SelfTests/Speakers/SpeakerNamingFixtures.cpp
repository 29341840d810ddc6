/*
 * Builds, writes and reads the small pieces the speaker-naming sections share, and turns values
 * into text for their details.
 */
#include "SelfTests/Speakers/SpeakerNamingFixtures.h"

#include "Foundation/DebugText.h"
#include "Platform/TextFiles.h"
#include "SpeakerNaming/SpeakerNamingModel.h"

namespace pm::SpeakerNamingFixtures {

const QString& longLine()
{
    static const QString line = QStringLiteral("word ").repeated(30);
    return line;
}

QString optionalNumbers(const QList<std::optional<double>>& numbers)
{
    return DebugText::list(numbers, [](const std::optional<double>& number) {
        return DebugText::optional(number, DebugText::number);
    });
}

std::function<QString()> message(const SpeakerNamingModel& model)
{
    // Holds a reference, so the model must outlive the detail; the message shown is the one at the
    // time of asking.
    return [&model] { return model.message().value_or(QString()); };
}

QStringList labels(const SpeakerNamingModel& model)
{
    QStringList labels;
    for (const SpeakerNamingModel::Speaker& speaker : model.speakers())
        labels.append(speaker.label);
    return labels;
}

QStringList lineSpeakers(const Transcript& transcript)
{
    QStringList speakers;
    for (const Transcript::Segment& segment : transcript.segments) {
        // Lines without a speaker are left out, so an index here need not be the segment's;
        // repeated speakers stay.
        if (segment.speaker)
            speakers.append(*segment.speaker);
    }
    return speakers;
}

QString textOf(const QString& path)
{
    // An unreadable file and an empty one look the same to the caller.
    return TextFiles::readUTF8(path).value_or(QString());
}

void write(const Transcript& transcript, const QString& path)
{
    TextFiles::writeAtomically(path, transcript.render());
}

} // namespace pm::SpeakerNamingFixtures
