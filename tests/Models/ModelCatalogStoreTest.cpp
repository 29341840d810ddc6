#include "Models/ModelCatalogStore.h"
#include "Models/SpeechTableDownloadError.h"
#include "Platform/Paths.h"

#include "Models/CatalogFixture.h"
#include "Models/ProviderExchange.h"
#include "Support/EnvironmentScope.h"
#include "Support/QtPrinters.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using File = ModelCatalogStore::File;
using Region = OpenRouterAPI::Region;
using ModelList = OpenRouterAPI::ModelList;

namespace {

const File kText = File::models(ModelList::text, Region::global);

} // namespace

TEST(ModelCatalogStore, NamesEachFileAsTheCacheAndTheResourcesKeepIt)
{
    const std::pair<File, const char*> rows[] = {
        {File::models(ModelList::text, Region::global), "openrouter-text.json"},
        {File::models(ModelList::transcription, Region::global), "openrouter-transcription.json"},
        {File::models(ModelList::text, Region::europe), "openrouter-eu-text.json"},
        {File::models(ModelList::transcription, Region::europe), "openrouter-eu-transcription.json"},
        {File::models(ModelList::text, Region::unitedStates), "openrouter-us-text.json"},
        {File::models(ModelList::transcription, Region::unitedStates), "openrouter-us-transcription.json"},
        {File::zeroRetention(Region::global), "openrouter-zdr.json"},
        {File::zeroRetention(Region::europe), "openrouter-eu-zdr.json"},
        {File::zeroRetention(Region::unitedStates), "openrouter-us-zdr.json"},
        {File::speechModels(), "speech-models.json"},
        {File::keyListed(Route::openRouter), "openRouter-models.json"},
        {File::keyListed(Route::gemini), "gemini-models.json"},
        {File::keyListed(Route::anthropic), "anthropic-models.json"},
        {File::keyListed(Route::claudeCode), "claudeCode-models.json"},
        {File::keyListed(Route::account), "account-models.json"},
        {File::accountModels(ModelList::text), "parleyminder-text.json"},
        {File::accountModels(ModelList::transcription), "parleyminder-transcription.json"},
        {File::accountSpeechModels(), "parleyminder-speech-models.json"},
    };
    QSet<File> files;
    for (const auto& [file, name] : rows) {
        EXPECT_EQ(file.name(), name);
        files.insert(file);
    }
    EXPECT_EQ(files.size(), std::size(rows)) << "two files share a name";
}

TEST(ModelCatalogStore, AgesFollowTheInjectedClockInTheUsersCacheFolder)
{
    QTemporaryDir home;
    const EnvironmentScope environment{{"XDG_CACHE_HOME", home.path().toUtf8().constData()}};
    ManualClock clock;
    ModelCatalogStore store = ModelCatalogStore::standard();
    store.now = [&clock] { return clock.now(); };
    EXPECT_EQ(store.cacheDirectory, home.path() + QStringLiteral("/Parleyminder/Models"));
    EXPECT_EQ(store.bundledDirectory, QStringLiteral(":/Models"));

    EXPECT_TRUE(store.isStale(kText)) << "a missing file without a marker";
    store.save("{\"data\":[]}", kText);
    EXPECT_TRUE(QFileInfo(store.cacheDirectory).isDir()) << "save makes the folders";
    const QDateTime saved = clock.now();

    clock.setNow(saved.addSecs(86400));
    EXPECT_FALSE(store.isStale(kText)) << "a day old";
    clock.setNow(saved.addMSecs(86400001));
    EXPECT_TRUE(store.isStale(kText)) << "a day and a millisecond old";
}

TEST(ModelCatalogStore, AMarkerHoldsEvenAMissingFileForSixHours)
{
    CatalogFolder folder;
    const ModelCatalogStore store = folder.store();
    const File missing = File::zeroRetention(Region::europe);
    store.save("{\"data\":[]}", kText);
    folder.clock.advance(7 * 86400);
    store.noteFailure(kText);
    store.noteFailure(missing);
    const QDateTime failed = folder.clock.now();

    folder.clock.setNow(failed.addMSecs(21600 * 1000 - 1));
    EXPECT_FALSE(store.isStale(kText)) << "a week-old file held";
    EXPECT_FALSE(store.isStale(missing)) << "a missing file held";
    folder.clock.setNow(failed.addSecs(21600));
    EXPECT_TRUE(store.isStale(kText));
    EXPECT_TRUE(store.isStale(missing));

    store.save("{\"data\":[]}", kText);
    EXPECT_FALSE(folder.hasMarker(kText)) << "save deletes the marker";
    EXPECT_TRUE(folder.hasMarker(missing));
}

