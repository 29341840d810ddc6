/*
 * Each function here picks whole sentences by what the model's abilities say, then fills in the
 * name and the numbers. Several abilities are optionals with three answers: known yes, known no,
 * and empty for unknown, which gets a hedged sentence of its own rather than a refusal. overlap()
 * is the shared base of the part lengths: automaticTitle() and slicing() both subtract it from the
 * longest slice, so the menu title and the explanation agree. customLimit() likewise gives both
 * the stepper's upper bound and the warning at the end of slicing(). Nothing is stored between
 * calls.
 */
#include "Settings/TranscriptionOptionTexts.h"

#include "Transcription/TranscriptionService.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace pm::TranscriptionOptionTexts {

namespace {

// The context under which translations of these texts are filed. A lookup under another name finds
// nothing and shows the English source.
constexpr char kOptionsContext[] = "TranscriptionOptionsSection";
constexpr qint64 kMostCustomMinutes = 30;
constexpr double kLongOverlapUpTo = 300;
constexpr double kLongOverlap = 20;
constexpr double kShortOverlap = 10;

// Falls back to the source text when no translation is loaded. The comment is part of the lookup
// key as well as a hint to translators, so rewording one detaches its existing translation.
QString optionText(const char* source, const char* comment = nullptr)
{
    return QCoreApplication::translate(kOptionsContext, source, comment);
}

// Shared by the sentences whose only placeholder is the model's name.
const char* const kModelComment = "%1 = the model's display name";

using Timestamps = SpeechModel::Timestamps;

} // namespace

qint64 customLimit(const SpeechAbilities& abilities)
{
    // Rounds down, so that a custom part never exceeds what the model takes: 1400 s gives 23
    // minutes, not 24. A slice under a minute gives 0, which the clamp raises to 1, and 7200 s
    // gives 120, which it lowers to 30.
    const auto minutes = static_cast<qint64>(abilities.longestSlice / 60);
    return std::clamp<qint64>(minutes, 1, kMostCustomMinutes);
}

// Parts overlap only to be matched word for word, so without word times there is nothing to
// re-include. With them, an automatic slice of 240 s gives 20 s, one of exactly 300 s still 20 s,
// and one of 600 s gives 10 s.
double overlap(const SpeechAbilities& abilities, const Choices& choices)
{
    if (!choices.wordTimestamps)
        return 0;
    // An empty optional passes this test: a model whose timestamps are unknown is planned for as
    // if it could time words.
    if (abilities.timestamps && *abilities.timestamps != Timestamps::word)
        return 0;
    // Shorter automatic parts re-include more of the one before, not less.
    return abilities.automaticSlice <= kLongOverlapUpTo ? kLongOverlap : kShortOverlap;
}

QString length(double seconds)
{
    // Rounding comes before the range test, so 90.4 s counts as 90 and reads "1 min 30 s", while
    // 599.6 s counts as 600 and goes to the transcript's format. That format receives the
    // unrounded seconds.
    const qint64 rounded = std::llround(seconds);
    if (rounded >= 61 && rounded <= 599 && rounded % 60 != 0)
        //: %1 = minutes, %2 = seconds
        return optionText("%1 min %2 s", "%1 = minutes, %2 = seconds").arg(rounded / 60).arg(rounded % 60);
    return TranscriptionService::format(seconds);
}

QString automaticTitle(const SpeechAbilities& abilities, const Choices& choices)
{
    // The overlap counts toward the model's limit, so it is taken off the longest slice first.
    // With both slices at 240 s and word timestamps on, the part is min(240 - 20, 240) = 220 s,
    // shown as "3 min 40 s"; with them off it is the full 240 s.
    const double part = std::min(abilities.longestSlice - overlap(abilities, choices), abilities.automaticSlice);
    return optionText("Automatic (%1)").arg(length(part));
}

