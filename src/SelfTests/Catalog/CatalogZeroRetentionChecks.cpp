// Section "Zero data retention: the list, the marks, the refusal": OpenRouter's endpoints that
// keep no data, read, downloaded per region and cached on a clock the section moves; the models
// the catalog marks and what Settings and the pickers say of them; the 404 for zero data
// retention; the model a refused transcription is offered; and what the shipped copies mark.

#include "SelfTests/Catalog/CatalogZeroRetentionChecks.h"

#include "Foundation/Clock.h"
#include "Models/AccountLink.h"
#include "Models/CountingSecrets.h"
#include "Models/OpenRouterHTTPError.h"
#include "Models/OpenRouterModels.h"
#include "Models/OpenRouterZeroRetention.h"
#include "Network/MockTransport.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Transcription/OpenRouterSpeechEngine.h"
#include "Transcription/TranscriptionOptions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace pm {

namespace {

using ZDRRegion = OpenRouterAPI::Region;
using ZDRList = OpenRouterAPI::ModelList;
using ZDRFile = ModelCatalogStore::File;
using IDs = QSet<QString>;

// The key given to the client whose transcription is refused in checkRefusal; the endpoint
// downloads are made without one.
const QString kRefusalKey = QStringLiteral("qe-lm-bowl");
// What the full Global fixture, the trimmed copy and the cached Global download must each read as.
// A change to the fixture's models has to be made here and in kTrimmedGlobal as well.
const IDs kGlobalIDs{"microsoft/mai-transcribe-2", "anthropic/claude-sonnet-5.5", "deepseek/deepseek-v4-pro",
                     "mistralai/mistral-large"};
// Five entries for four models: anthropic/claude-sonnet-5.5 comes twice, under two providers, so a
// reading that counted endpoints instead of models would not equal kGlobalIDs.
const QByteArray kTrimmedGlobal = QByteArrayLiteral(R"json({"data":[
{"model_id":"microsoft/mai-transcribe-2","provider_name":"Azure"},
{"model_id":"anthropic/claude-sonnet-5.5","provider_name":"Amazon Bedrock"},
{"model_id":"anthropic/claude-sonnet-5.5","provider_name":"Google"},
{"model_id":"deepseek/deepseek-v4-pro","provider_name":"Reka"},
{"model_id":"mistralai/mistral-large","provider_name":"Mistral"}
]})json");
// The three cases the catalog checks tell apart: an OpenRouter model with a listed endpoint, an
// OpenRouter model without one, and Gemini 3.5 Transcribe again by the direct route, where the
// list has no say.
const ModelChoice kMAIChoice{Route::openRouter, QStringLiteral("microsoft/mai-transcribe-2")};
const ModelChoice kGeminiOnOpenRouter{Route::openRouter, QStringLiteral("google/gemini-3.5-transcribe")};
const ModelChoice kGeminiDirect{Route::gemini, QLatin1String(ModelCatalog::kGeminiTranscriptionModel)};

// A QSet has no fixed order, so its ids are sorted before they are compared with a list or printed
// in a failure.
QStringList sorted(const IDs& ids)
{
    QStringList list(ids.begin(), ids.end());
    list.sort();
    return list;
}

QString noteText(const std::optional<QString>& note)
{
    return note.value_or(QStringLiteral("none"));
}

// False for an empty list too, so a check that models are unmarked proves something only where the
// list is also known to have models.
bool anyMarked(const QList<ModelInfo>& models)
{
    return std::any_of(models.begin(), models.end(), [](const ModelInfo& model) { return model.zeroRetention; });
}

