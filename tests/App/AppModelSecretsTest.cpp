// What a failing service says never brings a key or token the program holds into anything the
// program shows, logs or stores: every provider fails transcriptions and answers with 401, 500,
// 404, and a 500 whose message (JSON, the upstream provider's raw words, or plain text) repeats
// the key it was sent. Keys are saved (the keyring in memory) and in the environment at once.

#include "AppModelJobsSupport.h"

#include "Activity/ActivityLog.h"
#include "Foundation/SecretMask.h"
#include "Network/MockTransport.h"
#include "Network/RequestHeader.h"
#include "Platform/Paths.h"
#include "Support/CapturedSystemLog.h"
#include "Support/QtPrinters.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pm {
namespace {

using namespace test;

struct HeldKey {
    Credential credential;
    QString saved;
    QString environment;
};

const HeldKey kKeys[] = {
    {Credential::openRouter, "sk-or-v1-savedSAVED0123456789abcdef0123456789abcdef",
     "sk-or-v1-envENV9876543210fedcba9876543210fedcba98"},
    {Credential::gemini, "AIzaSySavedGeminiKey0123456789abcdefghi", "AIzaSyEnvGeminiKey9876543210zyxwvutsrq"},
    {Credential::anthropic, "sk-ant-api03-savedAnthropic0123456789-abcdefghij",
     "sk-ant-api03-envAnthropic9876543210-zyxwvutsrq"},
    {Credential::account, "pmt_savedAccountToken_0123456789abcdef", "pmt_envAccountToken_9876543210fedcba"},
};

enum class Failure { rejected, broken, missing, repeatedInMessage, repeatedByUpstream, repeatedInPlainText };

struct FailureCase {
    Failure failure;
    const char* name;
};

const FailureCase kFailures[] = {
    {Failure::rejected, "401"},
    {Failure::broken, "500"},
    {Failure::missing, "404"},
    {Failure::repeatedInMessage, "500 repeating the key"},
    {Failure::repeatedByUpstream, "500 whose upstream provider repeats the key"},
    {Failure::repeatedInPlainText, "500 repeating the key in plain text"},
};

// The key a request carries, however its provider sends it.
QString sentKey(const HTTPRequest& request)
{
    for (const char* header : {"x-goog-api-key", "x-api-key"}) {
        if (const std::optional<QString> value = requestHeader(request, QLatin1String(header)))
            return *value;
    }
    QString authorization = requestHeader(request, QStringLiteral("Authorization")).value_or(QString());
    return authorization.remove(QStringLiteral("Bearer "));
}

HTTPResponse errorAnswer(int status, const QJsonObject& error)
{
    return MockTransport::response(status, QJsonDocument(QJsonObject{{"error", error}}).toJson(QJsonDocument::Compact),
                                   {{"content-type", "application/json"}});
}

HTTPResponse failing(Failure failure, const HTTPRequest& request)
{
    const QString repeated = QStringLiteral("Upstream failed for the key ") + sentKey(request);
    switch (failure) {
    case Failure::rejected:
        return errorAnswer(401, {{"code", 401}, {"message", "Invalid credentials"}, {"type", "authentication_error"}});
    case Failure::broken:
        return errorAnswer(500, {{"code", 500}, {"message", "Internal error"}, {"type", "api_error"}});
    case Failure::missing:
        return errorAnswer(404, {{"code", 404}, {"message", "Not found"}, {"type", "not_found_error"}});
    case Failure::repeatedInMessage:
        return errorAnswer(500, {{"code", 500}, {"message", repeated}, {"type", "api_error"}});
    case Failure::repeatedByUpstream: {
        const QJsonObject raw{{"error", QJsonObject{{"message", "bad key " + sentKey(request)}}}};
        const QJsonObject metadata{{"provider_name", "Upstream"},
                                   {"raw", QString::fromUtf8(QJsonDocument(raw).toJson(QJsonDocument::Compact))}};
        return errorAnswer(500, {{"code", 500}, {"message", "Provider returned error"}, {"metadata", metadata}});
    }
    case Failure::repeatedInPlainText:
        return MockTransport::response(500, repeated.toUtf8(), {{"content-type", "text/plain"}});
    }
    return {};
}

// Standard output and error go to a file while it lives; what was written is read back at the end.
class CapturedOutput {
public:
    CapturedOutput()
    {
        EXPECT_TRUE(m_file.open());
        std::fflush(stdout);
        std::fflush(stderr);
        m_saved[0] = ::dup(STDOUT_FILENO);
        m_saved[1] = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    ~CapturedOutput() { restore(); }

    QString text()
    {
        restore();
        QFile written(m_file.fileName());
        return written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
    }

private:
    void restore()
    {
        if (m_saved[0] < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_saved[0], STDOUT_FILENO);
        ::dup2(m_saved[1], STDERR_FILENO);
        ::close(m_saved[0]);
        ::close(m_saved[1]);
        m_saved[0] = m_saved[1] = -1;
    }

    QTemporaryFile m_file;
    int m_saved[2] = {-1, -1};
};

// Where a key was found: the place, and the 12 characters of the key found there.
QStringList leaks(const QString& place, const QString& text)
{
    QStringList found;
    for (const HeldKey& key : kKeys) {
        for (const QString& secret : {key.saved, key.environment}) {
            for (qsizetype from = 0; from + 12 <= secret.size(); ++from) {
                if (text.contains(QStringView(secret).mid(from, 12))) {
                    found.append(place + ": " + secret.mid(from, 12));
                    break;
                }
            }
        }
    }
    return found;
}

// Every file below the folder, read as text.
QStringList leaksInFiles(const QString& folder)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            found += leaks(path, QString::fromUtf8(file.readAll()));
    }
    return found;
}

