#include "Models/ModelCatalog.h"

#include "Models/CatalogFixture.h"
#include "Models/ProviderExchange.h"
#include "Models/MemorySecrets.h"
#include "Network/MockTransport.h"
#include "Models/CountingSecrets.h"
#include "Support/HeldStep.h"
#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using File = ModelCatalogStore::File;
using Region = OpenRouterAPI::Region;
using ModelList = OpenRouterAPI::ModelList;

namespace {

// Answers every provider's list as an empty one that reads; a step can hold the first
// Gemini request, and chosen addresses get a page that isn't a list.
struct Providers {
    HeldStep geminiHeld;
    bool holdGemini = false;
    std::function<bool(const QUrl&)> failing = [](const QUrl&) { return false; };

    HTTPResponse answer(const HTTPRequest& request)
    {
        const QString path = request.url.path();
        if (failing(request.url))
            return MockTransport::response(200, "<html>");
        if (request.url.host() == QStringLiteral("generativelanguage.googleapis.com")) {
            if (holdGemini && !geminiHeld.started())
                geminiHeld.hold();
            return MockTransport::response(200, R"({"models":[]})");
        }
        if (path.endsWith(QStringLiteral("/speech-models.json")))
            return MockTransport::response(404);
        return MockTransport::response(200, R"({"data":[]})");
    }
};

struct RefreshedCatalog {
    CatalogFolder folder;
    Providers providers;
    std::shared_ptr<MockTransport> transport = std::make_shared<MockTransport>(
        [this](const HTTPRequest& request, int) { return providers.answer(request); });
    std::shared_ptr<CountingSecrets> secrets;
    LogLines log;
    std::unique_ptr<ModelCatalog> catalog;

    explicit RefreshedCatalog(const QHash<Credential, QString>& keys = {},
                              std::optional<QUrl> feed = std::nullopt)
        : secrets(std::make_shared<CountingSecrets>(keys))
        , catalog(std::make_unique<ModelCatalog>(folder.store(), transport, std::move(feed),
                                                 CredentialStore{secrets, {}}, log.function()))
    {
    }

    bool settled() { return spinUntil([this] { return catalog->refreshing().isEmpty(); }); }
    QStringList hosts() const
    {
        QStringList asked;
        for (const HTTPRequest& request : transport->requests())
            asked.append(request.url.host());
        return asked;
    }
    int requestsTo(const QString& host) const { return hosts().count(host); }
};

const QString kAnthropicHost = QStringLiteral("api.anthropic.com");
const QString kGeminiHost = QStringLiteral("generativelanguage.googleapis.com");

} // namespace

TEST(ModelCatalogRefresh, WithoutKeysOrUpdatesALaunchAsksNothing)
{
    RefreshedCatalog made;
    made.catalog->refresh(Capability::transcription, {});
    made.catalog->refresh(Capability::prompts, {});
    EXPECT_TRUE(made.catalog->refreshing().isEmpty());
    ASSERT_TRUE(made.settled());
    EXPECT_EQ(made.transport->count(), 0);
    EXPECT_EQ(made.secrets->readCount(), 0);
}

TEST(ModelCatalogRefresh, APromptsPickerAsksAnthropicWithItsKeyOnceADay)
{
    RefreshedCatalog made({{Credential::anthropic, "sk-ant-test"}});
    made.catalog->refresh(Capability::prompts, {.forPicker = true});
    ASSERT_TRUE(made.settled());
    EXPECT_EQ(made.requestsTo(kAnthropicHost), 1);
    EXPECT_EQ(made.requestsTo(kGeminiHost), 0);
    EXPECT_EQ(made.secrets->readCount(), 1) << "read once, by the download";

    made.folder.clock.advance(12 * 3600);
    made.catalog->refresh(Capability::prompts, {.forPicker = true});
    ASSERT_TRUE(made.settled());
    EXPECT_EQ(made.requestsTo(kAnthropicHost), 1);
    EXPECT_EQ(made.requestsTo(QStringLiteral("openrouter.ai")), 2) << "the text list and its zero-retention list";
}

TEST(ModelCatalogRefresh, WithoutGeminiOrAnthropicKeysNeitherIsAskedAndNoSecretIsRead)
{
    RefreshedCatalog made;
    QSignalSpy changed(made.catalog.get(), &ModelCatalog::listsChanged);
    made.catalog->refresh(Capability::prompts, {.forPicker = true});
    ASSERT_TRUE(made.settled());
    EXPECT_EQ(made.requestsTo(kAnthropicHost) + made.requestsTo(kGeminiHost), 0);
    EXPECT_EQ(made.secrets->readCount(), 0);
    EXPECT_GT(made.secrets->lookupCount(), 0);
    for (const HTTPRequest& request : made.transport->requests())
        EXPECT_FALSE(request.headers.contains(QStringLiteral("Authorization"))) << request.url.toString().toStdString();
    EXPECT_EQ(changed.count(), 2) << "one reload per replaced file";
}

TEST(ModelCatalogRefresh, AKeySavedAgainDuringAForcedDownloadStartsExactlyOneMore)
{
    RefreshedCatalog made({{Credential::gemini, "AIza-test"}});
    made.providers.holdGemini = true;
    made.catalog->refreshModels(Route::gemini, true);
    ASSERT_TRUE(spinUntil([&] { return made.providers.geminiHeld.started(); }));
    made.catalog->refreshModels(Route::gemini, true);
    made.catalog->refreshModels(Route::gemini, true);
    made.providers.geminiHeld.letGo();
    ASSERT_TRUE(made.settled());
    EXPECT_EQ(made.requestsTo(kGeminiHost), 2);

    made.catalog->refreshModels(Route::anthropic, true);
    made.catalog->refreshModels(Route::claudeCode, true);
    ASSERT_TRUE(made.settled());
    EXPECT_EQ(made.transport->count(), 2) << "no key, no request";
}