// Reads bytes directly, with no store or transport, so a failure here points at the decoder. The
// later sections build on this result.
void checkEndpointReading(CatalogChecks& checks)
{
    const IDs read = OpenRouterZeroRetention::decode(CatalogChecks::zeroRetentionFixture(), QStringLiteral("OpenRouter"));
    checks.check(read == kGlobalIDs,
                 QStringLiteral("the endpoints that keep no data give the models they serve, each once, whatever their "
                                "status; an entry without a model_id is skipped"),
                 [&] { return CatalogChecks::texts(sorted(read)); });
    checks.check(OpenRouterZeroRetention::decode(kTrimmedGlobal, QStringLiteral("OpenRouter")) == read,
                 QStringLiteral("the trimmed copy the app bundles (model_id and provider_name) reads the same"));
    // The failing check is reached only if decode returns. An OpenRouterError goes to the handler,
    // which compares just the start of its text, leaving the rest of the wording free.
    try {
        OpenRouterZeroRetention::decode(QByteArrayLiteral("<html>"), QStringLiteral("OpenRouter"));
        checks.check(false, QStringLiteral("a list that isn't JSON throws"));
    } catch (const OpenRouterError& error) {
        const QString said = error.localizedDescription();
        checks.check(said.startsWith(QStringLiteral(
                         "Unexpected answer from OpenRouter: the list of endpoints that keep no data couldn't be read")),
                     QStringLiteral("a list that isn't JSON throws, naming OpenRouter"), [&] { return said; });
    }
}

// One store goes through a sequence, and each step needs the one before: Global is downloaded,
// then Europe, then Global is asked for again at the same moment, and last the clock moves past a
// day and an unreadable answer comes. The request counts are running totals, so a step added in
// between changes them.
void checkEndpointDownloads(CatalogChecks& checks)
{
    // Declared before the store because the store's clock function holds a reference to it and
    // must not outlive it. Time stands still until advance is called.
    ManualClock clock;
    const ModelCatalogStore store = checks.store(QStringLiteral("zdr-cache"), std::nullopt, [&clock] { return clock.now(); });
    const QString europeBase = address(ZDRRegion::europe).toString(QUrl::FullyEncoded);
    const QString globalBase = OpenRouterAPI::address().toString(QUrl::FullyEncoded);
    // One transport serves both regions and picks the fixture by the start of the address, so its
    // count covers the requests of both. Anything outside Europe's base address gets the Global
    // list.
    const auto endpoints = std::make_shared<MockTransport>([europeBase](const HTTPRequest& request, int) {
        return MockTransport::response(200, request.url.toString(QUrl::FullyEncoded).startsWith(europeBase)
                                                 ? CatalogChecks::europeZeroRetentionFixture()
                                                 : CatalogChecks::zeroRetentionFixture());
    });
    const OpenRouterAPI global = CatalogChecks::client(endpoints);
    const bool first = store.refreshZeroRetention(ZDRRegion::global, global);
    // Taken before Europe is asked, so it holds what the first refresh sent. The check looks into
    // the first request only after its address has matched.
    const QList<HTTPRequest> sent = endpoints->requests();
    checks.check(first && CatalogChecks::firstAddress(*endpoints) == globalBase + QStringLiteral("/endpoints/zdr")
                     && sent.first().method == QStringLiteral("GET")
                     && !CatalogChecks::header(sent.first(), QStringLiteral("Authorization"))
                     && CatalogChecks::header(sent.first(), QStringLiteral("X-OpenRouter-Title")) == QStringLiteral("Parleyminder"),
                 QStringLiteral("GET /endpoints/zdr, with the app's title and no key"),
                 [&] { return CatalogChecks::firstAddress(*endpoints); });
    const bool europe
        = store.refreshZeroRetention(ZDRRegion::europe, CatalogChecks::client(endpoints, std::nullopt, address(ZDRRegion::europe)));
    checks.check(europe && CatalogChecks::lastAddress(*endpoints) == europeBase + QStringLiteral("/endpoints/zdr"),
                 QStringLiteral("Europe's at ") + host(ZDRRegion::europe), [&] { return CatalogChecks::lastAddress(*endpoints); });
    // Unknown and empty are different answers: the United States must give no value at all, not an
    // empty set, since an empty set would say that no model there has a provider keeping no data.
    // The store was made without a bundled directory, so nothing can fill that gap.
    checks.check(Files::exists(store.cacheDirectory + QStringLiteral("/openrouter-zdr.json"))
                     && Files::exists(store.cacheDirectory + QStringLiteral("/openrouter-eu-zdr.json"))
                     && store.zeroRetentionModels(ZDRRegion::global) == kGlobalIDs
                     && store.zeroRetentionModels(ZDRRegion::europe) == IDs{"mistralai/voxtral-mini-transcribe", "mistralai/mistral-large"}
                     && !store.zeroRetentionModels(ZDRRegion::unitedStates),
                 QStringLiteral("cached apart, as openrouter-zdr.json and openrouter-eu-zdr.json; a region never "
                                "downloaded, without a bundled copy, is unknown"));
    // The clock hasn't moved since the download, so the refresh returns false, and the count stays
    // at 2: one request for Global and one for Europe.
    const bool again = store.refreshZeroRetention(ZDRRegion::global, global);
    checks.check(!again && endpoints->count() == 2, QStringLiteral("within a day, the cached copy is used without asking"));

    // 90000 seconds are 25 hours, one more than the day a cached copy is used for. The answer has
    // status 200 and an HTML body, so the request itself succeeds and the failure comes from
    // reading it.
    clock.advance(90000);
    const auto maintenance = CatalogChecks::answering(200, QByteArrayLiteral("<html>maintenance</html>"));
    const OpenRouterAPI unreadable = CatalogChecks::client(maintenance);
    // The refresh is expected to throw; attempt keeps the error so that the cached set can be
    // looked at afterwards.
    const CatalogChecks::Attempt failed
        = CatalogChecks::attempt([&] { return store.refreshZeroRetention(ZDRRegion::global, unreadable); });
    checks.check(failed.errorAs<OpenRouterError>() && store.zeroRetentionModels(ZDRRegion::global) == kGlobalIDs,
                 QStringLiteral("after a day, an answer that can't be read isn't cached: the previous copy stays"));
    // Asked again with no time passed since the failure, so a failed try has to start the waiting
    // time just as a successful one does. Only then does the clock move 25200 seconds, which is 7
    // hours and past the six-hour wait, and the file must count as stale again. The staleness is
    // read after the move, the held-back call was made before it.
    const bool heldBack = store.refreshZeroRetention(ZDRRegion::global, unreadable);
    clock.advance(25200);
    checks.check(!heldBack && maintenance->count() == 1 && store.isStale(ZDRFile::zeroRetention(ZDRRegion::global)),
                 QStringLiteral("and it isn't asked for again before six hours have passed"));
}

