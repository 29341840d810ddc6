#pragma once
// The settings of one transcription, from the user's preferences and the recording.
// A plain value; any thread.

#include "Detection/CalendarEvent.h"
#include "Models/ModelChoice.h"
#include "Transcription/OwnVoice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

struct TranscriptionOptions {
    ModelChoice model;
    std::optional<QString> modelName;      // absent: the route's display name of the id
    std::optional<double> sliceDuration;   // seconds; absent: the engine's automatic length
    QStringList languageCodes;             // empty: the provider detects the language
    bool diarization = true;
    bool wordTimestamps = true;
    QStringList vocabulary;
    std::optional<OwnVoice> ownVoice;
    QList<CalendarEvent::Attendee> attendees;

    // The terms of the vocabulary setting: split at commas and line feeds, trimmed of
    // spaces and tabs, cut to 100 characters, repeats in any case dropped, 100 at most.
    static QStringList vocabularyIn(const QString& text);

    // The model's name in log lines and messages: modelName, else the route's display name of the id.
    QString modelDisplayName() const;

    bool operator==(const TranscriptionOptions&) const = default;
};

} // namespace pm
