#pragma once
// The second half of the "--analysis" self-checks: prompts answered with the user's own
// Anthropic or Gemini key, driven against scripted transports only: the Messages request and
// its streamed answer, stops, refusals and fallback models, failures and retries, Anthropic's
// model list and its cache, and Gemini's chat endpoint through the engine factory. Owns its
// run of checks and a private working folder, made by run() and removed on every way out of it.
// The one thread that runs it.

#include "Analysis/AnthropicEngine.h"
#include "Analysis/TextRequest.h"
#include "Core/ActivityEntry.h"
#include "Models/ModelInfo.h"
#include "Network/FakeChatCompletions.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/TemporaryRoot.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class HTTPTransport;

class DirectKeyChecks : public SelfTest::Checks {
public:
    struct Section {
        QString title;
        std::function<void(DirectKeyChecks&)> body;  // may throw: one failed line, and the next section
    };
    // One line of a run's log as the checks read it.
    struct LoggedEntry {
        ActivityEntry::Level level;
        QString message;
        std::optional<QString> details;
    };

    // The sections in their fixed order.
    static QList<Section> sections();

    // Nothing is made on disk until run() makes the folder. Counted on a run of their own, or on
    // the suite's whose checks they join.
    DirectKeyChecks();
    explicit DirectKeyChecks(const SelfTest::Checks& suite);
    DirectKeyChecks& operator=(const DirectKeyChecks&) = delete;

    // Makes the folder and runs every section after an empty line and its title; a folder that
    // can't be made is the failed check "no unexpected error" and nothing runs. Removes the
    // folder on every way out; never throws.
    void run(const QList<Section>& sections = DirectKeyChecks::sections());

    qint64 passed() const { return suiteRun().passed(); }
    qint64 failed() const { return suiteRun().failed(); }
    // "Parleyminder-direct-keys-<UUID>" in the temporary folder; private to the user.
    const QString& folder() const { return m_root.path(); }
    // A French budget call of 240 bytes, without footer.
    const QString& transcriptText() const { return m_transcriptText; }


    // Claude Opus 5.5, the model the Anthropic sections ask for.
    static const ModelInfo& opus();
    // Claude Opus 5.5, Claude Opus 4.8 and Claude Haiku 4.5: the engines' alternatives.
    static const QList<ModelInfo>& anthropicModels();
    // The fake Anthropic key every engine and client sends.
    static const QString& anthropicKey();
    // The five-letter first name of the transcript and the scripted answers.
    static const QString& firstName();
    // An engine on Anthropic's address with the fake key, the models above as alternatives,
    // fast pacing and an idle limit of 180 s; by default its log drops every line.
    static AnthropicEngine engine(std::shared_ptr<HTTPTransport> transport, std::optional<ModelInfo> info,
                                  ActivityLogFunction log = {});
    // A log that appends each entry to the list; for the run's own thread.
    static ActivityLogFunction capturing(QList<LoggedEntry>& into);
    // A discard that refuses: no answer in these sections may be set aside, never into the Trash.
    static void refuseDiscard(const QString& path);
    // Writes the empty audio file and the fixture transcript beside it; gives the audio's path.
    QString writeRecording(const QString& name) const;
    // "S", "P" and the transcript for the model, no effort.
    static TextRequest textRequest(const QString& model, std::optional<qint64> longestAnswer,
                                   const QString& transcript = QStringLiteral("T"));
    // The first recorded request's body as a JSON object; empty without one.
    static QJsonObject firstBody(const FakeChatCompletions& fake);
    static QString text(const QJsonObject& object);
    // The error as the type, when it is one.
    template <typename Error>
    static std::optional<Error> thrown(const std::exception_ptr& error)
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const Error& matching) {
            return matching;
        } catch (...) {
        }
        return std::nullopt;
    }

protected:
    // A section's checks share the run, folder and transcript.
    DirectKeyChecks(const DirectKeyChecks& suite) = default;

private:
    SelfTest::TemporaryRoot m_root;
    QString m_transcriptText;
};

} // namespace pm