// Passes the set of ids straight to the list decoder, without a store, so the marking is tested
// apart from caching. The same transcription list is read twice, once with one id and once with an
// empty set, and only the set may change the marks.
void checkMarks(CatalogChecks& checks)
{
    const SpeechModelTable table = SpeechModelTable::decode(CatalogChecks::speechTableFixture());
    const auto read = [&](const IDs& marked) {
        return OpenRouterModels::decode(CatalogChecks::transcriptionFixture(), ZDRList::transcription,
                                        QStringLiteral("OpenRouter"), table, marked, Route::openRouter);
    };
    checks.check(CatalogChecks::markedIDs(read({"microsoft/mai-transcribe-2"})) == QStringList{"microsoft/mai-transcribe-2"}
                     && !anyMarked(read({})),
                 QStringLiteral("a list read with the endpoints that keep no data marks the models they serve, and only "
                                "those; without them, none"));
}

// Two catalogs share one store: a is built before the endpoint list is saved, b after. Both are
// needed to the end, because the picker label is compared between them. The Europe files saved
// here stay in the store, and checkShipped reads them later.
void checkCatalogMarks(CatalogChecks& checks, const ModelCatalogStore& store)
{
    // Every request gets status 500, so the catalogs have nothing but the saved files to work
    // from, and a mark can't have come from a download.
    const auto failing = CatalogChecks::answering(500);
    const auto a = CatalogChecks::catalog(store, failing, std::make_shared<CountingSecrets>());
    checks.check(!a->zeroRetentionKnown() && !anyMarked(a->models(Capability::transcription))
                     && !a->openRouterNote(kMAIChoice, Capability::transcription),
                 QStringLiteral("without the list, nothing is marked, and Settings says nothing of it"));

    // Has to come after a is built and checked, and before b is built.
    store.save(CatalogChecks::zeroRetentionFixture(), ZDRFile::zeroRetention(ZDRRegion::global));
    const auto b = CatalogChecks::catalog(store, failing, std::make_shared<CountingSecrets>());
    // The list names four models, yet one is marked for transcription and two for prompts.
    // deepseek/deepseek-v4-pro appears in neither, so being on the list doesn't bring a model into
    // the catalog; it only marks one that is already there.
    checks.check(b->zeroRetentionKnown()
                     && CatalogChecks::markedIDs(b->models(Route::openRouter, Capability::transcription))
                         == QStringList{"microsoft/mai-transcribe-2"}
                     && CatalogChecks::markedIDs(b->models(Route::openRouter, Capability::prompts))
                         == QStringList{"anthropic/claude-sonnet-5.5", "mistralai/mistral-large"},
                 QStringLiteral("with it, the OpenRouter models it lists are marked, for transcription and for prompts"),
                 [&] { return CatalogChecks::texts(CatalogChecks::markedIDs(b->models(Capability::prompts))); });
    // anyMarked is false for an empty list, so both lists must first be shown to have models.
    const QList<ModelInfo> gemini = b->models(Route::gemini, Capability::transcription);
    const QList<ModelInfo> claude = b->models(Route::claudeCode, Capability::prompts);
    checks.check(!gemini.isEmpty() && !claude.isEmpty() && !anyMarked(gemini) && !anyMarked(claude),
                 QStringLiteral("the direct Gemini 3.5 Transcribe and Claude Code's aliases are never marked: OpenRouter's "
                                "setting doesn't reach them"));

    // Covers the three outcomes. A marked model gets the reassuring note, a listed but unmarked
    // one gets the warning about refusals, and no note comes for the direct route or for
    // acme/unlisted, of which the catalog can claim nothing.
    const std::optional<QString> geminiNote = b->openRouterNote(kGeminiOnOpenRouter, Capability::transcription);
    checks.check(b->openRouterNote(kMAIChoice, Capability::transcription)
                         == QStringLiteral("MAI-Transcribe 2 has a provider on OpenRouter that keeps no data (zero data retention).")
                     && geminiNote
                         == QStringLiteral("Every provider of Gemini 3.5 Transcribe on OpenRouter may keep data: if your "
                                           "OpenRouter privacy settings require zero data retention, its requests are refused.")
                     && !b->openRouterNote(kGeminiDirect, Capability::transcription)
                     && !b->openRouterNote({Route::openRouter, QStringLiteral("acme/unlisted")}, Capability::prompts),
                 QStringLiteral("Settings says whether an OpenRouter model has a provider that keeps no data; nothing for "
                                "the direct route, or a model not listed"),
                 [&] { return noteText(geminiNote); });
    // The same MAI choice is labelled by both catalogs: b adds the mark after a middle dot, while
    // a, which has no endpoint list, gives the name and route alone. An unknown list therefore
    // reads like an unmarked model in the picker, without a warning.
    const QString maiLabel = b->pickerLabel(kMAIChoice, Capability::transcription);
    checks.check(maiLabel == QStringLiteral("MAI-Transcribe 2 (OpenRouter) \u00B7 Zero retention")
                     && b->pickerLabel(kGeminiOnOpenRouter, Capability::transcription)
                         == QStringLiteral("Gemini 3.5 Transcribe (OpenRouter)")
                     && b->pickerLabel(kGeminiDirect, Capability::transcription)
                         == QStringLiteral("Gemini 3.5 Transcribe (Google Gemini)")
                     && a->pickerLabel(kMAIChoice, Capability::transcription) == QStringLiteral("MAI-Transcribe 2 (OpenRouter)"),
                 QStringLiteral("a model picker's item names the route after the model, and marks Zero retention one with "
                                "a provider that keeps no data; not the others, nor before the list is known"),
                 [&] { return maiLabel; });

    // Both files are saved before the region changes so that b finds them when it reads Europe's
    // models; the failing transport couldn't supply them.
    store.save(CatalogChecks::europeTranscriptionFixture(), ZDRFile::models(ZDRList::transcription, ZDRRegion::europe));
    store.save(CatalogChecks::europeZeroRetentionFixture(), ZDRFile::zeroRetention(ZDRRegion::europe));
    b->use(ZDRRegion::europe, false);
    // Collects the flag of each model, marked or not, so equality with a single true proves both
    // that Europe's list has one transcription model and that it is marked. A list of marked ids
    // alone would hide an unmarked extra.
    QList<bool> marks;
    for (const ModelInfo& model : b->models(Route::openRouter, Capability::transcription))
        marks.append(model.zeroRetention);
    const std::optional<QString> voxtralNote
        = b->openRouterNote({Route::openRouter, QStringLiteral("mistralai/voxtral-mini-transcribe")}, Capability::transcription);
    checks.check(marks == QList<bool>{true}
                     && voxtralNote
                         == QStringLiteral("Sent through OpenRouter's Europe region (%1). Voxtral Mini Transcribe has a "
                                           "provider on OpenRouter that keeps no data (zero data retention).")
                                .arg(host(ZDRRegion::europe)),
                 QStringLiteral("in Europe, Europe's list marks Voxtral Mini Transcribe, and Settings says where it goes "
                                "and that it keeps no data"),
                 [&] { return noteText(voxtralNote); });
    // Shows that the marks belong to the region in use: Europe's set must not linger or replace
    // Global's after the switch back.
    b->use(ZDRRegion::global, false);
    checks.check(CatalogChecks::markedIDs(b->models(Route::openRouter, Capability::transcription))
                     == QStringList{"microsoft/mai-transcribe-2"},
                 QStringLiteral("back in Global, Global's marks"));
}

