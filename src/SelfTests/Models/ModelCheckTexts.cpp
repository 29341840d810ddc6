#include "SelfTests/Models/ModelCheckTexts.h"

#include "Analysis/AnalysisPrompt.h"
#include "Foundation/UUIDText.h"
#include "Models/ModelChoice.h"
#include "SelfTests/Synthetic/CheckTexts.h"
#include "Transcription/SpeechLimits.h"

namespace pm::ModelCheckTexts {

namespace {

QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString choice(const ModelChoice& choice)
{
    return QStringLiteral("ModelChoice(route: %1, model: %2)")
        .arg(rawValue(choice.route), CheckTexts::quoted(choice.model));
}

QString choice(const std::optional<ModelChoice>& choice)
{
    return choice ? ModelCheckTexts::choice(*choice) : QStringLiteral("nil");
}

QString prompt(const AnalysisPrompt& prompt)
{
    return QStringLiteral("AnalysisPrompt(id: %1, name: %2, text: %3, model: %4, effort: %5)")
        .arg(UUIDText::text(prompt.id), CheckTexts::quoted(prompt.name), CheckTexts::quoted(prompt.text),
             choice(prompt.model), prompt.effort ? rawValue(*prompt.effort) : QStringLiteral("nil"));
}

QString limits(const SpeechLimits& limits)
{
    return QStringLiteral("SpeechLimits(longestAnnotatedSlice: %1, longestPlainSlice: %2, automaticSlice: %3, "
                          "slicesAtOnce: %4, audioFormat: %5, speakers: %6, wordTimestamps: %7, segmentTimestamps: %8)")
        .arg(limits.longestAnnotatedSlice)
        .arg(limits.longestPlainSlice)
        .arg(limits.automaticSlice)
        .arg(limits.slicesAtOnce)
        .arg(rawValue(limits.audioFormat), yesNo(limits.speakers), yesNo(limits.wordTimestamps),
             yesNo(limits.segmentTimestamps));
}

} // namespace pm::ModelCheckTexts
