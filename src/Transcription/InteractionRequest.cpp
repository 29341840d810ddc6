/*
 * Turns the transcription options into the JSON body of an interaction. The constructor makes
 * every choice and sets an optional only where its option is on; encoded then builds the object
 * from the inside out, with a json overload for each nested type. An option that is off therefore
 * leaves no key at all, rather than a null.
 */
#include "Transcription/InteractionRequest.h"

#include "Foundation/JSONWriter.h"

#include <QJsonArray>
#include <QJsonObject>

namespace pm {

namespace {

QJsonObject json(const InteractionRequest::Audio& audio)
{
    return {{QStringLiteral("type"), audio.type}, {QStringLiteral("uri"), audio.uri},
            {QStringLiteral("mime_type"), audio.mimeType}};
}

QJsonObject json(const InteractionRequest::Mode& mode)
{
    QJsonObject object{{QStringLiteral("type"), mode.type}};
    if (mode.diarizationMode)
        object.insert(QStringLiteral("diarization_mode"), *mode.diarizationMode);
    if (mode.timestampGranularities)
        object.insert(QStringLiteral("timestamp_granularities"), QJsonArray::fromStringList(*mode.timestampGranularities));
    return object;
}

QJsonObject json(const InteractionRequest::TranscriptionConfig& config)
{
    QJsonObject object{{QStringLiteral("mode"), json(config.mode)}};
    if (config.languageCodes)
        object.insert(QStringLiteral("language_codes"), QJsonArray::fromStringList(*config.languageCodes));
    return object;
}

} // namespace

InteractionRequest::InteractionRequest(const QString& fileURI, const QString& mimeType,
                                       const TranscriptionOptions& options)
    : model(options.model.model)
    , input{Audio{QStringLiteral("audio"), fileURI, mimeType}}
{
    // A reference into the member, so what is set below lands in the request itself and not in a
    // copy.
    TranscriptionConfig& config = generationConfig.transcriptionConfig;
    // An empty list must stay absent and not be sent as an empty array, because it is the absence
    // that leaves the language to Gemini.
    if (!options.languageCodes.isEmpty())
        config.languageCodes = options.languageCodes;
    // Independent of the word times below: with speakers alone the mode holds its type and
    // "diarization_mode", and no granularities.
    if (options.diarization)
        config.mode.diarizationMode = QStringLiteral("speaker");
    if (options.wordTimestamps)
        config.mode.timestampGranularities = QStringList{QStringLiteral("word")};
}

QByteArray InteractionRequest::encoded() const
{
    // The body takes a list, even for the one audio item the constructor puts in.
    QJsonArray audio;
    for (const Audio& item : input)
        audio.append(json(item));
    const QJsonObject generation{
        {QStringLiteral("transcription_config"), json(generationConfig.transcriptionConfig)}};
    const QJsonObject body{{QStringLiteral("model"), model},
                           {QStringLiteral("input"), audio},
                           {QStringLiteral("generation_config"), generation}};
    // The platform's plain encoder escapes "/", the addresses' included.
    return JSONWriter::write(body, {.escapeSlashes = true});
}

} // namespace pm
