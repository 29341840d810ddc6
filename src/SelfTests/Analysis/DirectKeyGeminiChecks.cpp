/*
 * Asks for one Gemini answer through the engine factory over a scripted transport, then checks the
 * answer, the request that was sent, two rejected keys and the model list. checkGemini fills one
 * factory, from which flashEngine builds the engines; the key checks swap in another transport and
 * build again, sharing the request, pacing and refusals. The replies are built here in Google's
 * JSON shapes, and requests are read back from the transport after the call. checkGeminiModels
 * runs last and needs nothing from the factory.
 */
#include "SelfTests/Analysis/DirectKeyGeminiChecks.h"

#include "Analysis/ChatCompletionsEngine.h"
#include "Analysis/EngineFactory.h"
#include "Core/AppInfo.h"
#include "Core/ParleyminderAddresses.h"
#include "Foundation/JSONWriter.h"
#include "Foundation/UUIDText.h"
#include "Models/GeminiModels.h"
#include "Models/MemorySecrets.h"
#include "Models/OpenRouterError.h"
#include "Network/HTTPRequest.h"
#include "Platform/UserDefaults.h"
#include "SelfTests/Analysis/AnalysisChecks.h"
#include "SelfTests/Analysis/CaughtError.h"
#include "Transcription/SpeechOptionRefusals.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QUuid>
#include <memory>