TEST(AppModelSecrets, NoServiceFailureBringsAKeyIntoWhatTheProgramShowsLogsOrStores)
{
    CapturedSystemLog journal;
    CapturedOutput output;
    AppModelRig rig;
    RecordingsFolder folder;
    folder.writeTranscript();
    QHash<QString, QString> environment;
    for (const HeldKey& key : kKeys) {
        rig.secrets->write(key.saved, key.credential);
        environment.insert(environmentVariable(key.credential), key.environment);
    }
    std::atomic<Failure> failure = Failure::rejected;
    const auto transport = std::make_shared<MockTransport>(
        [&failure](const HTTPRequest& request, int) { return failing(failure.load(), request); });
    rig.adjustFactory = [&](EngineFactory& factory) {
        factory.credentials.environment = environment;
        factory.transport = transport;
        factory.gatewayAddress = QUrl("https://gateway.invalid/v1");
        // Passing failures are tried again at once: their log lines are what is checked.
        factory.pacing = {3, 0.001, 0.001, 0.001, 1};
    };
    AppModel& model = *rig.model;

    const ModelChoice transcribing[] = {
        {Route::openRouter, "openai/whisper-large-v3"},
        {Route::gemini, "gemini-2.5-flash"},
        {Route::account, "openai/whisper-large-v3"},
    };
    const ModelChoice answering[] = {
        {Route::openRouter, "openai/gpt-4o"},
        {Route::gemini, "gemini-2.5-flash"},
        {Route::account, "openai/gpt-4o"},
        {Route::anthropic, "claude-sonnet-4-5"},
    };
    const AnalysisPrompt prompt = AnalysisPrompt::defaults().first();
    QStringList shown;
    for (const FailureCase& c : kFailures) {
        failure = c.failure;
        for (const ModelChoice& choice : transcribing) {
            SCOPED_TRACE(std::string(c.name) + " transcribing on " + rawValue(choice.route).toStdString());
            model.transcribe(folder.audio(), choice);
            ASSERT_TRUE(spinUntil([&] { return transcriptionEnded(model, folder.audio()); }, 60000));
            const auto state = transcriptionOf(model, folder.audio());
            EXPECT_EQ(state->kind, AppModel::TranscriptionState::Kind::failed);
            shown.append(state->message);
        }
        for (const ModelChoice& choice : answering) {
            SCOPED_TRACE(std::string(c.name) + " answering on " + rawValue(choice.route).toStdString());
            model.analyze(folder.audio(), prompt, choice);
            ASSERT_TRUE(spinUntil(
                [&] {
                    const auto state = model.analysisState(folder.audio(), prompt.id);
                    return state && state->kind != AppModel::AnalysisState::Kind::running;
                },
                60000));
            const auto state = model.analysisState(folder.audio(), prompt.id);
            EXPECT_EQ(state->kind, AppModel::AnalysisState::Kind::failed);
            shown.append(state->message);
        }
    }
    EXPECT_GE(transport->count(), int(std::size(kFailures) * (std::size(transcribing) + std::size(answering))))
        << "every job asked its service";

    QStringList found;
    for (const QString& message : shown)
        found += leaks("shown", message);
    for (const ActivityEntry& entry : rig.entries)
        found += leaks("the model's log", entry.message + "\n" + entry.details.value_or(QString()));
    ActivityLog& log = ActivityLog::shared();
    log.publishPending();
    QString logged;
    for (const ActivityEntry& entry : log.entries())
        logged += entry.message + "\n" + entry.details.value_or(QString()) + "\n";
    found += leaks("the activity log", logged);
    QString journaled;
    for (const SystemLog::Message& message : journal.messages())
        journaled += message.text + "\n";
    found += leaks("the journal", journaled);
    // What the services repeated did reach each of these, in its masked form.
    for (const HeldKey& key : kKeys) {
        const QString repeated = QStringLiteral("the key ") + SecretMask::maskOf(key.saved);
        EXPECT_TRUE(shown.join('\n').contains(repeated)) << repeated.toStdString();
        EXPECT_TRUE(logged.contains(repeated)) << repeated.toStdString();
        EXPECT_TRUE(journaled.contains(repeated)) << repeated.toStdString();
    }
    log.waitUntilWritten();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        found += leaksInFiles(qEnvironmentVariable(variable));
    found += leaksInFiles(folder.path());
    found += leaksInFiles(Paths::temporaryDirectory());
    found += leaks("standard output and error", output.text());
    found.removeDuplicates();
    EXPECT_EQ(found, QStringList());
}

} // namespace
} // namespace pm
