/*
 * Carries one model's facts between JSON and a SpeechModel, and words them for display. Reading
 * goes through small helpers that check a value's JSON type first and give none on a mismatch, so
 * one bad field leaves its neighbours intact. fromJSON and toJSON share the key constants below,
 * and absent facts are left out when writing, so absence survives a round trip. The display texts
 * work from the same optionals and use the default locale for the date.
 */
#include "Models/SpeechModel.h"

#include "Foundation/DateStyles.h"
#include "Foundation/Hashing.h"
#include "Foundation/JSONStringList.h"
#include "Foundation/ShortDecimal.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonArray>
#include <QLocale>
#include <cmath>

namespace pm {

namespace {

// These keys are the table's format. A renamed key makes existing tables lose that fact without an
// error, because a missing key simply reads as absent.
const QString kSpeakers = QStringLiteral("speakers");
const QString kTimestamps = QStringLiteral("timestamps");
const QString kKeyterms = QStringLiteral("keyterms");
const QString kLongestClip = QStringLiteral("longestClip");
const QString kFormats = QStringLiteral("formats");
const QString kSpeakersOption = QStringLiteral("speakersOption");
const QString kLanguageWithTimestamps = QStringLiteral("languageWithTimestamps");
const QString kPricePerHour = QStringLiteral("pricePerHour");
const QString kPriceBasis = QStringLiteral("priceBasis");
const QString kNote = QStringLiteral("note");
const QString kWarning = QStringLiteral("warning");
const QString kSince = QStringLiteral("since");
const QString kError = QStringLiteral("error");

// The type check keeps unknown apart from no: toBool alone would turn a missing key, a 1 or the
// text "true" into false.
std::optional<bool> boolIn(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

std::optional<double> numberIn(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

std::optional<QString> stringIn(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Enums are stored as text. A value that isn't text gives none without asking fromRaw, whose own
// none is passed on as it is.
template <typename Enum>
std::optional<Enum> caseIn(const QJsonObject& object, const QString& key)
{
    const std::optional<QString> raw = stringIn(object, key);
    return raw ? fromRaw<Enum>(*raw) : std::nullopt;
}

// Slicing divides by the longest clip, so a clip of no length reads as unknown.
std::optional<double> longestClipIn(const QJsonObject& object)
{
    const std::optional<double> seconds = numberIn(object, kLongestClip);
    // Negative lengths go the same way as zero: 0 and -5 give none, 0.5 stays.
    return seconds && *seconds > 0 ? seconds : std::nullopt;
}

std::optional<SpeechModel::Warning> warningIn(const QJsonObject& object)
{
    const QJsonValue value = object.value(kWarning);
    if (!value.isObject())
        return std::nullopt;
    const std::optional<QString> since = stringIn(value.toObject(), kSince);
    const std::optional<QString> error = stringIn(value.toObject(), kError);
    // The sentence needs both the day and the error, so a warning with only one of them is dropped
    // whole, while the rest of the model still reads.
    if (!since || !error)
        return std::nullopt;
    return SpeechModel::Warning{*since, *error};
}

// Text that isn't a real day in the form yyyy-MM-dd, such as "2026-02-30", is shown just as the
// table has it, so the warning's sentence still has something to name.
QString dayText(const QString& since)
{
    const QDate day = QDate::fromString(since, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return since;
    const QLocale locale;
    return locale.toString(day, DateStyles::longDateFormat(locale));
}

// Below an hour the minutes are rounded up, so a 20-second limit shows as 1 min and not 0, and 90
// seconds as 2 min. From 3600 seconds on the text counts in hours: 3600 gives 1, 5400 gives 1.5.
// Just under the border, 3599 seconds gives 60 min.
QString longestClipText(double seconds)
{
    if (seconds < 3600) {
        //: The longest audio a transcription model takes per request: %1 = minutes
        return QCoreApplication::translate("SpeechModel", "Up to %1 min").arg(qint64(std::ceil(seconds / 60)));
    }
    //: The longest audio a transcription model takes per request: %1 = hours ("1" or "1.5")
    return QCoreApplication::translate("SpeechModel", "Up to %1 h").arg(ShortDecimal::text(seconds / 3600));
}

} // namespace

// These words are what toJSON writes, so changing one changes the table's format. The switch has
// no default, which lets the compiler warn when a new case is not handled; the empty text after it
// is reached only by a value outside the enum.
QString rawValue(SpeechModel::Timestamps timestamps)
{
    switch (timestamps) {
    case SpeechModel::Timestamps::word: return QStringLiteral("word");
    case SpeechModel::Timestamps::segment: return QStringLiteral("segment");
    case SpeechModel::Timestamps::none: return QStringLiteral("none");
    }
    return {};
}

QString rawValue(SpeechModel::SpeakersOption option)
{
    switch (option) {
    case SpeechModel::SpeakersOption::diarize: return QStringLiteral("diarize");
    case SpeechModel::SpeakersOption::azure: return QStringLiteral("azure");
    }
    return {};
}

// Kept by hand: the compiler doesn't notice when a case added to the enum is missing from this
// list.
template <>
QList<SpeechModel::Timestamps> allCases<SpeechModel::Timestamps>()
{
    return {SpeechModel::Timestamps::word, SpeechModel::Timestamps::segment, SpeechModel::Timestamps::none};
}

template <>
QList<SpeechModel::SpeakersOption> allCases<SpeechModel::SpeakersOption>()
{
    return {SpeechModel::SpeakersOption::diarize, SpeechModel::SpeakersOption::azure};
}

// The three texts go into a single arg call, which fills the markers in one pass. Chained calls
// would also replace a "%2" or "%3" that happened to stand in the model's name or the error.
QString SpeechModel::Warning::sentence(const QString& model) const
{
    //: A transcription model's warning, in Settings → Transcription and the model picker: %1 = the day of the first
    //: failed check (“1 November 2026”), %2 = the model's display name, %3 = the error, as OpenRouter gave it
    return QCoreApplication::translate("SpeechModel",
                                       "Since %1, %2 has failed Parleyminder's check, which sends it a sample recording "
                                       "(%3). Transcriptions with it may fail until it works again.")
        .arg(dayText(since), model, error);
}

QString SpeechModel::summary() const
{
    QStringList parts;
    // Comparing the optional itself with true makes absent and false alike here: neither adds a
    // part. Testing it as a condition would ask only whether it is present, and list the ability
    // for a stored false.
    if (speakers == true) {
        //: A transcription model's abilities, in the picker: it tells speakers apart
        parts.append(QCoreApplication::translate("SpeechModel", "Speakers"));
    }
    // Both an absent value and Timestamps::none add nothing.
    if (timestamps == Timestamps::word) {
        //: A transcription model's abilities, in the picker: it times each word
        parts.append(QCoreApplication::translate("SpeechModel", "Word times"));
    } else if (timestamps == Timestamps::segment) {
        //: A transcription model's abilities, in the picker: it times passages, not words
        parts.append(QCoreApplication::translate("SpeechModel", "Segment times"));
    }
    if (keyterms == true) {
        //: A transcription model's abilities, in the picker: it takes a vocabulary
        parts.append(QCoreApplication::translate("SpeechModel", "Vocabulary"));
    }
    if (longestClip)
        parts.append(longestClipText(*longestClip));
    if (parts.isEmpty()) {
        //: A transcription model's abilities, in the picker, when none is known
        return QCoreApplication::translate("SpeechModel", "Capabilities unknown");
    }
    // Speakers, word timing and a clip of 5400 seconds give "Speakers · Word times · Up to 1.5 h"
    // when untranslated.
    return parts.join(QStringLiteral(" · "));
}

// An empty object gives a model with its facts absent, which differs from none: the table keeps
// such an entry and drops one that isn't an object.
std::optional<SpeechModel> SpeechModel::fromJSON(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    SpeechModel model;
    model.speakers = boolIn(object, kSpeakers);
    model.timestamps = caseIn<Timestamps>(object, kTimestamps);
    model.keyterms = boolIn(object, kKeyterms);
    model.longestClip = longestClipIn(object);
    model.formats = JSONStringList::from(object.value(kFormats));
    model.speakersOption = caseIn<SpeakersOption>(object, kSpeakersOption);
    model.languageWithTimestamps = boolIn(object, kLanguageWithTimestamps);
    model.pricePerHour = numberIn(object, kPricePerHour);
    model.priceBasis = stringIn(object, kPriceBasis);
    model.note = stringIn(object, kNote);
    model.warning = warningIn(object);
    return model;
}

QJsonObject SpeechModel::toJSON() const
{
    QJsonObject object;
    // The condition tests presence, not the value, so a stored false or 0 is written and only an
    // absent fact is left out. Enums, the list and the warning need a conversion to JSON first and
    // are therefore written outside this helper.
    const auto put = [&object](const QString& key, const auto& value) {
        if (value)
            object.insert(key, *value);
    };
    put(kSpeakers, speakers);
    if (timestamps)
        object.insert(kTimestamps, rawValue(*timestamps));
    put(kKeyterms, keyterms);
    put(kLongestClip, longestClip);
    if (formats)
        object.insert(kFormats, QJsonArray::fromStringList(*formats));
    if (speakersOption)
        object.insert(kSpeakersOption, rawValue(*speakersOption));
    put(kLanguageWithTimestamps, languageWithTimestamps);
    put(kPricePerHour, pricePerHour);
    put(kPriceBasis, priceBasis);
    put(kNote, note);
    if (warning)
        object.insert(kWarning, QJsonObject{{kSince, warning->since}, {kError, warning->error}});
    return object;
}

size_t qHash(const SpeechModel::Warning& warning, size_t seed)
{
    return Hashing::all(seed, warning.since, warning.error);
}

// Covers the fields that the defaulted equality compares. A new field belongs here too; without
// it, models that differ only in that field would share a hash.
size_t qHash(const SpeechModel& model, size_t seed)
{
    return Hashing::all(seed, model.speakers, model.timestamps, model.keyterms, model.longestClip, model.formats,
                        model.speakersOption, model.languageWithTimestamps, model.pricePerHour, model.priceBasis,
                        model.note, model.warning);
}

} // namespace pm
