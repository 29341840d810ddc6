/*
 * Gathers one snapshot of the section from the settings and the chosen model's abilities. The
 * sentences come from TranscriptionOptionTexts, while what is enabled, on or clamped is decided
 * here. The settings are only read, so switching to a less able model and back brings the user's
 * choices into view again.
 */
#include "Settings/TranscriptionOptionsValues.h"

#include "App/AppSettings.h"
#include "Settings/LanguageMenu.h"
#include "Settings/TranscriptionOptionTexts.h"

#include <algorithm>

namespace pm {

TranscriptionOptionsValues TranscriptionOptionsValues::of(const AppSettings& settings,
                                                          const SpeechAbilities& abilities, const QString& model,
                                                          Route route)
{
    namespace Texts = TranscriptionOptionTexts;
    // Carries the minutes as stored, not clamped, so that slicing() can tell when they exceed the
    // model's limit.
    const Texts::Choices choices{settings.automaticSliceLength(), settings.sliceMinutes(), settings.wordTimestamps()};
    // An unknown ability counts as available.
    const bool tellsSpeakers = abilities.speakers != false;
    // An empty optional differs from none, so unknown counts as giving times, as do passages.
    const bool givesTimes = abilities.timestamps != SpeechModel::Timestamps::none;

    TranscriptionOptionsValues values;
    values.automaticSliceLength = settings.automaticSliceLength();
    values.automaticTitle = Texts::automaticTitle(abilities, choices);
    values.stepperLimit = Texts::customLimit(abilities);
    // Needs the limit from the line before. With 30 stored and a limit of 23, the stepper shows 23
    // while the slicing text says that 30 aren't possible.
    values.stepperMinutes = std::clamp<qint64>(settings.sliceMinutes(), 1, values.stepperLimit);
    values.slicing = Texts::slicing(abilities, choices, model, route);
    values.languagesSummary = LanguageMenu::summary(settings.transcriptionLanguages());
    values.languages = Texts::languages(abilities, model);
    values.speakersEnabled = tellsSpeakers;
    values.speakersOn = available(tellsSpeakers, settings.diarization());
    values.speakers = Texts::speakers(abilities, model, route);
    values.ownVoiceEnabled = givesTimes;
    values.ownVoiceOn = available(givesTimes, settings.aloneAtMicrophone());
    values.ownVoice = Texts::ownVoice(abilities, model);
    values.timestampsEnabled = givesTimes;
    values.timestampsOn = available(givesTimes, settings.wordTimestamps());
    values.timestampsTitle = Texts::timestampsTitle(abilities);
    values.timestamps = Texts::timestamps(abilities, model);
    // The name is used only for lines labeled as the user's own, so the field follows the same two
    // conditions as the own voice switch.
    values.ownNameEnabled = givesTimes && settings.aloneAtMicrophone();
    values.ownName = settings.ownName();
    // What applies while the field is empty, shown without being stored as the user's text.
    values.ownNamePlaceholder = settings.resolvedOwnName();
    values.vocabularyEnabled = abilities.vocabulary != false;
    values.vocabularyText = settings.transcriptionVocabulary();
    values.vocabulary = Texts::vocabulary(abilities, model);
    return values;
}

} // namespace pm