TEST(ModelCatalogRefresh, TwoRefreshesOfOneStaleFileMakeOneRequest)
{
    RefreshedCatalog made;
    made.catalog->refresh(Capability::transcription, {.forPicker = true});
    made.catalog->refresh(Capability::transcription, {.forPicker = true});
    ASSERT_TRUE(made.settled());
    QStringList paths;
    for (const HTTPRequest& request : made.transport->requests())
        paths.append(request.url.path());
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"/api/v1/endpoints/zdr", "/api/v1/models"}));
}

TEST(ModelCatalogRefresh, SwitchingToEuropeDownloadsItsThreeListsOnceWithoutAKey)
{
    RefreshedCatalog made({{Credential::openRouter, "sk-or-test"}});
    made.catalog->use(Region::europe, true);
    ASSERT_TRUE(made.settled());
    EXPECT_EQ(made.hosts(), QStringList(3, QStringLiteral("eu.openrouter.ai")));
    for (const HTTPRequest& request : made.transport->requests())
        EXPECT_FALSE(request.headers.contains(QStringLiteral("Authorization")));
    EXPECT_EQ(made.secrets->readCount(), 0);
    for (const File& file : {File::models(ModelList::transcription, Region::europe),
                             File::models(ModelList::text, Region::europe), File::zeroRetention(Region::europe)})
        EXPECT_FALSE(made.catalog->store().isStale(file)) << file.name().toStdString();
    EXPECT_TRUE(made.catalog->zeroRetentionKnown());
}

TEST(ModelCatalogRefresh, AFailingListWritesOneWarningNamingItsFile)
{
    RefreshedCatalog made;
    made.providers.failing = [](const QUrl& url) { return url.path().endsWith("/models") && !url.hasQuery(); };
    made.catalog->use(Region::europe, true);
    ASSERT_TRUE(made.settled());
    QList<LoggedLine> warnings;
    for (const LoggedLine& line : made.log.lines()) {
        if (line.level == ActivityEntry::Level::warning)
            warnings.append(line);
    }
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].message, "The list of models couldn't be updated");
    EXPECT_TRUE(warnings[0].details.startsWith("openrouter-eu-text.json: ")) << warnings[0].details.toStdString();
    EXPECT_TRUE(made.catalog->store().isStale(File::models(ModelList::text, Region::global)));
    EXPECT_FALSE(made.catalog->store().isStale(File::models(ModelList::text, Region::europe))) << "held by its marker";
}

TEST(ModelCatalogRefresh, TheAccountsListsNeedItsTokenAndFollowTheCapability)
{
    RefreshedCatalog made({{Credential::account, "pm-token"}});
    made.catalog->refreshAccountLists(Capability::prompts);
    ASSERT_TRUE(made.settled());
    ASSERT_EQ(made.transport->count(), 1);
    EXPECT_EQ(made.transport->requests()[0].url.path(), "/v1/models");
    EXPECT_FALSE(made.transport->requests()[0].headers.contains(QStringLiteral("Authorization")));

    made.catalog->refreshAccountLists(std::nullopt);
    ASSERT_TRUE(made.settled());
    QStringList paths;
    for (const HTTPRequest& request : made.transport->requests().mid(1))
        paths.append(request.url.path());
    paths.sort();
    EXPECT_EQ(paths, (QStringList{"/speech-models.json", "/v1/models"})) << "the text list is still fresh";
    EXPECT_EQ(made.secrets->readCount(), 0);
}

TEST(ModelCatalogRefresh, AnUnpublishedSpeechTableIsNotedOncePerRun)
{
    LoopbackServer server([](const LoopbackServer::Request&) { return LoopbackServer::reply(404, "missing"); });
    ProviderExchange exchange;
    CatalogFolder folder;
    LogLines log;
    ModelCatalog catalog(folder.store(), exchange.transport, server.url(QStringLiteral("/feed.json")),
                         CredentialStore{std::make_shared<MemorySecrets>(), {}}, log.function());
    catalog.refresh(Capability::transcription, {.fromUpdateServer = true});
    ASSERT_TRUE(spinUntil([&] { return catalog.refreshing().isEmpty(); }));
    EXPECT_TRUE(folder.hasMarker(File::speechModels()));

    folder.clock.advance(21600);
    catalog.refresh(Capability::transcription, {.fromUpdateServer = true});
    ASSERT_TRUE(spinUntil([&] { return catalog.refreshing().isEmpty(); }));
    EXPECT_EQ(server.requests().size(), 2);
    const QList<LoggedLine> lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].level, ActivityEntry::Level::info);
    EXPECT_EQ(lines[0].message, "The transcription models' table is the one that came with the app");
    EXPECT_EQ(lines[0].details, "speech-models.json isn't on the update server");

    catalog.refresh(Capability::transcription, {});
    catalog.refresh(Capability::prompts, {.fromUpdateServer = true});
    ASSERT_TRUE(spinUntil([&] { return catalog.refreshing().isEmpty(); }));
    EXPECT_EQ(server.requests().size(), 2) << "only a transcription refresh with updates on asks the feed";
}
