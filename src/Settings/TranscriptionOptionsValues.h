#pragma once
// Everything the Transcription section shows for the chosen model: each row's second line,
// which rows are enabled, what the switches show (an option the model can't honour shows off
// while the setting keeps its value) and the part-length controls. A plain value with pure
// functions; main thread (it reads the settings).

#include "Models/Route.h"
#include "Transcription/SpeechAbilities.h"

#include <QString>

namespace pm {

class AppSettings;

struct TranscriptionOptionsValues {
    // Row 1.
    bool automaticSliceLength = true;
    QString automaticTitle;
    qint64 stepperMinutes = 1;
    qint64 stepperLimit = 1;
    QString slicing;
    // Row 2.
    QString languagesSummary;
    QString languages;
    // Rows 3, 4 and 6: shown on only when the model can honour them and the setting is on.
    bool speakersEnabled = true;
    bool speakersOn = false;
    QString speakers;
    bool ownVoiceEnabled = true;
    bool ownVoiceOn = false;
    QString ownVoice;
    bool timestampsEnabled = true;
    bool timestampsOn = false;
    QString timestampsTitle;
    QString timestamps;
    // Rows 5 and 7.
    bool ownNameEnabled = true;
    QString ownName;
    QString ownNamePlaceholder;
    bool vocabularyEnabled = true;
    QString vocabularyText;
    QString vocabulary;

    static TranscriptionOptionsValues of(const AppSettings& settings, const SpeechAbilities& abilities,
                                         const QString& model, Route route);

    // What a switch over a setting shows: on only while the model can honour it and it is set.
    static bool available(bool flag, bool value) { return flag && value; }

    bool operator==(const TranscriptionOptionsValues&) const = default;
};

} // namespace pm
