// Section "Cached for a day, else the bundled snapshot": the store's day-long cache, its failure
// markers and the shipped copy, on a clock the section moves; the speech table beside the update
// feed; and what the catalog asks at launch, from a picker and with a key.

#include "SelfTests/Catalog/CatalogCacheChecks.h"

#include "Foundation/Clock.h"
#include "Foundation/URLError.h"
#include "Models/CountingSecrets.h"
#include "Models/OpenRouterError.h"
#include "Models/SpeechTableDownloadError.h"
#include "Network/MockTransport.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"

#include <QSet>

namespace pm {

namespace {

using CacheList = OpenRouterAPI::ModelList;
using CacheRegion = OpenRouterAPI::Region;
using CacheFile = ModelCatalogStore::File;

// The speech table's expected address is this one with the last part of its path replaced.
// Requests to it end in a MockTransport, so nothing leaves the computer.
const QUrl kPlaceholderFeed(QStringLiteral("https://updates.example.com/parleyminder/latest.json"));

// The fixture with one model's name changed from 5.5 to 5.6. The name is the only thing that tells
// a downloaded list from the bundled one, which is the fixture as it stands.
QByteArray downloadedTextList()
{
    return QByteArray(CatalogChecks::textFixture()).replace("Claude Sonnet 5.5", "Claude Sonnet 5.6");
}

// The rest starts with its slash and may carry a query. The result is fully encoded, as are the
// addresses it is compared with.
QString globalModels(const QString& rest)
{
    return OpenRouterAPI::address().toString(QUrl::FullyEncoded) + rest;
}

// The main store on the section's clock, with the text list as its shipped copy.
struct ClockedStore {
    // Declared before the store because members are built in this order, and the store's time
    // function reads the clock.
    ManualClock clock;
    ModelCatalogStore store;

    // The time function holds this object's address, so a copy or a move would leave the store
    // reading the clock of the old object. The section makes one and passes it by reference.
    explicit ClockedStore(const CatalogChecks& checks)
        : store(checks.store(QStringLiteral("cache"), checks.folder() + QStringLiteral("/bundle"),
                             [this] { return clock.now(); }))
    {
        // The snapshot is written after the store is built, which has only been given the folder's
        // path. The text list alone goes in, so transcription models can't come from this folder.
        Files::makeFolder(*store.bundledDirectory);
        TextFiles::writeBytesAtomically(*store.bundledDirectory + QStringLiteral("/openrouter-text.json"),
                                        CatalogChecks::textFixture());
    }

