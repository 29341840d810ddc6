#pragma once
// The "--analysis" self-check suite: titled sections that check the claude tool's output and
// command line, prompts, speaker names in answers, answer files, Markdown and its copies,
// answer runs through fake claude tools, chat answers over a scripted OpenRouter and a
// prompt's own model (and the real claude tool with "--live"), printing a line per check; and
// the toolkit its sections (and the direct-key checks) build streams, engines and outcomes
// with. Owns its run of checks and its private working folder, made by run() and removed on every
// way out of it. The one thread that runs it; the copy checks hop to the main thread.

#include "Analysis/ChatCompletionsEngine.h"
#include "Analysis/ClaudeCode.h"
#include "Models/ModelInfo.h"
#include "Network/HTTPPacing.h"
#include "SelfTests/Frame/Checks.h"
#include "SelfTests/Frame/TemporaryRoot.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace pm {

class AppSettings;
class HTTPTransport;
struct ChatRecording;
struct EngineFactory;
struct HTTPRequest;

class AnalysisChecks : public SelfTest::Checks {
public:
    struct Section {
        std::function<void(AnalysisChecks&)> body;  // prints its own title(s) and checks
        bool liveOnly = false;                      // run only with "--live"
    };

    // How the live section looks for the claude tool.
    using FindTool = std::function<std::optional<QString>()>;

    // The sections in their fixed order.
    static QList<Section> sections();

    // Nothing is made on disk until run() makes the folder. The live section finds the tool as
    // the program does, unless told otherwise.
    explicit AnalysisChecks(FindTool findClaudeCode = [] { return ClaudeCode::locate(QString()); });
    AnalysisChecks& operator=(const AnalysisChecks&) = delete;

    // Makes the folder and runs the sections in order; the first error that escapes one (or
    // the folder that can't be made) is the failed check "no unexpected error" and ends the
    // run. Removes the folder on every way out; never throws.
    void run(bool live, const QList<Section>& sections = AnalysisChecks::sections());

    qint64 passed() const { return suiteRun().passed(); }
    qint64 failed() const { return suiteRun().failed(); }
    // "Parleyminder-analysis-<UUID>" in the temporary folder; private to the user.
    const QString& folder() const { return m_root.path(); }
    // A whole transcript file: the French "Test call", 369 bytes, ending in the signature.
    const QString& transcriptText() const { return m_transcriptText; }

    // An empty line, then the title.
    static void title(const QString& text);

    // Fixtures and tools of the chat checks.
    // The OpenRouter key of every chat engine the checks build.
    static const QString& chatKey();
    // Three attempts, 0.01 s between them and after a rate limit, 5 s at most in all.
    static HTTPPacing pacing();
    // Claude Sonnet 5.5 on OpenRouter: 1M context, $2/$10, reasoning low to max.
    static const ModelInfo& sonnet();
    // A final chunk's usage: 412 tokens in, 9 out, 421 in all, a cost of 0.00123.
    static const QJsonObject& usage();
    // An engine on OpenRouter's global address with the checks' key, attribution, effort as
    // "reasoning", no usage asked, fast pacing and a log that drops every line.
    static ChatCompletionsEngine chatEngine(std::shared_ptr<HTTPTransport> transport, std::optional<ModelInfo> info,
                                            QList<ModelInfo> alternatives = {});
    // One stream chunk as compact JSON, keys sorted and "/" escaped: its bytes are where the
    // checks cut streams.
    static QString chunk(const QString& content, const std::optional<QString>& finish = std::nullopt,
                         const std::optional<QString>& refusal = std::nullopt,
                         const std::optional<QJsonObject>& usage = std::nullopt);
    // The keep-alive comment, then "data: <event>" and an empty line for each event.
    static QByteArray stream(const QStringList& events);
    // Consecutive slices of the size (at least 1), the last one shorter; none for no bytes.
    static QList<QByteArray> pieces(const QByteArray& bytes, qsizetype size);
    // The request's in-memory body when it is a JSON object.
    static std::optional<QJsonObject> json(const HTTPRequest& request);
    // The error the operation throws, or none when it returns.
    static std::exception_ptr outcome(const std::function<void()>& operation);
    // The failure that reading the tool's output and standard error throws; none when it
    // reads, or throws anything else.
    static std::optional<ClaudeCode::Failure> throwsFailure(const QString& output, const QString& errors, int exitCode);

protected:
    // A section's checks share the suite's run, folder and transcript.
    AnalysisChecks(const AnalysisChecks& suite) = default;

    const FindTool& findClaudeCode() const { return m_findClaudeCode; }

private:
    SelfTest::TemporaryRoot m_root;
    QString m_transcriptText;
    FindTool m_findClaudeCode;
};

} // namespace pm