QString slicing(const SpeechAbilities& abilities, const Choices& choices, const QString& model, Route route)
{
    QStringList sentences;
    const double longest = abilities.longestSlice;
    const double automatic = abilities.automaticSlice;
    const double overlapped = overlap(abilities, choices);
    const QString most = TranscriptionService::format(longest);
    // The Gemini text is fixed: its figures are written into the sentence and don't follow the
    // abilities, so a change to the automatic slice for this route needs a change here too.
    if (route == Route::gemini) {
        sentences.append(optionText("Longer recordings are cut into equal parts, transcribed one after the other. Automatic "
                              "makes parts of 4 minutes: Gemini counts about 2,000 tokens per minute of audio, so a "
                              "part must fit your key's tokens per minute, and 4 minutes fits 10,000. With speakers "
                              "or timestamps, a request holds at most 30 minutes."));
    } else {
        // The same formula as in automaticTitle(). The two must change together, or the menu and
        // this line would give different lengths.
        const QString part = length(std::min(longest - overlapped, automatic));
        const qint64 seconds = std::llround(overlapped);
        sentences.append(optionText("Longer recordings are cut into equal parts, %1 transcribed at once.",
                              "%1 = how many parts are transcribed at the same time")
                             .arg(abilities.slicesAtOnce));
        // Asks whether the model could take more than an automatic part plus its overlap. With 600
        // s against 240 + 20 it could, so the text says why parts are shorter. With 260 s it's an
        // exact fit, and the third text says part and overlap fill the request. The last case has
        // no overlap and a longest slice no greater than the automatic one, so the part is the
        // longest slice itself. The model's name goes in with the last arg() call, so a percent
        // sign in it isn't taken for a placeholder.
        if (longest > automatic + overlapped && overlapped > 0)
            sentences.append(
                optionText("Automatic makes parts of %1, as OpenRouter's providers must answer within about a minute (each "
                     "part also re-includes the last %2 s of the one before, to match speakers); %3 takes up to %4.",
                     "%1 = a part's length (“4 min”), %2 = the seconds re-included, %3 = the model's display name, "
                     "%4 = the longest part it takes (“10 min”)")
                    .arg(part)
                    .arg(seconds)
                    .arg(model, most));
        else if (longest > automatic + overlapped)
            sentences.append(optionText("Automatic makes parts of %1, as OpenRouter's providers must answer within about a "
                                  "minute; %2 takes up to %3.",
                                  "%1 = a part's length (“4 min”), %2 = the model's display name, %3 = the longest "
                                  "part it takes (“10 min”)")
                                 .arg(part, model, most));
        else if (overlapped > 0)
            sentences.append(optionText("Automatic makes parts of %1: each part also re-includes the last %2 s of the one "
                                  "before, to match speakers, and together they stay within the %3 %4 takes per "
                                  "request.",
                                  "%1 = a part's length (“4 min”), %2 = the seconds re-included, %3 = the longest "
                                  "part the model takes (“10 min”), %4 = the model's display name")
                                 .arg(part)
                                 .arg(seconds)
                                 .arg(most, model));
        else
            sentences.append(optionText("Automatic makes parts of %1, the most %2 takes per request.",
                                  "%1 = the longest part the model takes (“10 min”), %2 = the model's display name")
                                 .arg(most, model));
        sentences.append(optionText("A part that takes too long is cut in two."));
    }
    const qint64 limit = customLimit(abilities);
    // Compares the stored minutes, not the stepper's clamped ones, on either route. With a longest
    // slice of 1400 s and 30 minutes chosen, it says 30 aren't possible and up to 23 are. In
    // automatic mode the stored minutes have no effect, so nothing is said.
    if (!choices.automaticSliceLength && choices.sliceMinutes > limit)
        sentences.append(optionText("Parts of %1 min aren't possible with %2: up to %3 min.",
                              "%1 = the minutes chosen, %2 = the model's display name, %3 = the most minutes it takes")
                             .arg(choices.sliceMinutes)
                             .arg(model)
                             .arg(limit));
    return sentences.join(QLatin1Char(' '));
}

QString languages(const SpeechAbilities& abilities, const QString& model)
{
    // Tested first because it settles the matter: a model that takes several languages needs none
    // of the limits described below.
    if (abilities.severalLanguages)
        return optionText("The languages spoken in your calls, several for a call in more than one. Automatic recognizes "
                    "them on its own.");
    if (!abilities.language)
        return optionText("%1 doesn't take the language: it recognizes it on its own.", kModelComment).arg(model);
    QString sentence = optionText("The language spoken in your calls. %1 takes one: with several chosen, or Automatic, it "
                            "recognizes the language on its own.",
                            kModelComment)
                           .arg(model);
    // Added to the sentence above rather than replacing it, since the chosen language still counts
    // when timestamps are off.
    if (!abilities.languageWithTimestamps)
        sentence += QLatin1Char(' ') + optionText("With timestamps, it can't be told the language, and recognizes it.");
    return sentence;
}

