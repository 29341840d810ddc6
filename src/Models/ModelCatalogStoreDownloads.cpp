/*
 * Downloads catalog files and saves them, but only when the copy at hand is stale. The refresh
 * methods for single files each pair a File with a download and give both to refreshFile(), which
 * decides whether it runs and notes a failure. Model lists come from OpenRouterAPI and are saved
 * as they arrive. Speech tables come through fetchTable() and must pass the status check and
 * checkTable() before save().
 */
#include "Models/ModelCatalogStore.h"

#include "Foundation/AppError.h"
#include "Foundation/WebAddress.h"
#include "Models/SpeechTableDownloadError.h"
#include "Network/HTTPTransport.h"

namespace pm {

namespace {

using File = ModelCatalogStore::File;

constexpr double kTableTimeout = 30;

// Returns the response whatever its status; the callers judge that, since they treat 404
// differently.
HTTPResponse fetchTable(const QUrl& url, const QString& header, const QString& value,
                        const std::shared_ptr<HTTPTransport>& transport)
{
    HTTPRequest request;
    request.url = url;
    request.headers.insert(header, value);
    request.timeout = kTableTimeout;
    return transport->sendCancellable(request);
}

// The body read as a table, or the reason it isn't one.
void checkTable(const QByteArray& body)
{
    try {
        // The decoded table is dropped: the call only proves the body readable, and the callers
        // save the raw bytes. Errors other than ReadError pass through unchanged.
        SpeechModelTable::decode(body);
    } catch (const SpeechModelTable::ReadError& error) {
        throw SpeechTableDownloadError::unreadable(error.localizedDescription());
    }
}

} // namespace

// True means downloaded and saved, false that the file was still fresh; a failure comes out as the
// exception. force skips only the staleness check.
bool ModelCatalogStore::refreshFile(const File& file, bool force, const std::function<void()>& download) const
{
    if (!force && !isStale(file))
        return false;
    try {
        download();
    } catch (const CancellationError&) {
        // This handler must stand before the catch-all, which would otherwise note a cancelled
        // download as a failure of the file.
        throw;
    } catch (...) {
        // Covers errors from save() too, as it runs inside download().
        noteFailure(file);
        throw;
    }
    return true;
}

bool ModelCatalogStore::refresh(OpenRouterAPI::ModelList list, OpenRouterAPI::Region region,
                                const OpenRouterAPI& api) const
{
    const File file = File::models(list, region);
    // The request is finished before save() is entered, so one that throws leaves the file as it
    // was.
    return refreshFile(file, false, [&] { save(api.modelList(list), file); });
}

bool ModelCatalogStore::refreshZeroRetention(OpenRouterAPI::Region region, const OpenRouterAPI& api) const
{
    const File file = File::zeroRetention(region);
    return refreshFile(file, false, [&] { save(api.zeroRetentionEndpoints(), file); });
}

bool ModelCatalogStore::refreshAccountModels(OpenRouterAPI::ModelList list, const OpenRouterAPI& api) const
{
    const File file = File::accountModels(list);
    return refreshFile(file, false, [&] { save(api.modelList(list), file); });
}

bool ModelCatalogStore::refreshSpeechTable(const QUrl& feedURL, const std::shared_ptr<HTTPTransport>& transport) const
{
    return refreshFile(File::speechModels(), false, [&] { downloadSpeechTable(feedURL, transport); });
}

// Checks no age and notes no failure itself; refreshSpeechTable() runs it under refreshFile().
// Resolving replaces the last piece of the feed's path: /app/feed.xml gives /app/ plus the table's
// name.
void ModelCatalogStore::downloadSpeechTable(const QUrl& feedURL, const std::shared_ptr<HTTPTransport>& transport) const
{
    // The table lies in the feed's own folder.
    const HTTPResponse response = fetchTable(feedURL.resolved(QUrl(QString::fromLatin1(ModelCatalogStore::kSpeechModelsFileName))), QStringLiteral("Cache-Control"),
                                             QStringLiteral("no-cache"), transport);
    // Told apart before the general check, which would report it as a bare status.
    if (response.status == 404)
        throw SpeechTableDownloadError::notPublished();
    if (response.status != 200)
        throw SpeechTableDownloadError::status(response.status);
    checkTable(response.body);
    save(response.body, File::speechModels());
}

bool ModelCatalogStore::refreshAccountSpeechTable(const QUrl& gateway,
                                                  const std::shared_ptr<HTTPTransport>& transport) const
{
    const File file = File::accountSpeechModels();
    return refreshFile(file, false, [&] {
        // Appended, not resolved: resolving would replace the last piece of a gateway path without
        // a closing slash, so /a/b would lose its b.
        const HTTPResponse response = fetchTable(WebAddress::appendingPath(gateway, QString::fromLatin1(ModelCatalogStore::kSpeechModelsFileName)),
                                                 QStringLiteral("Accept"), QStringLiteral("application/json"),
                                                 transport);
        if (response.status != 200)
            throw SpeechTableDownloadError::status(response.status);
        // An unreadable body throws here, before save() can replace the earlier file.
        checkTable(response.body);
        save(response.body, file);
    });
}

} // namespace pm
