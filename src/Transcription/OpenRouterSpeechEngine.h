#pragma once
// The speech engine for models reached through OpenRouter and the account's gateway: per
// slice it sends a request fitted to what the model can do and reads the answer, adapting to
// what the provider refuses (an option dropped and remembered, other formats and passage
// times after a refusal that names nothing, shorter slices, a model that keeps no data).
// Holds its connection, fixed settings and the shared refusals store; transcribe runs on any worker thread,
// several slices at once.

#include "Models/EngineConnection.h"
#include "Models/ModelInfo.h"
#include "Models/SpeechModel.h"
#include "Transcription/SpeechEngine.h"
#include "Transcription/SpeechOption.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pm {

class SpeechOptionRefusals;
struct OpenRouterTranscriptionRequest;

class OpenRouterSpeechEngine : public SpeechEngine {
public:
    // What a slice request says besides what the connection gives.
    struct Settings {
        QString model;                     // sent, and what refusals are remembered under
        std::optional<SpeechModel> entry;  // the speech table's, when it lists the model
        QString provider;                  // "OpenRouter", or the product's name on the gateway
    };

    // The connection's token is sent as Bearer and never logged; its alternatives are the
    // route's transcription models; its log is unused (each slice's report has one).
    // The store outlives the engine.
    OpenRouterSpeechEngine(EngineConnection connection, Settings settings, SpeechOptionRefusals& refusals);

    // As the refusals remembered for the model stand now.
    SpeechLimits limits() const override;
    const EngineConnection& connection() const { return m_connection; }
    const Settings& settings() const { return m_settings; }
    SliceTranscription transcribe(const QString& audio, const QString& name, const TranscriptionOptions& options,
                                  const SpeechReport& report) override;

    // The cheapest model that keeps no data, preferring one that gives what the options ask;
    // never the refused id nor a variant (an id with ":").
    static std::optional<ModelInfo> zeroRetentionModel(const QString& instead, const TranscriptionOptions& options,
                                                       const QList<ModelInfo>& alternatives);

private:
    // After an unexplained 400: the formats avoided (newest first), or passage times.
    struct Fallback {
        QList<SpeechOption> avoided;
        bool passageTimes = false;
        std::exception_ptr firstError;
        QString firstMessage;
    };

    struct Attempt;

    // The slice's bytes in the wanted format, converted next to it when it isn't in it.
    static QByteArray audio(const QString& slice, SliceFormat format, QStringList& converted);
    // Returns when the next attempt goes on; otherwise throws the error that ends the call.
    void handleRefusal(const OpenRouterTranscriptionRequest& request, const QString& message,
                       std::exception_ptr error, Attempt& attempt, const QString& displayName,
                       const SpeechReport& report) const;
    void rememberFallback(const Fallback& fallback, const QList<SpeechOption>& extra, const QString& displayName,
                          const SpeechReport& report) const;
    void noteIgnored(const SliceTranscription& answer, const QString& displayName, const SpeechReport& report) const;

    EngineConnection m_connection;
    Settings m_settings;
    SpeechOptionRefusals* m_refusals;
};

} // namespace pm