QString speakers(const SpeechAbilities& abilities, const QString& model, Route route)
{
    // Tests whether the answer is known, not what it is. Only after this return may the optional
    // be dereferenced, as the next test does.
    if (!abilities.speakers)
        return optionText("Labels each line with its speaker, whom you can then name. Whether %1 tells speakers apart isn't "
                    "known: it's asked, and left out if it can't.",
                    kModelComment)
            .arg(model);
    if (!*abilities.speakers)
        return optionText("%1 doesn't tell speakers apart.", kModelComment).arg(model);
    // Only this route's text states a highest number of speakers.
    if (route == Route::gemini)
        return optionText("Labels each line with its speaker (“Speaker 1”, “Speaker 2”…, up to 8), whom you can then name.");
    return optionText("Labels each line with its speaker (“Speaker 1”, “Speaker 2”…), whom you can then name.");
}

QString ownVoice(const SpeechAbilities& abilities, const QString& model)
{
    const QString base = optionText(
        "Labels your lines with your name, from when your microphone was loud: a model that tells speakers apart then "
        "says which of its speakers is you, and with one that only times what's said, the rest is “Others”. The name "
        "is part of the transcript, and so of what's sent to the models. Imported files and recordings made by an "
        "earlier version have no measure of your microphone. Turn it off when several people share your microphone.");
    // Unknown timestamps keep the full explanation and add the condition, whereas a model known to
    // give no times gets its one sentence instead of the explanation. Passage times are enough
    // here, so both word and segment reach the plain text at the end.
    if (!abilities.timestamps)
        return base + QLatin1Char(' ')
            + optionText("If %1 gives no times, your lines stay unlabeled.", kModelComment).arg(model);
    if (*abilities.timestamps == Timestamps::none)
        return optionText("%1 gives text only, without times, so your lines can't be told from the others'.", kModelComment)
            .arg(model);
    return base;
}

QString timestamps(const SpeechAbilities& abilities, const QString& model)
{
    if (!abilities.timestamps)
        return optionText("Times each line and lets you listen to each speaker before naming them. Whether %1 times words "
                    "isn't known: it's asked, and left out if it can't.",
                    kModelComment)
            .arg(model);
    // There is no default: a kind of timestamps without its own case would leave the switch and be
    // described as text without times.
    switch (*abilities.timestamps) {
    case Timestamps::word:
        return optionText("Times each line and lets you listen to each speaker before naming them. May slightly reduce "
                    "accuracy.");
    case Timestamps::segment:
        return optionText("Times each line. %1 times passages rather than words, so parts can't be matched word for word: "
                    "they don't overlap, and speakers aren't matched from one part to the next.",
                    kModelComment)
            .arg(model);
    case Timestamps::none: break;
    }
    return optionText("%1 gives text only, without times.", kModelComment).arg(model);
}

QString vocabulary(const SpeechAbilities& abilities, const QString& model)
{
    // As with speakers, empty means unknown and is answered before the value is read.
    if (!abilities.vocabulary)
        return optionText("Names and terms to listen for, separated by commas. If %1 doesn't take them, they're left out.",
                    kModelComment)
            .arg(model);
    if (*abilities.vocabulary)
        return optionText("Names and terms %1 should listen for, separated by commas.", kModelComment).arg(model);
    return optionText("%1 doesn't take a vocabulary.", kModelComment).arg(model);
}

QString timestampsTitle(const SpeechAbilities& abilities)
{
    // An empty optional doesn't equal segment, so an unknown model gets the word title, in line
    // with overlap(), which also assumes words.
    if (abilities.timestamps == Timestamps::segment)
        return optionText("Timestamps");
    return optionText("Word timestamps");
}

} // namespace pm::TranscriptionOptionTexts
