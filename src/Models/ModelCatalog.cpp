/*
 * Loads the cached model lists from the store into memory and answers lookups by route, capability
 * and id. load() reads the speech table first because lists after it are built with it; reload()
 * does the same and then signals. models() picks the source for a route: a loaded list, or
 * directModels() for the models named in the code. info() searches what models() returns, and
 * displayName() asks info() first.
 */
#include "Models/ModelCatalog.h"

#include "Activity/ActivityLog.h"
#include "Core/AppInfo.h"
#include "Core/UpdateFeed.h"
#include "Models/OpenRouterModels.h"
#include "Network/CurlTransport.h"

#include <QCoreApplication>

namespace pm {

namespace {

const QString kGeminiTranscribe = QLatin1String(ModelCatalog::kGeminiTranscriptionModel);
// The same model as OpenRouter names it, under which the speech table describes it.
const QString kGeminiTranscribeInTable = QStringLiteral("google/gemini-3.5-transcribe");

ModelInfo claudeCodeModel(const QString& alias)
{
    ModelInfo info;
    info.route = Route::claudeCode;
    info.id = alias;
    info.name = displayName(Route::claudeCode, alias);
    info.provider = QStringLiteral("Anthropic");
    //: In the model picker, in place of a price
    info.price.note = QCoreApplication::translate("ModelCatalog", "Your Claude plan");
    info.reasoning = ModelInfo::Reasoning{{Effort::low, Effort::medium, Effort::high, Effort::xhigh, Effort::max},
                                          std::nullopt, false};
    return info;
}

// The model is listed even when the table doesn't describe it; its speech details and hourly price
// then stay unset.
ModelInfo geminiTranscribe(const SpeechModelTable& speech)
{
    ModelInfo info;
    info.route = Route::gemini;
    info.id = kGeminiTranscribe;
    info.name = displayName(Route::gemini, kGeminiTranscribe);
    info.provider = QStringLiteral("Google");
    info.speech = speech.entry(kGeminiTranscribeInTable);
    if (info.speech)
        info.price.perHourOfAudio = info.speech->pricePerHour;
    return info;
}

} // namespace

// The first call must come while the QCoreApplication exists, as it becomes the parent; without
// one nothing would delete the catalog. The pointer isn't cleared when the application deletes it,
// so no call may follow that.
ModelCatalog& ModelCatalog::shared()
{
    // A child of the application, so that quitting cancels and joins its downloads.
    static ModelCatalog* const catalog
        = new ModelCatalog(ModelCatalogStore::standard(), CurlTransport::sharedTransport(), UpdateFeed::url(),
                           CredentialStore::system(), defaultLog(), QCoreApplication::instance());
    return *catalog;
}

ModelCatalog::ModelCatalog(ModelCatalogStore store, std::shared_ptr<HTTPTransport> transport,
                           std::optional<QUrl> updateFeedURL, CredentialStore credentials, ActivityLogFunction log,
                           QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_transport(std::move(transport))
    , m_credentials(std::move(credentials))
    , m_updateFeedURL(std::move(updateFeedURL))
    , m_log(std::move(log))
    , m_downloads(QStringLiteral("model lists"))
{
    load();
}

ModelCatalog::~ModelCatalog() = default;

ActivityLogFunction ModelCatalog::defaultLog()
{
    return ActivityLog::function(ActivityEntry::Category::app);
}

OpenRouterAPI::ModelList ModelCatalog::listOf(Capability capability)
{
    return capability == Capability::transcription ? ModelList::transcription : ModelList::text;
}

// load() fills a list for each of these. A route added here also needs its case in models(), or
// its list is loaded but not returned there.
QList<Route> ModelCatalog::keyListedRoutes()
{
    return {Route::gemini, Route::anthropic};
}

QStringList ModelCatalog::claudeCodeModels()
{
    return {QStringLiteral("sonnet"), QStringLiteral("opus"), QStringLiteral("haiku")};
}

void ModelCatalog::load()
{
    m_speechTable = m_store.speechTable();
    // An unknown set and a known but empty one both reach the lists as an empty set;
    // m_zeroRetentionKnown keeps them apart.
    const std::optional<QSet<QString>> zeroRetention = m_store.zeroRetentionModels(m_region);
    m_zeroRetentionKnown = zeroRetention.has_value();
    for (const ModelList list : allCases<ModelList>()) {
        m_openRouterModels[list]
            = m_store.models(list, m_region, m_speechTable, zeroRetention.value_or(QSet<QString>())).models;
        // In the global region the list just read is the global one, so no second copy is kept; in
        // another region the global list is loaded too, for globalName().
        if (m_region == Region::global)
            m_globalModels.remove(list);
        else
            m_globalModels[list] = m_store.models(list, Region::global, m_speechTable, {}).models;
    }
    for (const Route route : keyListedRoutes())
        m_keyListedModels[route] = m_store.keyListedModels(route);
    reloadAccountModels(m_speechTable);
}

void ModelCatalog::reload()
{
    load();
    // Sent last, so a slot that asks for models() at once gets the new lists.
    Q_EMIT listsChanged();
}

void ModelCatalog::reloadAccountModels(const SpeechModelTable& speech)
{
    // The fallback when the account's own speech table isn't cached or can't be read: the general
    // table without its prices. A failed decode() throws before the assignment, so table still
    // holds it.
    SpeechModelTable table = speech.withoutPrices();
    if (const std::optional<QByteArray> data = m_store.cached(File::accountSpeechModels())) {
        try {
            table = SpeechModelTable::decode(*data);
        } catch (const SpeechModelTable::ReadError&) {
        }
    }
    for (const ModelList list : allCases<ModelList>()) {
        // Cleared first, so a list that is missing or unreadable ends up empty instead of keeping
        // the models of an earlier load; the loop then goes on to the next list.
        m_accountModels[list].clear();
        const std::optional<QByteArray> data = m_store.cached(File::accountModels(list));
        if (!data)
            continue;
        try {
            m_accountModels[list] = OpenRouterModels::decode(*data, list, QLatin1String(AppInfo::kName), table, {},
                                                             Route::account);
        } catch (const AppError&) {
        }
    }
}

QList<ModelInfo> ModelCatalog::models(Route route, Capability capability) const
{
    if (!serves(route, capability))
        return {};
    // Gemini takes two ways: for prompts its models come from the key's list, while for
    // transcription the case breaks and directModels() gives the one model named in the code.
    // Claude Code goes there for prompts too.
    switch (route) {
    case Route::openRouter: return openRouterModels(listOf(capability));
    case Route::account: return accountModels(listOf(capability));
    case Route::gemini:
    case Route::anthropic:
        if (capability == Capability::prompts)
            return keyListedModels(route);
        break;
    case Route::claudeCode: break;
    }
    return directModels(route, capability, m_speechTable);
}

QList<ModelInfo> ModelCatalog::models(Capability capability) const
{
    QList<ModelInfo> all;
    for (const Route route : allCases<Route>())
        all += models(route, capability);
    return all;
}

std::optional<ModelInfo> ModelCatalog::info(const ModelChoice& choice, Capability capability) const
{
    for (const ModelInfo& model : models(choice.route, capability)) {
        if (model.id == choice.model)
            return model;
    }
    return std::nullopt;
}

std::optional<QString> ModelCatalog::globalName(const ModelChoice& choice, Capability capability) const
{
    if (choice.route != Route::openRouter)
        return std::nullopt;
    // In the global region value() finds no entry and gives an empty list, so the result is none.
    for (const ModelInfo& model : m_globalModels.value(listOf(capability))) {
        if (model.id == choice.model)
            return model.name;
    }
    return std::nullopt;
}

QString ModelCatalog::displayName(const ModelChoice& choice, Capability capability) const
{
    // A model the current region doesn't list can still get its catalog name from the global list;
    // failing that, a name is made from the route and id.
    if (const std::optional<ModelInfo> listed = info(choice, capability))
        return listed->name;
    if (std::optional<QString> global = globalName(choice, capability))
        return *global;
    return pm::displayName(choice.route, choice.model);
}

// Uses no catalog state, so the speech table is passed in; a route and capability with no model
// named in the code give an empty list.
QList<ModelInfo> ModelCatalog::directModels(Route route, Capability capability, const SpeechModelTable& speech)
{
    if (route == Route::claudeCode && capability == Capability::prompts) {
        QList<ModelInfo> aliases;
        for (const QString& alias : claudeCodeModels())
            aliases.append(claudeCodeModel(alias));
        return aliases;
    }
    if (route == Route::gemini && capability == Capability::transcription)
        return {geminiTranscribe(speech)};
    return {};
}

} // namespace pm
