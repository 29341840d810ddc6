#pragma once
// What the speech table says of one transcription model: speakers, timing, vocabulary,
// longest clip, formats, how speakers are asked for, hourly price, note and warning.
// Read leniently: a fact that doesn't read is absent, never false. A plain value; any thread.

#include "Foundation/RawValue.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

struct SpeechModel {
    enum class Timestamps { word, segment, none };
    enum class SpeakersOption { diarize, azure };

    // Present while the model fails the maker's periodic check.
    struct Warning {
        QString since;  // yyyy-MM-dd, the day of the first failed check
        QString error;  // as the provider gave it

        // The warning as a sentence naming the model; localized.
        QString sentence(const QString& model) const;

        bool operator==(const Warning&) const = default;
    };

    std::optional<bool> speakers;
    std::optional<Timestamps> timestamps;
    std::optional<bool> keyterms;
    std::optional<double> longestClip;  // seconds; above 0 when present
    std::optional<QStringList> formats;
    std::optional<SpeakersOption> speakersOption;
    std::optional<bool> languageWithTimestamps;
    std::optional<double> pricePerHour;
    std::optional<QString> priceBasis;
    std::optional<QString> note;
    std::optional<Warning> warning;

    // One line of what the model can do; localized.
    QString summary() const;

    // Every field read on its own; none when the value isn't an object.
    static std::optional<SpeechModel> fromJSON(const QJsonValue& value);
    // The same keys, absent values left out.
    QJsonObject toJSON() const;

    bool operator==(const SpeechModel&) const = default;
};

QString rawValue(SpeechModel::Timestamps timestamps);
QString rawValue(SpeechModel::SpeakersOption option);

template <>
QList<SpeechModel::Timestamps> allCases<SpeechModel::Timestamps>();
template <>
QList<SpeechModel::SpeakersOption> allCases<SpeechModel::SpeakersOption>();

size_t qHash(const SpeechModel::Warning& warning, size_t seed = 0);
size_t qHash(const SpeechModel& model, size_t seed = 0);

} // namespace pm
