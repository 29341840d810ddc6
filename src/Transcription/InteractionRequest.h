#pragma once
// The body that asks Gemini's Interactions API to transcribe one uploaded slice: the model,
// the audio by its address, and the transcription's mode. Only ever written, as compact JSON
// with snake_case keys sorted at every level and absent options left out.
// A plain value; any thread.

#include "Transcription/TranscriptionOptions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

struct InteractionRequest {
    struct Audio {
        QString type = QStringLiteral("audio");
        QString uri;
        QString mimeType;
    };
    struct Mode {
        QString type = QStringLiteral("verbatim");
        std::optional<QString> diarizationMode;             // "speaker"
        std::optional<QStringList> timestampGranularities;  // ["word"]
    };
    struct TranscriptionConfig {
        std::optional<QStringList> languageCodes;  // absent: Gemini detects the language
        Mode mode;
    };
    struct GenerationConfig {
        TranscriptionConfig transcriptionConfig;
    };

    // The vocabulary, slice length, model name, own voice and attendees are never sent.
    InteractionRequest(const QString& fileURI, const QString& mimeType, const TranscriptionOptions& options);

    QByteArray encoded() const;

    QString model;
    QList<Audio> input;
    GenerationConfig generationConfig;
};

} // namespace pm
