/*
 * Follows a prompt's choice of model from the settings, through the engine factory, to the request
 * sent and the answer file saved. Throwaway settings name Claude Code as the default, while two
 * prompts choose an OpenRouter model that exists only in this file. Scripted transports stand in
 * for the network, so the request bodies can be read afterwards. The email prompt runs first; the
 * custom prompt then reuses its settings, factory and recording and checks that the email's answer
 * is still there, so the two runs must keep this order.
 */
#include "SelfTests/Analysis/AnalysisPromptModelChecks.h"

#include "Analysis/AnswerAuthor.h"
#include "Analysis/ClaudeCodeEngine.h"
#include "Analysis/EngineFactory.h"
#include "Analysis/RecordingAnalysis.h"
#include "App/AppSettings.h"
#include "Core/ParleyminderAddresses.h"
#include "Foundation/UUIDText.h"
#include "Models/MemorySecrets.h"
#include "Network/FakeChatCompletions.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Platform/UserDefaults.h"
#include "SelfTests/Analysis/ChatBodies.h"
#include "SelfTests/Analysis/ChatRecording.h"
#include "SelfTests/Analysis/SuiteTrash.h"
#include "Transcription/SpeechOptionRefusals.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QScopeGuard>
#include <QUuid>

namespace pm {

namespace {

const QString kSolID = QStringLiteral("openai/gpt-6.1-sol");
const QString kSolName = QStringLiteral("GPT-6.1 Sol");

// Its reasoning can't be turned off, so of its efforts a user may choose low, medium and high.
const ModelInfo& solModel()
{
    // Made on the first call and kept until the program ends, so the reference stays valid for
    // every caller. Effort::off is listed here, but efforts() leaves it out because of the last
    // value, true.
    static const ModelInfo model = [] {
        ModelInfo info;
        info.route = Route::openRouter;
        info.id = kSolID;
        info.name = kSolName;
        info.provider = QStringLiteral("OpenAI");
        info.contextLength = 1050000;
        info.price = {std::nullopt, 2.0, 10.0, std::nullopt, QStringLiteral("USD")};
        info.reasoning = ModelInfo::Reasoning{{Effort::off, Effort::low, Effort::medium, Effort::high}, Effort::medium, true};
        info.maxOutputTokens = 128000;
        return info;
    }();
    return model;
}

// Holds one reply: a chunk with the whole answer that also ends it, then the closing mark. Each
// run below gets a transport of its own from here.
std::shared_ptr<FakeChatCompletions> answering(const QString& content)
{
    return std::make_shared<FakeChatCompletions>(QList<FakeChatCompletions::Reply>{FakeChatCompletions::Reply::stream(
        {AnalysisChecks::stream({AnalysisChecks::chunk(content, QStringLiteral("stop")), QStringLiteral("[DONE]")})})});
}

void ignoreLine(ActivityEntry::Level, const QString&, const std::optional<QString>&) {}

// The last message's content, empty when the body holds no such text.
QString sentText(const QJsonObject& body)
{
    // A missing or differently typed value turns into an empty array or string here, so an odd
    // body fails the caller's comparison and doesn't crash.
    const QJsonArray messages = body.value(QStringLiteral("messages")).toArray();
    return messages.isEmpty() ? QString() : messages.last().toObject().value(QStringLiteral("content")).toString();
}

} // namespace

void AnalysisPromptModelChecks::checkPromptModels()
{
    title(QStringLiteral("A prompt's own model"));

    // A suite of its own, gone whichever way the section ends: the user's settings stay untouched.
    const std::shared_ptr<UserDefaults> defaults = UserDefaults::suite(
        QStringLiteral("com.northwick.parleyminder.self-test.") + UUIDText::text(QUuid::createUuid()));
    // Declared before the settings and the refusals, so it runs after both are gone and nothing
    // can write to the suite once its file is deleted. It holds defaults by reference, which is
    // fine as defaults was declared earlier still. It also covers the early return below.
    const auto removeSuite = qScopeGuard([&defaults] {
        defaults->deleteFile();
    });
    AppSettings settings(defaults);
    // The default differs from the prompt's own choice in route and model, and Max is an effort
    // the other model doesn't take, so a mix-up between default and own choice shows in the
    // checks.
    settings.setPromptModel({Route::claudeCode, QStringLiteral("sonnet")});
    settings.setPromptEffort(Effort::max);

    const ModelChoice solChoice{Route::openRouter, kSolID};
    // Has a model but no effort at first; the effort is changed twice below, and the run uses the
    // last value, high.
    AnalysisPrompt email{QUuid::createUuid(), QStringLiteral("Email"), QStringLiteral("Write the email for {{title}}."),
                         solChoice, std::nullopt};
    const AnalysisPrompt summary{QUuid::createUuid(), QStringLiteral("Summary"), QStringLiteral("Summarize."),
                                 std::nullopt, std::nullopt};
    const std::shared_ptr<FakeChatCompletions> emailTransport = answering(QStringLiteral("Subject: Budget"));
    SpeechOptionRefusals refusals(defaults);

    EngineFactory factory;
    factory.credentials = {std::make_shared<MemorySecrets>(QHash<Credential, QString>{{Credential::openRouter, chatKey()}}),
                           {}};
    factory.claudePath = QString();
    factory.transport = emailTransport;
    factory.pacing = pacing();
    // A fixed path makes the result independent of whether the claude tool is installed on this
    // machine. No check here runs it.
    factory.locateClaudeCode = [](const QString&) { return std::optional<QString>(QStringLiteral("/opt/claude")); };
    factory.speechTable = SpeechModelTable::empty();
    // The factory gets a bare pointer, so the refusals are declared before it and outlive it.
    factory.speechRefusals = &refusals;
    // The engine's model details come from this list; a later check expects them back from the
    // engine's connection.
    factory.textModels = {{Route::openRouter, {solModel()}}};
    factory.openRouterRegion = OpenRouterAPI::Region::global;
    factory.gatewayAddress = ParleyminderAddresses::apiAddress();
    factory.log = ignoreLine;

    // The rule under test in one line: the prompt's model if it has one, otherwise the default
    // from the settings. The custom prompt's run applies it again.
    const auto modelOf = [&settings](const AnalysisPrompt& prompt) { return prompt.model.value_or(settings.promptModel()); };
    check(modelOf(email) == solChoice && modelOf(summary) == settings.promptModel()
              && settings.promptModel() == ModelChoice{Route::claudeCode, QStringLiteral("sonnet")},
          QStringLiteral("a prompt's own model wins over the default one; a prompt without one uses the default"));

    const QList<Effort> solEfforts = solModel().efforts();
    // The prompt has no effort yet, so the default, Max, is considered; it isn't among low, medium
    // and high, and the result is none.
    check(!settings.effort(email, solEfforts) && solEfforts == QList<Effort>{Effort::low, Effort::medium, Effort::high},
          QStringLiteral("the default effort (Max) isn't sent to a model that doesn't take it; nor \u201cnone\u201d where "
                         "reasoning can't be turned off"));
    email.effort = Effort::off;
    // Off isn't among the model's efforts either. The result is none, not a nearby effort put in
    // its place.
    check(!settings.effort(email, solEfforts), QStringLiteral("a prompt's \u201cnone\u201d isn't sent to it either"));
    email.effort = Effort::high;
    check(settings.effort(email, solEfforts) == Effort::high, QStringLiteral("its own effort, when the model takes it"));

    const std::unique_ptr<TextEngine> defaultEngine = factory.textEngine(settings.promptModel());
    // The factory returns the base type, so the cast is how the checks learn which kind of engine
    // a route led to.
    check(dynamic_cast<ClaudeCodeEngine*>(defaultEngine.get()) != nullptr,
          QStringLiteral("the prompt without its own model runs with Claude Code"));

    const std::unique_ptr<TextEngine> emailEngine = factory.textEngine(solChoice);
    // Only borrowed; emailEngine owns the engine and has to live until the checks below are done
    // with it.
    auto* const emailChat = dynamic_cast<ChatCompletionsEngine*>(emailEngine.get());
    // The run below uses the pointer, so a wrong kind of engine counts as a failure and ends the
    // section, and the custom prompt's part is skipped too.
    if (!emailChat) {
        check(false, QStringLiteral("the prompt with its own model runs with OpenRouter"));
        return;
    }

    const QString audio = ChatRecording::write(folder(), QStringLiteral("2026-09-30 13.00 Own model.m4a"), transcriptText());
    // Gives the path of the saved answer, which is read for its author below and handed on to the
    // custom prompt's checks.
    const QString emailAnswer =
        RecordingAnalysis::run(audio, email, solChoice, kSolName, settings.effort(email, solEfforts),
                               settings.longestAnswer(), *emailChat, ignoreLine, SuiteTrash::discard(folder()));
    const QJsonObject emailBody = ChatBodies::first(*emailTransport);
    // The effort is the high set above. No answer length was set in these settings, and the
    // request is expected to ask for 16000 tokens, far below the 128000 the model allows.
    check(emailBody.value(QStringLiteral("model")) == QJsonValue(kSolID)
              && emailBody.value(QStringLiteral("reasoning")) == QJsonObject{{QStringLiteral("effort"), QStringLiteral("high")}}
              && ChatBodies::isInteger(emailBody.value(QStringLiteral("max_tokens")), 16000)
              && emailChat->connection().info == solModel(),
          QStringLiteral("the prompt with its own model runs with it on OpenRouter, with its effort and the longest answer"),
          ChatBodies::text(emailBody));
    check(AnswerAuthor::read(emailAnswer) == AnswerAuthor{kSolName, kSolID, std::nullopt},
          QStringLiteral("and its answer says which model wrote it"));

    checkCustomPrompt(settings, factory, audio, emailAnswer);
}

// The custom prompt with a model chosen for it, run on the recording whose email answer is there.
void AnalysisPromptModelChecks::checkCustomPrompt(AppSettings& settings, EngineFactory& factory, const QString& audio,
                                       const QString& emailAnswer)
{
    const ModelChoice solChoice{Route::openRouter, kSolID};
    AnalysisPrompt custom = settings.customPrompt();
    custom.text = QStringLiteral("Who owes what after {{title}}?");
    settings.setCustomPrompt(custom);
    // The prompt is read back between the two saves, so the second one builds on what the settings
    // kept: setting the model must not lose the text.
    custom = settings.customPrompt();
    custom.model = solChoice;
    settings.setCustomPrompt(custom);
    const AnalysisPrompt& customPrompt = settings.customPrompt();
    const std::shared_ptr<FakeChatCompletions> customTransport = answering(QStringLiteral("Alice owes the budget."));
    // Has to be set before the engine is made below. With a transport of its own, the first body
    // read later is this run's and not the email's.
    factory.transport = customTransport;
    // If the settings had lost the model, this would fall back to Claude Code, and the cast below
    // would give null and report it.
    const ModelChoice customChoice = customPrompt.model.value_or(settings.promptModel());
    const std::unique_ptr<TextEngine> customEngine = factory.textEngine(customChoice);
    auto* const customChat = dynamic_cast<ChatCompletionsEngine*>(customEngine.get());
    if (!customChat) {
        check(false, QStringLiteral("the custom prompt runs with the model chosen for it"));
        return;
    }

    const QString customAnswer = RecordingAnalysis::run(audio, customPrompt, customChoice, kSolName,
                                                        settings.effort(customPrompt, solModel().efforts()),
                                                        settings.longestAnswer(), *customChat, ignoreLine,
                                                        SuiteTrash::discard(folder()));
    const QJsonObject customBody = ChatBodies::first(*customTransport);
    const QString sent = sentText(customBody);
    // Throws if the answer file can't be read, so a missing answer doesn't pass as an empty one.
    const QString answerText = TextFiles::readUTF8OrThrow(customAnswer);

    const QString fileName = QFileInfo(customAnswer).fileName();
    // The name is the recording's without its extension, followed by " - Answer.md". Only the
    // start of the text is compared, since the file may hold more than the answer.
    check(fileName == QStringLiteral("2026-09-30 13.00 Own model - Answer.md")
              && answerText.startsWith(QStringLiteral("Alice owes the budget.")),
          QStringLiteral("a custom prompt's answer is saved as \u201c<recording> - Answer.md\u201d"), fileName);
    // The title filled in is "Test call", not the "Own model" of the file name. Both answers
    // belong to the same recording, so the second run must leave the first one's file in place.
    check(customBody.value(QStringLiteral("model")) == QJsonValue(kSolID)
              && sent.contains(QStringLiteral("Who owes what after Test call?")) && Files::exists(emailAnswer),
          QStringLiteral("it's sent as typed, placeholders filled, to the model chosen for it; the other prompts' answers "
                         "stay"),
          sent);
}

} // namespace pm