// Goes from the smallest piece to the whole: the refusal is first recognized in a response made by
// hand, then told apart from similar answers, and last the same response is sent through the
// client, which must throw an equal error.
void checkRefusal(CatalogChecks& checks)
{
    const QString privacy = OpenRouterAPI::privacyPage().toString(QUrl::FullyEncoded);
    const QString message
        = QStringLiteral("No endpoints found matching your data policy (Zero data retention). Configure: ") + privacy;
    // The message is put into the JSON as it is, without escaping. That works because neither its
    // words nor the fully encoded address contain a quote or a backslash; another text would have
    // to keep to this.
    const QByteArray body
        = QStringLiteral(R"({"error":{"code":404,"message":"%1","metadata":{"failed_routing_step":"Filter by Data Policy"}}})")
              .arg(message)
              .toUtf8();
    const HTTPResponse answer = MockTransport::response(404, body);
    const OpenRouterHTTPError refused(answer);
    const OpenRouterError error = refused.error(QStringLiteral("OpenRouter"));
    checks.check(refused.isZeroRetentionRefusal() && error == OpenRouterError::zeroRetention(QStringLiteral("OpenRouter"), message)
                     && error.accountLink() == AccountLink::privacy() && AccountLink::privacy().url == OpenRouterAPI::privacyPage()
                     && AccountLink::privacy().title == QStringLiteral("Privacy on OpenRouter"),
                 QStringLiteral("the 404 for zero data retention is its own error, with Privacy on OpenRouter"),
                 [&] { return CatalogChecks::errorPrint(error); });
    // The description is the app's own wording. The service's message is carried in the error, as
    // the comparison above shows, but isn't repeated here.
    checks.check(error.localizedDescription()
                     == QStringLiteral("OpenRouter refused the request: your OpenRouter privacy settings allow only providers "
                                       "that keep no data (zero data retention), and none serving this model does. Choose a "
                                       "model marked Zero retention, or change the setting in Privacy on OpenRouter."),
                 QStringLiteral("and its message says what to do"), [&] { return error.localizedDescription(); });

    // Makes answers with a code and a message but no metadata. The text is filled in last, so a
    // percent sign in an encoded address can't be taken for a placeholder.
    const auto errorFor = [](int status, const QString& text) {
        return OpenRouterHTTPError(MockTransport::response(
            status, QStringLiteral(R"({"error":{"code":%1,"message":"%2"}})").arg(status).arg(text).toUtf8()));
    };
    // Differs from the refusal's message only in the policy named in brackets, so the opening
    // words they share must not be enough to recognize it.
    const QString training = QStringLiteral("No endpoints found matching your data policy (Paid model training). Configure: ")
        + privacy;
    const QString notFound = QStringLiteral("Model not found");
    // Each answer misses the refusal by one thing: the policy, the whole message, or the status,
    // which is 400 with the very text that counts at 404. The first two must become plain API
    // errors that keep their status and message.
    checks.check(!errorFor(404, training).isZeroRetentionRefusal()
                     && errorFor(404, training).error(QStringLiteral("OpenRouter"))
                         == OpenRouterError::api(QStringLiteral("OpenRouter"), 404, training)
                     && errorFor(404, notFound).error(QStringLiteral("OpenRouter"))
                         == OpenRouterError::api(QStringLiteral("OpenRouter"), 404, notFound)
                     && !errorFor(400, message).isZeroRetentionRefusal(),
                 QStringLiteral("another data policy's 404, a model not found and another status stay what they were"));

    // Gives the same refusal however often it is asked, so a retry would show in the count instead
    // of ending in another error.
    const auto refusing = std::make_shared<MockTransport>([answer](const HTTPRequest&, int) { return answer; });
    // The return value is reached only if the transcription doesn't throw, which would leave no
    // error to compare and fail the check.
    const CatalogChecks::Attempt sent = CatalogChecks::attempt([&] {
        CatalogChecks::client(refusing, kRefusalKey).transcription(QByteArrayLiteral("{}"), 5);
        return true;
    });
    checks.check(sent.errorAs<OpenRouterError>() == error && refusing->count() == 1,
                 QStringLiteral("a transcription refused for it fails so, asked once"),
                 [&] { return QString::number(refusing->count()) + QStringLiteral(" requests"); });
}