TEST(ModelCatalogStore, AFileOrMarkerDatedAheadOfTheClockIsStale)
{
    // The clock was set back a day after the file was saved, or after the download failed.
    CatalogFolder folder;
    const ModelCatalogStore store = folder.store();
    const File failed = File::zeroRetention(Region::global);
    store.save("{\"data\":[]}", kText);
    store.noteFailure(failed);
    folder.clock.advance(-86400);
    EXPECT_TRUE(store.isStale(kText));
    EXPECT_TRUE(store.isStale(failed));
}

TEST(ModelCatalogStore, TheNewerSpeechTableWinsAndTheCacheWinsATie)
{
    struct Row {
        const char* name;
        std::optional<QByteArray> cached;
        std::optional<QByteArray> bundled;
        std::optional<QString> expected;  // updated of the table chosen
    };
    const QByteArray withoutDate = R"({"models":{}})";
    const Row rows[] = {
        {"newer cache", speechTable("2026-03-01"), speechTable("2026-02-01"), "2026-03-01"},
        {"older cache", speechTable("2026-01-01"), speechTable("2026-02-01"), "2026-02-01"},
        {"cache without a date", withoutDate, speechTable("2026-02-01"), "2026-02-01"},
        {"unreadable cache", QByteArray("[]"), speechTable("2026-02-01"), "2026-02-01"},
        {"same date", QByteArray(R"({"updated":"2026-02-01","models":{"a/cached":{}}})"), speechTable("2026-02-01"),
         "2026-02-01"},
        {"unreadable resource copy", speechTable("2026-01-01"), QByteArray("{"), "2026-01-01"},
        {"no resource copy", speechTable("2026-01-01"), std::nullopt, "2026-01-01"},
    };
    for (const Row& row : rows) {
        CatalogFolder folder;
        if (row.cached)
            CatalogFolder::write(folder.cache(), QStringLiteral("speech-models.json"), *row.cached);
        if (row.bundled)
            CatalogFolder::write(folder.bundle(), QStringLiteral("speech-models.json"), *row.bundled);
        const SpeechModelTable table = folder.store(true).speechTable();
        EXPECT_EQ(table.updated, row.expected) << row.name;
        if (QLatin1String(row.name) == QLatin1String("same date")) {
            EXPECT_TRUE(table.entry(QStringLiteral("a/cached"))) << "the cached table wins a tie";
        }
    }
    CatalogFolder bare;
    EXPECT_EQ(bare.store(true).speechTable(), SpeechModelTable::empty());
}

TEST(ModelCatalogStore, ReadsTheCacheElseTheResourceCopyNeverAfterAFailedDecode)
{
    CatalogFolder folder;
    const ModelCatalogStore store = folder.store(true);
    const QString name = kText.name();
    EXPECT_EQ(store.zeroRetentionModels(Region::global), std::nullopt) << "no copy at all: unknown";
    EXPECT_EQ(store.models(ModelList::text, Region::global, {}, {}).source, ModelCatalogStore::Source::none);

    CatalogFolder::write(folder.bundle(), name, list({listEntry("a/bundled", "A: Bundled", "text")}));
    CatalogFolder::write(folder.bundle(), QStringLiteral("openrouter-zdr.json"), zeroRetentionList({}));
    const ModelCatalogStore::ReadModels bundled = store.models(ModelList::text, Region::global, {}, {});
    EXPECT_EQ(bundled.source, ModelCatalogStore::Source::bundled);
    ASSERT_EQ(bundled.models.size(), 1);
    EXPECT_EQ(bundled.models[0].id, "a/bundled");
    EXPECT_EQ(store.zeroRetentionModels(Region::global), QSet<QString>()) << "a known empty list";

    CatalogFolder::write(folder.cache(), name, list({listEntry("a/cached", "A: Cached", "text")}));
    const ModelCatalogStore::ReadModels cached = store.models(ModelList::text, Region::global, {}, {});
    EXPECT_EQ(cached.source, ModelCatalogStore::Source::cache);
    EXPECT_EQ(cached.models[0].id, "a/cached");

    CatalogFolder::write(folder.cache(), name, "<html>");
    const ModelCatalogStore::ReadModels broken = store.models(ModelList::text, Region::global, {}, {});
    EXPECT_EQ(broken.source, ModelCatalogStore::Source::none);
    EXPECT_TRUE(broken.models.isEmpty());

    CatalogFolder::write(folder.cache(), QStringLiteral("openRouter-models.json"), list({}));
    EXPECT_TRUE(store.keyListedModels(Route::openRouter).isEmpty()) << "only Gemini and Anthropic are key-listed";
}