namespace pm {

namespace {

using Reply = FakeChatCompletions::Reply;

const QString kGeminiKey = QStringLiteral("plover-mock-keys");
const QString kFlashID = QStringLiteral("gemini-3.8-flash");
// The full sentence the user reads for a rejected key; a change of wording in OpenRouterError has
// to be repeated here.
const QString kGeminiRejected = QStringLiteral("Gemini rejected the API key. Paste another key in Settings \u2192 Models.");

// Six models, of which the checks expect two to be kept. The image, transcription and Gemma
// entries list generateContent too, so that method alone can't decide; the embedding entry lacks
// it. Of the two kept, the first has "thinking" and the last doesn't, which the check of the
// efforts relies on.
const QByteArray kModelList = QByteArrayLiteral(
    R"({"models":[)"
    "\n"
    R"({"name":"models/gemini-3.8-flash","version":"3.8","displayName":"Gemini 3.8 Flash","inputTokenLimit":1048576,"outputTokenLimit":65536,"supportedGenerationMethods":["generateContent","countTokens","createCachedContent","batchGenerateContent"],"thinking":true,"temperature":1,"maxTemperature":2,"topP":0.95,"topK":64},)"
    "\n"
    R"({"name":"models/gemini-3.1-flash-image","displayName":"Gemini 3.1 Flash Image","inputTokenLimit":131072,"outputTokenLimit":32768,"supportedGenerationMethods":["generateContent","countTokens"],"thinking":true},)"
    "\n"
    R"({"name":"models/gemini-3.5-transcribe","displayName":"Gemini 3.5 Transcribe","inputTokenLimit":98304,"outputTokenLimit":65536,"supportedGenerationMethods":["generateContent"]},)"
    "\n"
    R"({"name":"models/gemini-2.0-flash","version":"2.0","displayName":"Gemini 2.0 Flash","inputTokenLimit":1048576,"outputTokenLimit":8192,"supportedGenerationMethods":["generateContent","countTokens","createCachedContent","batchGenerateContent"]},)"
    "\n"
    R"({"name":"models/gemini-embedding-001","displayName":"Gemini Embedding 001","inputTokenLimit":2048,"outputTokenLimit":1,"supportedGenerationMethods":["embedContent","countTextTokens"]},)"
    "\n"
    R"({"name":"models/gemma-3-27b-it","displayName":"Gemma 3 27B","inputTokenLimit":131072,"outputTokenLimit":8192,"supportedGenerationMethods":["generateContent","countTokens"]})"
    "\n"
    R"(],"nextPageToken":""})");

// The model the factory is given, written by hand so that the engine checks don't depend on
// GeminiModels::decode. Its limits match the first entry of the model list.
ModelInfo geminiFlash()
{
    ModelInfo info;
    info.route = Route::gemini;
    info.id = kFlashID;
    info.name = QStringLiteral("Gemini 3.8 Flash");
    info.provider = QStringLiteral("Google");
    info.contextLength = 1'048'576;
    info.price.note = QStringLiteral("Billed by Google");
    info.price.currency = QStringLiteral("USD");
    // The request's effort, low, has to be among these four.
    info.reasoning = ModelInfo::Reasoning{{Effort::minimal, Effort::low, Effort::medium, Effort::high}, std::nullopt, true};
    info.maxOutputTokens = 65'536;
    return info;
}

QByteArray answerStream()
{
    // The text comes in two pieces that join to "Le budget monte.". The usage follows in a chunk
    // of its own, after the finish reason and with no choices, so a reader that stopped at "stop"
    // would miss the 321 and 7 tokens.
    const QList<QByteArray> payloads{
        R"({"choices":[{"delta":{"content":"Le budget ","role":"assistant"},"index":0}],"created":1790000000,"id":"abc","model":"gemini-3.8-flash","object":"chat.completion.chunk"})",
        R"({"choices":[{"delta":{"content":"monte.","role":"assistant"},"finish_reason":"stop","index":0}],"created":1790000000,"id":"abc","model":"gemini-3.8-flash","object":"chat.completion.chunk"})",
        R"({"choices":[],"created":1790000000,"id":"abc","model":"gemini-3.8-flash","object":"chat.completion.chunk","usage":{"completion_tokens":7,"prompt_tokens":321,"total_tokens":328}})",
        "[DONE]",
    };
    QByteArray bytes;
    // Each payload becomes one server-sent event, which the empty line ends.
    for (const QByteArray& payload : payloads)
        bytes += "data: " + payload + "\n\n";
    return bytes;
}

// Google's answer for a bad key, in its list form.
std::shared_ptr<FakeChatCompletions> keyError(int status, const QString& message, const QString& state)
{
    HTTPResponse response;
    response.status = status;
    response.headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
    // The error object sits inside an array, [{"error": {...}}], unlike the bare object of
    // OpenRouter's errors. The status serves as both the HTTP status and the code.
    response.body = JSONWriter::write(QJsonArray{QJsonObject{
        {QStringLiteral("error"),
         QJsonObject{{QStringLiteral("code"), status}, {QStringLiteral("message"), message}, {QStringLiteral("status"), state}}}}});
    // One reply is enough, as a rejected key must not be tried again.
    return std::make_shared<FakeChatCompletions>(QList<Reply>{Reply::response(response)});
}

Reply modelsPage(const QString& name, const QString& displayName, const std::optional<QString>& next)
{
    QJsonObject object{{QStringLiteral("models"),
                        QJsonArray{QJsonObject{{QStringLiteral("name"), name},
                                               {QStringLiteral("displayName"), displayName},
                                               {QStringLiteral("supportedGenerationMethods"),
                                                QJsonArray{QStringLiteral("generateContent")}}}}}};
    // The token names the page to ask for next; on the last page the member is left out, which
    // ends the reading.
    if (next)
        object.insert(QStringLiteral("nextPageToken"), *next);
    HTTPResponse response;
    response.status = 200;
    response.headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
    response.body = JSONWriter::write(object);
    return Reply::response(response);
}

// The factory's engine for Gemini Flash, and the chat engine it is when it is one.
std::unique_ptr<TextEngine> flashEngine(const EngineFactory& factory, ChatCompletionsEngine*& chat)
{
    std::unique_ptr<TextEngine> engine = factory.textEngine({Route::gemini, kFlashID});
    // The pointer is borrowed from the engine returned here, so the caller must keep that engine
    // while using it. It is null when the factory gave another kind of engine or none.
    chat = dynamic_cast<ChatCompletionsEngine*>(engine.get());
    return engine;
}

QString geminiListText(const QStringList& texts)
{
    return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QStringList geminiIDs(const QList<ModelInfo>& models)
{
    QStringList ids;
    for (const ModelInfo& model : models)
        ids.append(model.id);
    return ids;
}

} // namespace

void DirectKeyGeminiChecks::checkGemini()
{
    // A defaults suite of its own: the factory's speech refusals never reach the user's settings.
    const auto defaults = std::make_shared<UserDefaults>(QStringLiteral("com.northwick.parleyminder.self-test.")
                                                         + UUIDText::text(QUuid::createUuid()));
    // Deletes the suite's file on every way out, the early return and a throw included. The
    // refusals are declared later and so are gone before the file is.
    const auto removeDefaults = qScopeGuard([&] { defaults->deleteFile(); });
    SpeechOptionRefusals refusals(defaults);

    // The effort low and the limit 16000 come back below as reasoning_effort and max_tokens; 16000
    // is under the model's 65,536, so the model's own limit doesn't come into play.
    const TextRequest request{QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("T"), kFlashID, Effort::low, 16000};
    const auto streamFake = std::make_shared<FakeChatCompletions>(QList<Reply>{Reply::stream({answerStream()})});
    EngineFactory factory;
    // The key store is in memory and holds the Gemini key alone, so the user's stored keys are not
    // read.
    factory.credentials = {std::make_shared<MemorySecrets>(QHash<Credential, QString>{{Credential::gemini, kGeminiKey}}), {}};
    factory.transport = streamFake;
    factory.pacing = AnalysisChecks::pacing();
    factory.speechTable = SpeechModelTable::empty();
    // A plain pointer: the refusals have to outlive the factory and its engines, which their
    // earlier declaration ensures.
    factory.speechRefusals = &refusals;
    factory.textModels = {{Route::gemini, {geminiFlash()}}};
    factory.openRouterRegion = OpenRouterAPI::Region::global;
    factory.gatewayAddress = ParleyminderAddresses::apiAddress();
    // Silenced: the analysis log is the user's.
    factory.log = [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {};

    ChatCompletionsEngine* chat = nullptr;
    const std::unique_ptr<TextEngine> engine = flashEngine(factory, chat);
    // The rest needs the chat engine, so this failure ends the section, the model list checks
    // included.
    if (!chat) {
        check(false, QStringLiteral("a Gemini model answers prompts through the chat completions engine"));
        return;
    }
    // Not wrapped in outcome(): an error here leaves the section, which run() counts as one failed
    // line.
    const TextResult result = chat->generate(request);
    // The 321 and 7 can only come from the usage chunk, as the text chunks carry no counts.
    check(result.text == QLatin1String("Le budget monte.") && result.inputTokens == 321 && result.outputTokens == 7 && !result.cost,
          QStringLiteral("the answer and its usage, from the stream's last chunk; no cost (Google doesn't say)"));

    const QList<HTTPRequest> sent = streamFake->requests();
    const QJsonObject body = firstBody(*streamFake);
    const QString origin = QLatin1String(AppInfo::kGeminiOrigin);
    // The test for an empty list comes first because constFirst() needs an element.
    check(!sent.isEmpty() && sent.constFirst().url.toString() == origin + QStringLiteral("/v1beta/openai/chat/completions")
              && sent.constFirst().headers.value(QStringLiteral("Authorization")) == QStringLiteral("Bearer ") + kGeminiKey
              && !sent.constFirst().headers.contains(QStringLiteral("X-OpenRouter-Title")),
          QStringLiteral("POST \u2026/v1beta/openai/chat/completions with the Gemini key as a Bearer token, no OpenRouter title"),
          sent.isEmpty() ? QString() : sent.constFirst().url.toString());
    // With nothing sent the body is an empty object, so the comparisons fail instead of crashing.
    check(body.value(QStringLiteral("reasoning_effort")) == QJsonValue(QStringLiteral("low")) && !body.contains(QStringLiteral("reasoning"))
              && body.value(QStringLiteral("stream_options")) == QJsonValue(QJsonObject{{QStringLiteral("include_usage"), true}})
              && body.value(QStringLiteral("max_tokens")) == QJsonValue(16000) && body.value(QStringLiteral("stream")) == QJsonValue(true),
          QStringLiteral("the effort as reasoning_effort, the usage asked for, Longest answer as max_tokens"), text(body));

    // Google's two answers for a bad key, each through an engine built anew.
    const auto rejection = [&](const std::shared_ptr<FakeChatCompletions>& fake, bool comparesSentence, const QString& what) {
        // Has to be set before flashEngine builds the engine that is to use it.
        factory.transport = fake;
        ChatCompletionsEngine* keyChat = nullptr;
        const std::unique_ptr<TextEngine> keyEngine = flashEngine(factory, keyChat);
        // Without a chat engine the error stays null, so the check below fails with the detail "no
        // error".
        const std::exception_ptr error = keyChat ? AnalysisChecks::outcome([&] { keyChat->generate(request); }) : nullptr;
        const std::optional<OpenRouterError> rejected = thrown<OpenRouterError>(error);
        // Exactly one request: trying again can't help a rejected key. The sentence is compared
        // for just one of the two answers, the error value for both.
        check(rejected && *rejected == OpenRouterError::keyRejected(QStringLiteral("Gemini")) && fake->requests().size() == 1
                  && (!comparesSentence || rejected->localizedDescription() == kGeminiRejected),
              what, CaughtError::message(error));
    };
    // A 400 usually means a malformed request, so here the engine has to find the reason in the
    // body.
    rejection(keyError(400, QStringLiteral("API key not valid. Please pass a valid API key."), QStringLiteral("INVALID_ARGUMENT")),
              true, QStringLiteral("Google's 400 for a key that doesn't exist, in its list form: the key was rejected"));
    rejection(keyError(403, QStringLiteral("Your API key was reported as leaked."), QStringLiteral("PERMISSION_DENIED")), false,
              QStringLiteral("Google's 403 PERMISSION_DENIED: the key was rejected, as in transcription"));

    checkGeminiModels();
}

// Gemini's model list: which models answer prompts, and the native list read page by page.
void DirectKeyGeminiChecks::checkGeminiModels()
{
    const QList<ModelInfo> decoded = GeminiModels::decode(kModelList);
    const QStringList ids = geminiIDs(decoded);
    // Compares the order as well: the kept models stay in the order of Google's list.
    check(ids == QStringList{kFlashID, QStringLiteral("gemini-2.0-flash")},
          QStringLiteral("the models that answer prompts: not the image, embedding and transcription models"), geminiListText(ids));
    // The comparison above already excludes Gemma; this gives the rule a line of its own, so a
    // failure names it.
    bool noGemma = true;
    for (const QString& id : ids)
        noGemma = noGemma && !id.startsWith(QLatin1String("gemma"));
    check(noGemma, QStringLiteral("nor Gemma, which takes no system message"), geminiListText(ids));
    // The first model is the thinking one and has four efforts; the last, Gemini 2.0 Flash, has
    // none.
    check(!decoded.isEmpty() && decoded.constFirst().name == QLatin1String("Gemini 3.8 Flash")
              && decoded.constFirst().contextLength == 1'048'576 && decoded.constFirst().maxOutputTokens == 65'536
              && decoded.constFirst().efforts() == QList<Effort>{Effort::minimal, Effort::low, Effort::medium, Effort::high}
              && decoded.constFirst().route == Route::gemini && decoded.constFirst().provider == QLatin1String("Google")
              && decoded.constLast().efforts().isEmpty(),
          QStringLiteral("name, context (inputTokenLimit), longest answer (outputTokenLimit), the efforts of a thinking model"));

    // The native list, page by page.
    const auto pages = std::make_shared<FakeChatCompletions>(
        QList<Reply>{modelsPage(QStringLiteral("models/gemini-3.8-flash"), QStringLiteral("Gemini 3.8 Flash"), QStringLiteral("page-2")),
                     modelsPage(QStringLiteral("models/gemini-2.0-flash"), QStringLiteral("Gemini 2.0 Flash"), std::nullopt)});
    // modelList() follows the page tokens, and its result goes through the same decode() as the
    // single list above, so both pages' models must come out in page order.
    const QStringList listed = geminiIDs(GeminiModels::decode(GeminiModels::modelList(kGeminiKey, pages, AnalysisChecks::pacing())));
    const QList<HTTPRequest> pageRequests = pages->requests();
    QStringList addresses;
    for (const HTTPRequest& pageRequest : pageRequests)
        addresses.append(pageRequest.url.toString());
    // The second address is this one with "&pageToken=page-2" added, so the page size is repeated
    // with the token.
    const QString firstPage = QLatin1String(AppInfo::kGeminiOrigin) + QStringLiteral("/v1beta/models?pageSize=1000");
    // The addresses are compared before constFirst(), so by then two requests are known to exist.
    check(listed == QStringList{kFlashID, QStringLiteral("gemini-2.0-flash")}
              && addresses == QStringList{firstPage, firstPage + QStringLiteral("&pageToken=page-2")}
              && pageRequests.constFirst().headers.value(QStringLiteral("x-goog-api-key")) == kGeminiKey,
          QStringLiteral("GET /v1beta/models page by page, with the key"), geminiListText(addresses));
}

} // namespace pm