    // An empty speech table keeps its models out of the result, so what is read comes from the
    // cached or bundled list alone.
    ModelCatalogStore::ReadModels read(CacheList list) const
    {
        return store.models(list, CacheRegion::global, SpeechModelTable::empty(), {});
    }
    bool textStale() const { return store.isStale(CacheFile::models(CacheList::text, CacheRegion::global)); }
    // Looks for the changed name on the first model, so it depends on the fixture's order. An
    // empty list gives false.
    bool readsDownloadedText() const
    {
        const QList<ModelInfo> models = read(CacheList::text).models;
        return !models.isEmpty() && models.first().name == QStringLiteral("Claude Sonnet 5.6");
    }
    // True means a list was downloaded, false that none was due; a download that fails throws, so
    // calls expected to fail go through attempt. Each call makes a new client, so what is
    // remembered between calls is in the store.
    bool refreshText(std::shared_ptr<HTTPTransport> transport) const
    {
        return store.refresh(CacheList::text, CacheRegion::global, CatalogChecks::client(std::move(transport)));
    }
};

// Must run first on the store: it expects an empty cache, and it leaves behind the 5.6 list that
// the failed downloads must not replace.
void checkDownloads(CatalogChecks& checks, ClockedStore& s)
{
    const ModelCatalogStore::ReadModels before = s.read(CacheList::text);
    checks.check(before.source == ModelCatalogStore::Source::bundled && !before.models.isEmpty() && s.textStale(),
                 QStringLiteral("before any download: the bundled snapshot, and a download is due"));

    // The check keeps its own pointer to the transport it gives the client, so it can count the
    // requests and read them afterwards.
    const auto lists = CatalogChecks::servingLists(downloadedTextList(), CatalogChecks::transcriptionFixture());
    const OpenRouterAPI client = CatalogChecks::client(lists);
    checks.check(s.store.refresh(CacheList::text, CacheRegion::global, client), QStringLiteral("a stale list is downloaded"));
    const QList<HTTPRequest> sent = lists->requests();
    checks.check(!sent.isEmpty() && CatalogChecks::firstAddress(*lists) == globalModels(QStringLiteral("/models"))
                     && sent.first().method == QStringLiteral("GET"),
                 QStringLiteral("the text models come from the unfiltered list"),
                 [&] { return CatalogChecks::firstAddress(*lists); });
    checks.check(!sent.isEmpty()
                     && CatalogChecks::header(sent.first(), QStringLiteral("X-OpenRouter-Title")) == QStringLiteral("Parleyminder")
                     && !CatalogChecks::header(sent.first(), QStringLiteral("Authorization"))
                     && !CatalogChecks::header(sent.first(), QStringLiteral("HTTP-Referer")),
                 QStringLiteral("with the app's title, no key and no Referer"));
    checks.check(s.read(CacheList::text).source == ModelCatalogStore::Source::cache && s.readsDownloadedText()
                     && !s.textStale(),
                 QStringLiteral("the download is cached, and read before the snapshot"));

    // 82,800 seconds are 23 hours, one short of the store's 86,400. The request count has to stay
    // at 1.
    s.clock.advance(82800);
    const bool withinADay = s.store.refresh(CacheList::text, CacheRegion::global, client);
    checks.check(!withinADay && lists->count() == 1, QStringLiteral("within a day, the cached copy is used without asking"));

    // Two more hours make 90,000 seconds, 25 hours since the download, so the copy is past its
    // day.
    s.clock.advance(7200);
    // Read before the refresh, which makes the list fresh again.
    const bool due = s.textStale();
    const bool afterADay = s.store.refresh(CacheList::text, CacheRegion::global, client);
    checks.check(due && afterADay && lists->count() == 2, QStringLiteral("after a day, it's downloaded again"));

    // Due although the clock hasn't moved since the text list came in: each list has an age of its
    // own.
    const bool transcription = s.store.refresh(CacheList::transcription, CacheRegion::global, client);
    checks.check(transcription
                     && CatalogChecks::lastAddress(*lists) == globalModels(QStringLiteral("/models?output_modalities=transcription"))
                     && s.read(CacheList::transcription).models.size() == 3,
                 QStringLiteral("the transcription models come from ?output_modalities=transcription"),
                 [&] { return CatalogChecks::lastAddress(*lists); });
}

void checkFailedDownloads(CatalogChecks& checks, ClockedStore& s)
{
    // Another 25 hours, so the text list is due and the request is really made.
    s.clock.advance(90000);
    // Status 200 with a body that isn't JSON: the failure comes from reading the answer, not from
    // the status.
    const auto maintenance = CatalogChecks::answering(200, QByteArrayLiteral("<html>maintenance</html>"));
    const CatalogChecks::Attempt unreadable = CatalogChecks::attempt([&] { return s.refreshText(maintenance); });
    checks.check(unreadable.errorAs<OpenRouterError>() && s.readsDownloadedText(),
                 QStringLiteral("an answer that can't be read isn't cached: the previous copy stays"));
    // The list is still more than a day old here. What holds the request back is the failure just
    // before, so false is returned and nothing is thrown. The count of 1 also shows that the
    // unreadable answer wasn't asked for a second time.
    const bool askedAgain = s.refreshText(maintenance);
    checks.check(!askedAgain && maintenance->count() == 1,
                 QStringLiteral("and the list isn't asked for again right after a failure"));

    // Seven hours, past the six (21,600 seconds) that the store waits after a failure; with less,
    // the 503 would never be requested.
    s.clock.advance(25200);
    const auto overloaded = CatalogChecks::answering(
        503, QByteArrayLiteral(R"({"error":{"code":503,"message":"Service temporarily unavailable"}})"));
    const CatalogChecks::Attempt unavailable = CatalogChecks::attempt([&] { return s.refreshText(overloaded); });
    // The cached copy is now 90,000 + 25,200 seconds old, 32 hours, and is still read before the
    // snapshot: age makes a download due but doesn't take the copy out of use.
    const ModelCatalogStore::ReadModels kept = s.read(CacheList::text);
    checks.check(unavailable.errorAs<OpenRouterError>()
                         == OpenRouterError::api(QStringLiteral("OpenRouter"), 503, QStringLiteral("Service temporarily unavailable"))
                     && overloaded->count() == 3 && kept.source == ModelCatalogStore::Source::cache && !kept.models.isEmpty(),
                 QStringLiteral("a 503 is tried three times, then given up on, keeping the cached copy"));
}

// Shares the clock with the checks before it but has a cached file of its own, so the first
// download is due whatever time they left. The steps then build on each other: each advance counts
// from the last download or failure.
void checkSpeechTableDownloads(CatalogChecks& checks, ClockedStore& s)
{
    const QString tableAddress = QStringLiteral("https://updates.example.com/parleyminder/speech-models.json");
    const auto table = CatalogChecks::answering(200, CatalogChecks::speechTableFixture());
    const bool downloaded = s.store.refreshSpeechTable(kPlaceholderFeed, table);
    checks.check(downloaded && CatalogChecks::firstAddress(*table) == tableAddress && s.store.speechTable().models.size() == 2,
                 QStringLiteral("speech-models.json is downloaded from next to latest.json, and cached"),
                 [&] { return CatalogChecks::firstAddress(*table); });
    const bool sameDay = s.store.refreshSpeechTable(kPlaceholderFeed, table);
    checks.check(!sameDay && table->count() == 1, QStringLiteral("and not again the same day"));

    // 25 hours after the download, so the table is due and the 404 is reached.
    s.clock.advance(90000);
    const auto missing = CatalogChecks::answering(404);
    const CatalogChecks::Attempt unpublished
        = CatalogChecks::attempt([&] { return s.store.refreshSpeechTable(kPlaceholderFeed, missing); });
    checks.check(unpublished.errorAs<SpeechTableDownloadError>() == SpeechTableDownloadError::notPublished()
                     && s.store.speechTable().models.size() == 2,
                 QStringLiteral("a table missing from the bucket is \u201Cnot published\u201D, and the cached one stays"));
    // One hour into the six-hour wait. The count must stay at 1, so the 404 was neither repeated
    // at once nor asked for again now.
    s.clock.advance(3600);
    const bool anHourLater = s.store.refreshSpeechTable(kPlaceholderFeed, missing);
    checks.check(!anHourLater && missing->count() == 1,
                 QStringLiteral("after a failure, it isn't asked for again at every launch or picker"));

    // With the hour before, this makes seven hours since the 404, and the wait is over.
    s.clock.advance(21600);
    // Throws in place of answering, as a transport does when there is no connection, so no status
    // is involved.
    const auto offline = std::make_shared<MockTransport>(
        [](const HTTPRequest&, int) -> HTTPResponse { throw URLError(URLError::notConnectedToInternet); });
    const CatalogChecks::Attempt cut
        = CatalogChecks::attempt([&] { return s.store.refreshSpeechTable(kPlaceholderFeed, offline); });
    s.clock.advance(3600);
    // The table itself is 33 hours old by now (25 + 1 + 6 + 1), so false can only come from the
    // failure an hour ago: isStale takes the wait into account as well as the age.
    const bool stale = s.store.isStale(CacheFile::speechModels());
    checks.check(cut.errorAs<URLError>() && !stale && offline->count() == 1,
                 QStringLiteral("a few hours later it's tried again; offline, it waits again"));

    // Seven hours after the offline failure. The first transport is used again, so its count goes
    // from 1 to 2.
    s.clock.advance(21600);
    const bool again = s.store.refreshSpeechTable(kPlaceholderFeed, table);
    checks.check(again && !s.store.isStale(CacheFile::speechModels()) && table->count() == 2,
                 QStringLiteral("and a download that works is cached for a day as before"));

    // A store with its own folder has no cached table and no failure marked, so the request is
    // made at once. It gets no clock and runs on the real time.
    const ModelCatalogStore errorStore = checks.store(QStringLiteral("error-cache"));
    const CatalogChecks::Attempt serverError = CatalogChecks::attempt(
        [&] { return errorStore.refreshSpeechTable(kPlaceholderFeed, CatalogChecks::answering(500)); });
    checks.check(serverError.error
                     && serverError.message == QStringLiteral("The update server returned an error (500 internal server error)."),
                 QStringLiteral("another answer names the update server"), [&] { return serverError.message; });
}

void checkUpdateSetting(CatalogChecks& checks)
{
    const auto gated = CatalogChecks::answering(200, CatalogChecks::speechTableFixture());
    const ModelCatalogStore store = checks.store(QStringLiteral("gated-cache"));
    // Both lists are saved first and so are fresh: a request counted below can't be the download
    // of either.
    store.save(CatalogChecks::transcriptionFixture(), CacheFile::models(CacheList::transcription, CacheRegion::global));
    store.save(CatalogChecks::textFixture(), CacheFile::models(CacheList::text, CacheRegion::global));
    const auto catalog = CatalogChecks::catalog(store, gated, std::make_shared<CountingSecrets>(), kPlaceholderFeed);
    catalog->refresh(Capability::transcription, {});
    catalog->refresh(Capability::prompts, {});
    // There is nothing to poll for when no request is expected, so a short fixed wait gives one
    // made in the background the time to show up.
    CatalogChecks::wait(100);
    checks.check(gated->count() == 0 && catalog->speechTable() == SpeechModelTable::empty(),
                 QStringLiteral("with \u201CCheck for updates automatically\u201D off, the update server isn't asked"));

    // The same catalog and files as before, with only the option changed, so the one request is
    // due to it. The poll lasts up to about 2 seconds (200 pauses of 10 ms).
    catalog->refresh(Capability::transcription, {.fromUpdateServer = true});
    CatalogChecks::poll([&] { return !catalog->speechTable().models.isEmpty(); }, 200, 10);
    checks.check(gated->count() == 1 && catalog->speechTable().models.size() == 2,
                 QStringLiteral("with it on, the table is downloaded in the background and the catalog reads it"));
}

// One catalog goes through three stages, and the request count runs on across them: 0 at launch
// without a key, 2 after the picker, 3 once there is a key.
void checkLaunch(CatalogChecks& checks)
{
    const auto launch = CatalogChecks::servingLists(CatalogChecks::textFixture(), CatalogChecks::transcriptionFixture(),
                                                    CatalogChecks::zeroRetentionFixture());
    const auto secrets = std::make_shared<CountingSecrets>();
    const auto catalog = CatalogChecks::catalog(checks.store(QStringLiteral("launch-cache")), launch, secrets);
    catalog->refresh(Capability::transcription, {});
    catalog->refresh(Capability::prompts, {});
    CatalogChecks::wait(100);
    // The read count matters as much as the requests: finding out that there is no key must not
    // read the secret.
    checks.check(launch->count() == 0 && secrets->readCount() == 0,
                 QStringLiteral("at launch without an OpenRouter key, ") + host(CacheRegion::global)
                     + QStringLiteral(" isn't asked"));

    catalog->refresh(Capability::prompts, {.forPicker = true});
    CatalogChecks::eventually([&] { return launch->count() == 2; });
    const QStringList picked = CatalogChecks::addresses(launch->requests());
    // Compared as a set because the two downloads may arrive in either order. The size is checked
    // as well, since a set would hide a repeated address.
    checks.check(picked.size() == 2 && secrets->readCount() == 0
                     && QSet<QString>(picked.begin(), picked.end())
                         == QSet<QString>{globalModels(QStringLiteral("/models")), globalModels(QStringLiteral("/endpoints/zdr"))},
                 QStringLiteral("a model picker downloads OpenRouter's list, and its endpoints that keep no data, without a key"),
                 [&] { return CatalogChecks::texts(picked); });

    // Written to the storage the catalog already holds, so the next refresh has to notice the key
    // without being told.
    secrets->write(QStringLiteral("wd-nu-pivot-lumber"), Credential::openRouter);
    catalog->refresh(Capability::transcription, {});
    CatalogChecks::eventually([&] { return launch->count() == 3; });
    const QList<HTTPRequest> sent = launch->requests();
    // The transcription list is the one not downloaded yet, hence exactly one more request. The
    // size comes first in the condition, so last() isn't called on an empty list.
    checks.check(sent.size() == 3 && secrets->readCount() == 0
                     && !CatalogChecks::header(sent.last(), QStringLiteral("Authorization"))
                     && CatalogChecks::lastAddress(*launch) == globalModels(QStringLiteral("/models?output_modalities=transcription")),
                 QStringLiteral("with an OpenRouter key, the launch refresh downloads the list, without reading the key; "
                                "the endpoints, fresh, aren't asked again"),
                 [&] { return CatalogChecks::texts(CatalogChecks::addresses(sent)); });
}

} // namespace

// The first three parts share one store and one clock and must keep this order, as each starts
// from the files and the time left by the one before. The last two make their own stores.
void CatalogCacheChecks::checkCache()
{
    ClockedStore s(*this);
    checkDownloads(*this, s);
    checkFailedDownloads(*this, s);
    checkSpeechTableDownloads(*this, s);
    checkUpdateSetting(*this);
    checkLaunch(*this);
}

} // namespace pm
