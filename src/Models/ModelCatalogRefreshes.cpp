/*
 * Decides which lists to download and carries each download from the main thread to a worker and
 * back. The public calls pick the files and build a Download for each; the private refresh lets
 * one download per file run at a time and starts it; finish takes the outcome, reads the lists
 * again when a file was replaced, and starts a forced download that had to wait. The Download
 * closures hold copies of what they need, so the worker doesn't reach into the catalog.
 */
#include "Models/ModelCatalog.h"

#include "Core/AppInfo.h"
#include "Core/ParleyminderAddresses.h"
#include "Foundation/AppError.h"
#include "Models/AnthropicAPI.h"
#include "Models/GeminiModels.h"
#include "Models/SpeechTableDownloadError.h"

namespace pm {

namespace {

using ModelList = OpenRouterAPI::ModelList;
using Kind = ModelCatalogStore::File::Kind;

const QString kOpenRouter = QStringLiteral("OpenRouter");

} // namespace

OpenRouterAPI ModelCatalog::openRouterLists(Region region, const std::shared_ptr<HTTPTransport>& transport,
                                            const ActivityLogFunction& log)
{
    return OpenRouterAPI({.baseURL = address(region), .transport = transport, .pacing = HTTPPacing{}, .log = log},
                         kOpenRouter, OpenRouterAPI::attribution());
}

// The account's gateway is spoken to with the same client as OpenRouter; the base address and the
// name passed along are what differ.
OpenRouterAPI ModelCatalog::gatewayLists(const std::shared_ptr<HTTPTransport>& transport,
                                         const ActivityLogFunction& log)
{
    return OpenRouterAPI(
        {.baseURL = ParleyminderAddresses::apiAddress(), .transport = transport, .pacing = HTTPPacing{}, .log = log},
        QLatin1String(AppInfo::kName), OpenRouterAPI::attribution());
}

bool ModelCatalog::hasKey(Credential credential) const
{
    // Asks whether a secret exists; reading one could make the keyring ask to be unlocked.
    return m_credentials.source(credential).has_value();
}

void ModelCatalog::refresh(Capability capability, CatalogRefreshOptions options)
{
    if (capability == Capability::prompts && options.forPicker) {
        for (const Route route : keyListedRoutes()) {
            if (hasKey(*credential(route)))
                refresh(File::keyListed(route), When::stale, keyListedDownload(route, When::stale));
        }
    }
    // The feed address is tested here because speechTableDownload dereferences it.
    if (capability == Capability::transcription && options.fromUpdateServer && m_updateFeedURL)
        refresh(File::speechModels(), When::stale, speechTableDownload());
    // A picker gets OpenRouter's lists even without a key; elsewhere they are fetched only when
    // there is one.
    if (options.forPicker || hasKey(Credential::openRouter))
        refreshOpenRouter(listOf(capability));
    if (hasKey(Credential::account))
        refreshAccountLists(capability);
}

void ModelCatalog::use(Region region, bool download)
{
    if (region != m_region) {
        // The region is set before anything else: the files picked by refreshOpenRouter below
        // depend on it, and reload brings up that region's lists from disk before any download
        // ends.
        m_region = region;
        reload();
    }
    if (download) {
        refreshOpenRouter(ModelList::transcription);
        refreshOpenRouter(ModelList::text);
    }
}

void ModelCatalog::refreshOpenRouter(ModelList list)
{
    const File models = File::models(list, m_region);
    refresh(models, When::stale, openRouterDownload(models));
    // Both model lists share this one file per region. When use asks for both lists in a row, the
    // second request for it is dropped by refresh, as the file is either downloading already or
    // not stale.
    const File zeroRetention = File::zeroRetention(m_region);
    refresh(zeroRetention, When::stale, openRouterDownload(zeroRetention));
}

void ModelCatalog::refreshAccountLists(std::optional<Capability> capability)
{
    const QList<ModelList> lists
        = capability ? QList<ModelList>{listOf(*capability)} : QList<ModelList>{ModelList::transcription, ModelList::text};
    for (const ModelList list : lists) {
        const File file = File::accountModels(list);
        refresh(file, When::stale, accountDownload(file));
    }
    // No capability also differs from prompts, so a call for both lists fetches the speech table
    // too.
    if (capability != Capability::prompts)
        refresh(File::accountSpeechModels(), When::stale, accountDownload(File::accountSpeechModels()));
}

void ModelCatalog::refreshModels(Route route, bool force)
{
    // The route is tested first, so credential(route) is dereferenced for key-listed routes alone.
    if (!keyListedRoutes().contains(route) || !hasKey(*credential(route)))
        return;
    // The same value goes to the check before the start and into the closure, which checks the age
    // again on the worker; forcing just one of them would still let a fresh file stop the
    // download.
    const When when = force ? When::always : When::stale;
    refresh(File::keyListed(route), when, keyListedDownload(route, when));
}

void ModelCatalog::refresh(const File& file, When when, Download download)
{
    // While a file is downloading, a request for a stale list is dropped, since the running
    // download serves it. A forced one waits for finish; a later forced one takes its place, so at
    // most one more download follows.
    if (m_refreshing.contains(file)) {
        if (when == When::always)
            m_pendingForcedRefreshes.insert(file, std::move(download));
        return;
    }
    // Checked before the start, so a fresh file costs no thread.
    if (when == When::stale && !m_store.isStale(file))
        return;
    m_refreshing.insert(file);
    // The first function runs on the worker with its own copies; the second uses the catalog and
    // runs back on the main thread, where m_refreshing may be touched.
    m_downloads.start<Outcome>(
        [store = m_store, transport = m_transport, download = std::move(download)](const std::stop_token&) {
            // Errors become an Outcome here, so finish is reached after a failure too and the file
            // doesn't stay marked as downloading.
            try {
                return download(store, transport) ? Outcome{Outcome::Kind::replaced, {}}
                                                  : Outcome{Outcome::Kind::unchanged, {}};
            } catch (const SpeechTableDownloadError& error) {
                if (error.kind() == SpeechTableDownloadError::Kind::notPublished)
                    return Outcome{Outcome::Kind::notPublished, {}};
                return Outcome{Outcome::Kind::failed, error.localizedDescription()};
            } catch (const std::exception& error) {
                return Outcome{Outcome::Kind::failed, AppError::description(error)};
            }
        },
        [this, file](Outcome outcome) { finish(file, outcome); });
}

void ModelCatalog::finish(const File& file, const Outcome& outcome)
{
    switch (outcome.kind) {
    case Outcome::Kind::replaced:
        reload();
        break;
    case Outcome::Kind::unchanged:
        break;
    case Outcome::Kind::notPublished:
        // The flag keeps repeated answers of this kind from filling the log.
        if (!m_loggedUnpublishedTable) {
            m_loggedUnpublishedTable = true;
            m_log(ActivityEntry::Level::info, QStringLiteral("The transcription models' table is the one that came with the app"),
                  file.name() + QStringLiteral(" isn't on the update server"));
        }
        break;
    case Outcome::Kind::failed:
        m_log(ActivityEntry::Level::warning, QStringLiteral("The list of models couldn't be updated"),
              file.name() + QStringLiteral(": ") + outcome.description);
        break;
    }
    // The file must leave the set before the waiting download starts: refresh would otherwise take
    // it for running, put the request back and never start it. take gives an empty function when
    // nothing waits, which tests as false.
    m_refreshing.remove(file);
    if (Download pending = m_pendingForcedRefreshes.take(file))
        refresh(file, When::always, std::move(pending));
}

ModelCatalog::Download ModelCatalog::openRouterDownload(const File& file) const
{
    // The region travels inside file, so a download that is still running when the user switches
    // region saves to the file of the region it was started for.
    return [file, log = m_log](const ModelCatalogStore& store, const std::shared_ptr<HTTPTransport>& transport) {
        const OpenRouterAPI api = openRouterLists(file.region, transport, log);
        return file.kind == Kind::models ? store.refresh(file.list, file.region, api)
                                         : store.refreshZeroRetention(file.region, api);
    };
}

ModelCatalog::Download ModelCatalog::accountDownload(const File& file) const
{
    return [file, log = m_log](const ModelCatalogStore& store, const std::shared_ptr<HTTPTransport>& transport) {
        if (file.kind == Kind::accountSpeechModels)
            return store.refreshAccountSpeechTable(ParleyminderAddresses::address(), transport);
        return store.refreshAccountModels(file.list, gatewayLists(transport, log));
    };
}

ModelCatalog::Download ModelCatalog::speechTableDownload() const
{
    // Callers must have made sure that the feed address is set; it is copied now, before the
    // worker starts.
    return [feed = *m_updateFeedURL](const ModelCatalogStore& store, const std::shared_ptr<HTTPTransport>& transport) {
        return store.refreshSpeechTable(feed, transport);
    };
}

ModelCatalog::Download ModelCatalog::keyListedDownload(Route route, When when) const
{
    return [route, force = when == When::always, credentials = m_credentials,
            log = m_log](const ModelCatalogStore& store, const std::shared_ptr<HTTPTransport>& transport) {
        // The secret is read when the download runs, not when it is built. If the key is gone by
        // then, the download ends as unchanged, without an error.
        const std::optional<CredentialStore::Secret> key = credentials.secret(*credential(route));
        if (!key)
            return false;
        const File file = File::keyListed(route);
        return store.refreshFile(file, force, [&] {
            const QByteArray list = route == Route::gemini
                ? GeminiModels::modelList(key->value, transport, HTTPPacing{}, log)
                : AnthropicAPI({.baseURL = AnthropicAPI::address(), .token = key->value, .transport = transport,
                                .pacing = HTTPPacing{}, .log = log})
                      .modelList();
            // Saving inside the callback lets refreshFile treat a failed write like a failed
            // request.
            store.save(list, file);
        });
    };
}

} // namespace pm