// The ids a shipped file names under the key, read apart from the code under test.
IDs shippedIDs(const QString& name, const QString& key)
{
    // A file that can't be opened, isn't JSON or has no data array gives an empty set rather than
    // an error, so the caller has to check for emptiness itself.
    QFile file(QLatin1String(ModelCatalogStore::kBundledDirectory) + QLatin1Char('/') + name);
    IDs ids;
    if (!file.open(QIODevice::ReadOnly))
        return ids;
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("data")).toArray();
    for (const QJsonValue& entry : entries) {
        const QJsonValue id = entry.toObject().value(key);
        if (id.isString())
            ids.insert(id.toString());
    }
    return ids;
}

// Works with two stores: shipped sees the bundled files, and saved is the one checkCatalogMarks
// filled, needed for Europe because no endpoint list is bundled for it.
void checkShipped(CatalogChecks& checks, const ModelCatalogStore& saved)
{
    // The cache folder has a name no other section uses and stays empty, so what this store reads
    // comes from the bundled directory and not from an earlier download.
    const ModelCatalogStore shipped
        = checks.store(QStringLiteral("zdr-empty-cache"), QString::fromLatin1(ModelCatalogStore::kBundledDirectory));
    const SpeechModelTable table = shipped.speechTable();
    const std::optional<IDs> globalEndpoints = shipped.zeroRetentionModels(ZDRRegion::global);
    const IDs named = shippedIDs(ZDRFile::zeroRetention(ZDRRegion::global).name(), QStringLiteral("model_id"));
    // If the bundled endpoints couldn't be read, an empty set stands in and nothing is marked, so
    // the checks below fail with a message instead of reading a missing value.
    const auto marked = [&](ZDRList list) {
        const QList<ModelInfo> models = shipped.models(list, ZDRRegion::global, table, globalEndpoints.value_or(IDs())).models;
        return QStringList(CatalogChecks::markedIDs(models));
    };
    // The ids found in both files. If the endpoints named A, B and C and the models file listed B,
    // C and D, the marks would have to be exactly B and C.
    const auto expected = [&](ZDRList list) {
        return sorted(shippedIDs(ZDRFile::models(list, ZDRRegion::global).name(), QStringLiteral("id")).intersect(named));
    };
    // Sorted because the catalog's order needn't be the alphabetical order of the expected list.
    QStringList transcription = marked(ZDRList::transcription);
    transcription.sort();
    // Without the test that ids were named, two unreadable files would give two empty lists, and
    // those would be equal.
    checks.check(globalEndpoints && !named.isEmpty() && transcription == expected(ZDRList::transcription),
                 QStringLiteral("the bundled endpoints mark exactly the bundled transcription models they name"),
                 [&] { return transcription.join(QStringLiteral(", ")); });
    QStringList text = marked(ZDRList::text);
    text.sort();
    // The comparison with the files holds for whatever they contain; these names pin the contents
    // too. New bundled copies in which one of these models gains or loses its endpoint make this
    // check fail, and the names have to be changed with them.
    checks.check(transcription.contains(QStringLiteral("microsoft/mai-transcribe-2"))
                     && text.contains(QStringLiteral("anthropic/claude-sonnet-5.5"))
                     && !transcription.contains(QStringLiteral("google/gemini-3.5-transcribe"))
                     && !transcription.contains(QStringLiteral("openai/whisper-1")),
                 QStringLiteral("MAI-Transcribe 2 and Claude Sonnet 5.5 among them; not Gemini 3.5 Transcribe or Whisper 1"),
                 [&] { return (transcription + text).join(QStringLiteral(", ")); });
    checks.check(text == expected(ZDRList::text), QStringLiteral("and exactly the bundled text models they name"),
                 [&] { return text.join(QStringLiteral(", ")); });

    // Gathers both regions into one result, which a single failure turns false for good. Each
    // region must have no endpoint set, and its models, read with an empty set in its place, no
    // marks.
    bool unknown = true;
    for (const ZDRRegion region : {ZDRRegion::europe, ZDRRegion::unitedStates}) {
        const std::optional<IDs> endpoints = shipped.zeroRetentionModels(region);
        unknown = unknown && !endpoints
            && !anyMarked(shipped.models(ZDRList::transcription, region, table, endpoints.value_or(IDs())).models);
    }
    checks.check(unknown, QStringLiteral("Europe and the United States have no bundled endpoints: unknown, and nothing "
                                         "is marked"));

    // Asks for speakers and word times together, which narrows what may be offered. The options
    // name the direct Gemini model, while the refused OpenRouter id is passed separately.
    TranscriptionOptions options;
    options.model = kGeminiDirect;
    options.diarization = true;
    options.wordTimestamps = true;
    const QString refused = kGeminiOnOpenRouter.model;
    const std::optional<ModelInfo> inGlobal = OpenRouterSpeechEngine::zeroRetentionModel(
        refused, options, shipped.models(ZDRList::transcription, ZDRRegion::global, table, globalEndpoints.value_or(IDs())).models);
    // Read from the saved store, where checkCatalogMarks left Europe's models and endpoints.
    // Without that earlier section there would be no marked model to offer here.
    const std::optional<ModelInfo> inEurope = OpenRouterSpeechEngine::zeroRetentionModel(
        refused, options,
        saved.models(ZDRList::transcription, ZDRRegion::europe, saved.speechTable(),
                     saved.zeroRetentionModels(ZDRRegion::europe).value_or(IDs()))
            .models);
    checks.check(inGlobal && inGlobal->id == QStringLiteral("microsoft/mai-transcribe-2") && inEurope
                     && inEurope->id == QStringLiteral("mistralai/voxtral-mini-transcribe"),
                 QStringLiteral("a transcription with speakers and word times refused for it is offered MAI-Transcribe 2, "
                                "and Voxtral Mini Transcribe in Europe"));
}

} // namespace

// The order matters from the store on: it is filled with models and the speech table but no
// endpoint list, which the first catalog in checkCatalogMarks relies on, and checkShipped comes
// after the Europe files have been added.
void CatalogZeroRetentionChecks::checkZeroRetention()
{
    checkEndpointReading(*this);
    checkEndpointDownloads(*this);
    checkMarks(*this);
    // The call needs this-> because the new variable has the same name and already hides the
    // method in its own initializer.
    const ModelCatalogStore store = this->store(QStringLiteral("zdr-catalog"));
    store.save(transcriptionFixture(), ZDRFile::models(ZDRList::transcription, ZDRRegion::global));
    store.save(textFixture(), ZDRFile::models(ZDRList::text, ZDRRegion::global));
    store.save(speechTableFixture(), ZDRFile::speechModels());
    checkCatalogMarks(*this, store);
    checkRefusal(*this);
    checkShipped(*this, store);
}

} // namespace pm
