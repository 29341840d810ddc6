// The bytes of a cached model-list file, placed as every file of the catalog's cache beside
// valid resource copies: reading never fails, a cached file that can be read is never passed
// over for its resource copy, the zero-retention list is known exactly when it reads, the
// newer speech table wins, and a catalog over those files lists only its own routes' models.

#include "FuzzCheck.h"
#include "Models/ModelCatalog.h"
#include "Models/MemorySecrets.h"
#include "Models/OpenRouterZeroRetention.h"
#include "Network/MockTransport.h"
#include "ScratchFolder.h"

#include <QDir>
#include <cstdint>

namespace {

using namespace pm;
using File = ModelCatalogStore::File;
using pm::fuzz::check;

// The date is repeated in the comparison that picks the expected speech table, so the two have to
// change together.
const QString kBundledTable = QStringLiteral(R"({"updated":"2026-02-01","models":{}})");

// Names the files for each region, route and list, so that both folders can be filled completely.
// A kind of file left out here would be absent from the cache, and a read of it would not meet the
// input's bytes.
QList<File> everyFile()
{
    QList<File> files;
    for (const OpenRouterAPI::Region region : allCases<OpenRouterAPI::Region>()) {
        for (const OpenRouterAPI::ModelList list : allCases<OpenRouterAPI::ModelList>())
            files.append(File::models(list, region));
        files.append(File::zeroRetention(region));
    }
    for (const Route route : allCases<Route>())
        files.append(File::keyListed(route));
    for (const OpenRouterAPI::ModelList list : allCases<OpenRouterAPI::ModelList>())
        files.append(File::accountModels(list));
    files.append(File::speechModels());
    files.append(File::accountSpeechModels());
    return files;
}

// Gives a store over two scratch folders. The resource copies are the same for every input and are
// written once per process, by the initializer of a static; the cache folder is filled anew by the
// caller for each input.
ModelCatalogStore store()
{
    const QString root = pm::fuzz::scratchFolder();
    static const bool bundled = [&] {
        QDir().mkpath(root + QStringLiteral("/bundle"));
        for (const File& file : everyFile())
            pm::fuzz::writeFile(root + QStringLiteral("/bundle/") + file.name(), R"({"data":[],"models":[]})");
        // Written after the loop, so that the dated table replaces a plain body the loop may have
        // put under this name.
        pm::fuzz::writeFile(root + QStringLiteral("/bundle/speech-models.json"), kBundledTable.toUtf8());
        return true;
    }();
    check(bundled, "the resource copies are written");
    // The clock stands still, so the same input gives the same result whenever it is run.
    return {root + QStringLiteral("/cache"), root + QStringLiteral("/bundle"), 86400, 21600,
            [] { return QDateTime::fromSecsSinceEpoch(1790000000, Qt::UTC); }};
}

// Turns only the table's own read error into an absent value; another exception passes through and
// ends the run.
std::optional<SpeechModelTable> table(const QByteArray& bytes)
{
    try {
        return SpeechModelTable::decode(bytes);
    } catch (const SpeechModelTable::ReadError&) {
        return std::nullopt;
    }
}

// The expected answer for the zero-retention check, taken straight from the decoder rather than
// through the store.
bool readsAsZeroRetention(const QByteArray& bytes)
{
    try {
        OpenRouterZeroRetention::decode(bytes, QStringLiteral("OpenRouter"));
        return true;
    } catch (const AppError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ModelCatalogStore cache = store();
    QDir().mkpath(cache.cacheDirectory);
    // Every file gets the same bytes, so the expected results below can be worked out from the
    // input alone, whichever file the store opens.
    for (const File& file : everyFile())
        pm::fuzz::writeFile(cache.cacheDirectory + QLatin1Char('/') + file.name(), bytes);

    for (const OpenRouterAPI::ModelList list : allCases<OpenRouterAPI::ModelList>()) {
        const ModelCatalogStore::ReadModels read = cache.models(list, OpenRouterAPI::Region::europe, {}, {});
        // This holds for bytes that are no model list as well: they must give an empty list, not
        // the models of the resource copy.
        check(read.source != ModelCatalogStore::Source::bundled, "a readable cached list is never passed over");
        check(read.source == ModelCatalogStore::Source::cache || read.models.isEmpty(), "a list that doesn't read is empty");
    }
    check(cache.zeroRetentionModels(OpenRouterAPI::Region::global).has_value() == readsAsZeroRetention(bytes),
          "the zero-retention list is known exactly when it reads");

    const std::optional<SpeechModelTable> cached = table(bytes);
    const SpeechModelTable chosen = cache.speechTable();
    // Dates written year first sort as text, so "2026-01-31" loses and "2026-02-01" wins, as a tie
    // goes to the cache. A table without a date loses, and text that is no date is still compared:
    // "x" sorts after "2" and wins.
    const bool cacheWins = cached && cached->updated.value_or(QString()) >= QStringLiteral("2026-02-01");
    check(chosen == (cacheWins ? *cached : *table(kBundledTable.toUtf8())), "the newer speech table wins");

    // The transport answers 500 to whatever is asked, so no model list can arrive from the network
    // and the catalog has only the files to go by.
    const ModelCatalog catalog(cache, std::make_shared<MockTransport>([](const HTTPRequest&, int) {
                                   return MockTransport::response(500);
                               }),
                               std::nullopt, CredentialStore{std::make_shared<MemorySecrets>(), {}},
                               [](ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
    for (const Capability capability : allCases<Capability>()) {
        for (const Route route : allCases<Route>()) {
            for (const ModelInfo& model : catalog.models(route, capability))
                check(model.route == route, "each route lists only its own models");
        }
    }
    // Holds whatever the bytes are, as this one model must not depend on a list that could be
    // read.
    check(catalog.models(Route::gemini, Capability::transcription).size() == 1, "Gemini's own model is always there");
    return 0;
}
