/*
 * Turns a model choice into abilities, and abilities into the limits slices are planned by. The
 * route decides the path: Gemini gets fixed values, OpenRouter and account models are worked out
 * from the speech table's entry, and the remaining routes get none. On the worked-out path a
 * refused option overrides what the entry says, and the audio format is settled before the slice
 * lengths, which depend on it. Facts the table leaves out stay absent until limits() resolves
 * them.
 */
#include "Transcription/SpeechAbilities.h"

#include "Transcription/SpeechOptionRefusals.h"

#include <algorithm>

namespace pm {

namespace {

using Timestamps = SpeechModel::Timestamps;

constexpr double kUnknownLongestClip = 1800;
constexpr double kLongestAutomaticSlice = 300;
constexpr int kOpenRouterSlicesAtOnce = 3;

SpeechAbilities gemini()
{
    SpeechAbilities abilities;
    abilities.speakers = true;
    abilities.timestamps = Timestamps::word;
    abilities.vocabulary = false;
    abilities.severalLanguages = true;
    abilities.language = true;
    abilities.languageWithTimestamps = true;
    abilities.speakersOption = SpeechModel::SpeakersOption::diarize;
    abilities.longestSlice = 1800;
    abilities.automaticSlice = 240;
    abilities.slicesAtOnce = 1;
    abilities.format = SliceFormat::aacMono16k;
    return abilities;
}

// The longest slice a format carries: AAC is small enough for an hour, FLAC and WAV are not.
double ceiling(SliceFormat format)
{
    return format == SliceFormat::aacMono16k ? 3600 : 562.5;
}

// Tries AAC, FLAC and WAV in that order, less the refused ones, and takes the first whose file
// extension the model lists. With no list, or a list that matches nothing, the answer is FLAC, or
// WAV once FLAC is refused.
SliceFormat formatFor(const std::optional<QStringList>& listed, const QSet<SpeechOption>& refused)
{
    QList<SliceFormat> candidates;
    if (!refused.contains(SpeechOption::m4a))
        candidates.append(SliceFormat::aacMono16k);
    if (!refused.contains(SpeechOption::flac))
        candidates.append(SliceFormat::flacMono16k);
    // WAV has no refusal to check, so the list always holds an element for first() below.
    candidates.append(SliceFormat::wavMono16k);
    if (listed) {
        for (const SliceFormat candidate : candidates) {
            if (listed->contains(fileExtension(candidate)))
                return candidate;
        }
    }
    // AAC is used only when the model's own list names it, never as the fallback.
    candidates.removeAll(SliceFormat::aacMono16k);
    return candidates.first();
}

// Once word times are refused, both word and unknown become segment; none stays none, so a refusal
// never adds an ability.
std::optional<Timestamps> timestampsAfter(std::optional<Timestamps> verbose, const QSet<SpeechOption>& refused)
{
    if (!refused.contains(SpeechOption::wordTimestamps))
        return verbose;
    return verbose == Timestamps::none ? Timestamps::none : Timestamps::segment;
}

} // namespace

std::optional<SpeechAbilities> SpeechAbilities::of(const ModelChoice& choice, const SpeechModelTable& speechTable,
                                                   const SpeechOptionRefusals& refusals)
{
    switch (choice.route) {
    case Route::gemini:
        return gemini();
    case Route::anthropic:
    case Route::claudeCode:
        return std::nullopt;
    case Route::openRouter:
    case Route::account:
        return openRouter(speechTable.entry(choice.model), refusals.options(choice.model));
    }
    return std::nullopt;
}

SpeechAbilities SpeechAbilities::openRouter(const std::optional<SpeechModel>& entry, const QSet<SpeechOption>& refused)
{
    const SpeechModel facts = entry.value_or(SpeechModel());
    // Refusing the verbose answer takes the timestamps away, and through the check on verbose
    // below the speakers too.
    const std::optional<Timestamps> verbose =
        refused.contains(SpeechOption::verboseJSON) ? std::optional<Timestamps>(Timestamps::none) : facts.timestamps;

    SpeechAbilities abilities;
    abilities.timestamps = timestampsAfter(verbose, refused);
    abilities.speakers = refused.contains(SpeechOption::diarize) || verbose == Timestamps::none
        ? std::optional<bool>(false)
        : facts.speakers;
    abilities.vocabulary = refused.contains(SpeechOption::keyterms) ? std::optional<bool>(false) : facts.keyterms;
    abilities.severalLanguages = false;
    abilities.language = !refused.contains(SpeechOption::language);
    abilities.languageWithTimestamps = facts.languageWithTimestamps.value_or(true);
    abilities.speakersOption = facts.speakersOption.value_or(SpeechModel::SpeakersOption::diarize);
    abilities.format = formatFor(facts.formats, refused);
    // With FLAC and no known clip length this is min(562.5, 1800) = 562.5 and the automatic slice
    // 300; a longest clip of 120 makes both 120.
    abilities.longestSlice = std::min(ceiling(abilities.format), facts.longestClip.value_or(kUnknownLongestClip));
    abilities.automaticSlice = std::min(abilities.longestSlice, kLongestAutomaticSlice);
    abilities.slicesAtOnce = kOpenRouterSlicesAtOnce;
    return abilities;
}

SpeechLimits SpeechAbilities::limits() const
{
    SpeechLimits limits;
    limits.longestAnnotatedSlice = longestSlice;
    limits.longestPlainSlice = longestSlice;
    limits.automaticSlice = automaticSlice;
    limits.slicesAtOnce = slicesAtOnce;
    limits.audioFormat = format;
    limits.speakers = speakers.value_or(true);
    // Absent timestamps count as word times and not as segment times, so at most one of the two
    // flags is set.
    limits.wordTimestamps = !timestamps || *timestamps == Timestamps::word;
    limits.segmentTimestamps = timestamps == Timestamps::segment;
    return limits;
}

} // namespace pm
