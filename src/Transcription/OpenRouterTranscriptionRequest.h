#pragma once
// One speech request for one audio slice to an OpenRouter-shaped transcription endpoint:
// which options it asks for, given the user's options and what the model can do; its JSON
// body; the reading of its answer; and which of its options a provider's refusal names.
// A plain value made per attempt; no I/O; any thread.

#include "Models/SpeechModel.h"
#include "Transcription/SliceFormat.h"
#include "Transcription/SliceTranscription.h"
#include "Transcription/SpeechAbilities.h"
#include "Transcription/SpeechOption.h"
#include "Transcription/TranscriptionOptions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

struct OpenRouterTranscriptionRequest {
    struct Markers {
        std::optional<QString> speaker;  // "spk_<digits>" when the text begins with a marker
        QString text;
    };

    OpenRouterTranscriptionRequest(QString model, SliceFormat format, const TranscriptionOptions& options,
                                   const SpeechAbilities& abilities);

    QString model;
    SliceFormat format = SliceFormat::flacMono16k;
    std::optional<QString> language;
    bool verbose = false;
    bool wordTimestamps = false;
    bool diarize = false;
    SpeechModel::SpeakersOption speakersOption = SpeechModel::SpeakersOption::diarize;
    QStringList keyterms;
    bool keepsTimes = false;

    // What this request actually uses, in a fixed order; the audio format last (none for WAV).
    QList<SpeechOption> options() const;

    // The body, keys sorted, the audio in standard Base64.
    QByteArray body(const QByteArray& audio) const;
    // Throws TranscriptionError::invalidResponse naming the provider when the answer can't be
    // read or has no text; list elements that can't be read are left out.
    SliceTranscription read(const QByteArray& answer, const QString& provider) const;
    // The option a 400's message refuses, among those this request sent.
    std::optional<SpeechOption> refusedOption(const QString& message) const;

    // The one two-letter language the codes agree on, or none.
    static std::optional<QString> languageOf(const QStringList& codes);
    // The text with every "<|speaker:N|>" turned into a line break, trimmed.
    static Markers speakerMarkers(const QString& text);

    bool operator==(const OpenRouterTranscriptionRequest&) const = default;
};

} // namespace pm
