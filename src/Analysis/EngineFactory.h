#pragma once
// Turns a chosen model into a working engine for its route, or says in a sentence the user
// can act on why the choice can't serve a capability. Holds copies of the catalog's lists
// and table taken when it was made, so a job keeps what it started with.
// A plain value; any thread (readiness never reads a secret; the engine builders do).

#include "Foundation/AppError.h"
#include "Models/CredentialStore.h"
#include "Models/EngineConnection.h"
#include "Models/ModelChoice.h"
#include "Models/ModelInfo.h"
#include "Models/OpenRouterAPI.h"
#include "Models/SpeechModelTable.h"
#include "Network/HTTPPacing.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class HTTPTransport;
class SpeechEngine;
class SpeechOptionRefusals;
class TextEngine;

struct EngineFactory {
    struct Readiness {
        enum class Kind { missingKey, unsupported, notInRegion, ready, claudeCodeNotFound };

        Kind kind = Kind::ready;
        Credential credential = Credential::openRouter;        // missingKey
        Route route = Route::openRouter;                       // unsupported
        Capability capability = Capability::transcription;     // unsupported, notInRegion
        OpenRouterAPI::Region region = OpenRouterAPI::Region::global;  // notInRegion

        static Readiness missingKey(Credential credential);
        static Readiness unsupported(Route route, Capability capability);
        static Readiness notInRegion(OpenRouterAPI::Region region, Capability capability);
        static Readiness ready();
        static Readiness claudeCodeNotFound();

        // The user's sentence; none when ready. Localized.
        std::optional<QString> message() const;
        // The short form for activity-log lines.
        QString reason() const;

        bool operator==(const Readiness& other) const;
    };

    class NotReady : public AppError {
    public:
        explicit NotReady(Readiness readiness) : m_readiness(readiness) {}
        const Readiness& readiness() const { return m_readiness; }
        QString localizedDescription() const override { return m_readiness.message().value_or(QString()); }
        bool operator==(const NotReady& other) const { return m_readiness == other.m_readiness; }

    private:
        Readiness m_readiness;
    };

    using Locate = std::function<std::optional<QString>(const QString& claudePath)>;

    CredentialStore credentials;
    QString claudePath;
    std::shared_ptr<HTTPTransport> transport;
    HTTPPacing pacing;
    Locate locateClaudeCode = defaultLocate();
    SpeechModelTable speechTable;
    SpeechOptionRefusals* speechRefusals = nullptr;
    QHash<Route, QList<ModelInfo>> textModels;
    OpenRouterAPI::Region openRouterRegion = OpenRouterAPI::Region::global;
    QList<ModelInfo> transcriptionModels;
    QList<ModelInfo> accountTranscriptionModels;
    QUrl gatewayAddress;
    // The text engines' log; the analysis log when empty.
    ActivityLogFunction log;

    // Looks the tool up again on every call, from any thread.
    static Locate defaultLocate();

    // Never throws and reads no secret: whether a secret exists is all it asks.
    Readiness readiness(const ModelChoice& choice, Capability capability) const;
    // Both throw NotReady before anything is sent.
    std::unique_ptr<TextEngine> textEngine(const ModelChoice& choice) const;
    std::unique_ptr<SpeechEngine> speechEngine(const ModelChoice& choice) const;

private:
    Readiness regionReadiness(const ModelChoice& choice, Capability capability) const;
    // The route's models listed for the capability.
    QList<ModelInfo> models(Route route, Capability capability) const;
    // Throws NotReady(notInRegion) for a model the OpenRouter region doesn't offer.
    QUrl baseURL(const ModelChoice& choice, Capability capability) const;
    // Every HTTP engine's, made here alone; throws NotReady before anything is sent.
    EngineConnection connection(const ModelChoice& choice, Capability capability) const;
    // The stored secret, else the environment's; throws NotReady(missingKey) without one.
    QString key(Route route) const;
};

} // namespace pm