TEST(ModelCatalogStore, DownloadsTheSpeechTablesBesideTheFeedAndFromTheGateway)
{
    struct Answer {
        int status;
        QByteArray body;
    };
    std::mutex mutex;
    Answer answer{404, {}};
    LoopbackServer server([&](const LoopbackServer::Request&) {
        std::lock_guard lock(mutex);
        return LoopbackServer::reply(answer.status, answer.body);
    });
    const auto answerWith = [&](int status, QByteArray body) {
        std::lock_guard lock(mutex);
        answer = {status, std::move(body)};
    };
    ProviderExchange exchange;
    CatalogFolder folder;
    const ModelCatalogStore store = folder.store();
    const QUrl feed = server.url(QStringLiteral("/updates/appcast.json"));

    const auto unpublished = thrownBy<SpeechTableDownloadError>([&] { store.refreshSpeechTable(feed, exchange.transport); });
    EXPECT_EQ(unpublished, SpeechTableDownloadError::notPublished());
    EXPECT_TRUE(folder.hasMarker(File::speechModels()));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].target, "/updates/speech-models.json");
    EXPECT_EQ(server.requests()[0].headers.value("cache-control"), "no-cache");
    EXPECT_FALSE(store.refreshSpeechTable(feed, exchange.transport)) << "held back by the marker";
    EXPECT_EQ(server.requests().size(), 1);

    const auto gateway = thrownBy<SpeechTableDownloadError>(
        [&] { store.refreshAccountSpeechTable(server.url(QStringLiteral("/")), exchange.transport); });
    ASSERT_TRUE(gateway);
    EXPECT_EQ(gateway->localizedDescription(), "The update server returned an error (404 not found).");
    EXPECT_EQ(server.requests().last().target, "/speech-models.json");
    EXPECT_EQ(server.requests().last().headers.value("accept"), "application/json");

    folder.save(File::speechModels(), speechTable("2026-05-05"));
    folder.clock.advance(2 * 86400);
    answerWith(200, "[]");
    const auto unreadable = thrownBy<SpeechTableDownloadError>([&] { store.refreshSpeechTable(feed, exchange.transport); });
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->kind(), SpeechTableDownloadError::Kind::unreadable);
    EXPECT_EQ(store.speechTable().updated, "2026-05-05") << "the old table stays";
    EXPECT_TRUE(folder.hasMarker(File::speechModels()));

    folder.clock.advance(21600);
    answerWith(200, speechTable("2026-06-06"));
    EXPECT_TRUE(store.refreshSpeechTable(feed, exchange.transport));
    EXPECT_EQ(store.speechTable().updated, "2026-06-06");
    EXPECT_FALSE(folder.hasMarker(File::speechModels()));
}

TEST(ModelCatalogStore, ACancelledDownloadLeavesNoMarkerAndAnotherFailureDoes)
{
    LoopbackServer server([](const LoopbackServer::Request&) { return LoopbackServer::reply(500, "down"); });
    ProviderExchange exchange;
    CatalogFolder folder;
    const ModelCatalogStore store = folder.store();
    const QUrl feed = server.url(QStringLiteral("/feed.json"));
    {
        std::stop_source cancelled;
        cancelled.request_stop();
        const Cancellation::Scope scope(cancelled.get_token());
        EXPECT_TRUE(thrownBy<CancellationError>([&] { store.refreshSpeechTable(feed, exchange.transport); }));
    }
    EXPECT_FALSE(folder.hasMarker(File::speechModels()));
    const auto failed = thrownBy<SpeechTableDownloadError>([&] { store.refreshSpeechTable(feed, exchange.transport); });
    EXPECT_EQ(failed, SpeechTableDownloadError::status(500));
    EXPECT_TRUE(folder.hasMarker(File::speechModels()));
}

TEST(ModelCatalogStore, TheProgramCarriesResourceCopiesThatRead)
{
    QTemporaryDir home;
    const EnvironmentScope environment{{"XDG_CACHE_HOME", home.path().toUtf8().constData()}};
    const ModelCatalogStore store = ModelCatalogStore::standard();
    const SpeechModelTable table = store.speechTable();
    EXPECT_NE(table, SpeechModelTable::empty());
    for (const ModelList list : allCases<ModelList>()) {
        const ModelCatalogStore::ReadModels read = store.models(list, Region::global, table, {});
        EXPECT_EQ(read.source, ModelCatalogStore::Source::bundled) << rawValue(list).toStdString();
        EXPECT_FALSE(read.models.isEmpty()) << rawValue(list).toStdString();
    }
    const std::optional<QSet<QString>> zeroRetention = store.zeroRetentionModels(Region::global);
    ASSERT_TRUE(zeroRetention);
    EXPECT_FALSE(zeroRetention->isEmpty());
    EXPECT_EQ(store.zeroRetentionModels(Region::europe), std::nullopt) << "no copy of Europe's list";
}
