// Section "OpenRouter's regions: addresses, lists and the key's regions": the three regions'
// hosts, names and cache files; a region's lists downloaded from its own host without a key and
// cached beside Global's; what switching a catalog's region reads and asks; the notes under an
// OpenRouter choice; a key's regions; the 403 for the wrong region; and that only Global ships.

#include "SelfTests/Catalog/CatalogRegionChecks.h"

#include "Core/ParleyminderAddresses.h"
#include "Models/CountingSecrets.h"
#include "Models/OpenRouterHTTPError.h"
#include "Models/OpenRouterKeyStatus.h"
#include "Network/MockTransport.h"
#include "Platform/Files.h"

#include <QSet>
#include <algorithm>

namespace pm {

namespace {

using Region = OpenRouterAPI::Region;
using RegionList = OpenRouterAPI::ModelList;
using RegionFile = ModelCatalogStore::File;

const QString kRegionKey = QStringLiteral("qe-lm-bowl");
// The fixed beginning of OpenRouter's refusal. It ends in a colon and a space, so the checks can
// put one or more hostnames straight after it.
const QString kWrongRegionLead = QStringLiteral(
    "This request arrived on the global data region, but the key's workspace permits requests only on these OpenRouter "
    "hostnames: ");
// Three choices for three cases: this one is in Global's transcription list but not in Europe's,
// the next is in Europe's, and the Gemini one takes a direct route that no region touches.
const ModelChoice kMAI{Route::openRouter, QStringLiteral("microsoft/mai-transcribe-2")};
const ModelChoice kVoxtral{Route::openRouter, QStringLiteral("mistralai/voxtral-mini-transcribe")};
const ModelChoice kGemini{Route::gemini, QLatin1String(ModelCatalog::kGeminiTranscriptionModel)};

// The region's API address as text, without a slash at the end, so the checks append "/models" or
// "/key" to it.
QString base(Region region)
{
    return address(region).toString(QUrl::FullyEncoded);
}

// For the text of a failed check, where a missing note should be visible as such.
QString noteOrNone(const std::optional<QString>& note)
{
    return note.value_or(QStringLiteral("none"));
}

// The message goes into the JSON unescaped, so it may hold no double quotes or backslashes; those
// used here have none. It is filled in after the status, so a percent sign in it isn't taken for a
// placeholder.
QByteArray errorBody(int status, const QString& message)
{
    return QStringLiteral(R"({"error":{"code":%1,"message":"%2"}})").arg(status).arg(message).toUtf8();
}

// The error a given answer turns into, without a client or a request. The status goes into both
// the response and its body, as the two agree in a real answer.
OpenRouterError refusal(int status, const QString& message)
{
    return OpenRouterHTTPError(MockTransport::response(status, errorBody(status, message))).error(QStringLiteral("OpenRouter"));
}

void checkNames(CatalogChecks& checks)
{
    // The expected addresses are built from the suite's origin() and not from address(), so the
    // comparison doesn't test a function against itself.
    const QString europe = CatalogChecks::origin(Region::europe) + QStringLiteral("/api/v1");
    const QString unitedStates = CatalogChecks::origin(Region::unitedStates) + QStringLiteral("/api/v1");
    checks.check(address(Region::global) == OpenRouterAPI::address() && base(Region::europe) == europe
                     && base(Region::unitedStates) == unitedStates,
                 QStringLiteral("Global is ") + host(Region::global)
                     + QStringLiteral(", as before; Europe and the United States have their own hosts"),
                 [] {
                     return QStringList{base(Region::global), base(Region::europe), base(Region::unitedStates)}.join(
                         QStringLiteral(", "));
                 });
    // Host names don't depend on case, so the United States host is also tried with its first
    // label in capitals.
    QStringList usLabels = host(Region::unitedStates).split(QLatin1Char('.'));
    usLabels.first() = usLabels.first().toUpper();
    // The gateway's own host must give no region, not Global by default: a host that isn't
    // OpenRouter's says nothing about where a request may go.
    checks.check(OpenRouterAPI::regionFromHost(host(Region::europe)) == Region::europe
                     && OpenRouterAPI::regionFromHost(usLabels.join(QLatin1Char('.'))) == Region::unitedStates
                     && OpenRouterAPI::regionFromHost(host(Region::global)) == Region::global
                     && !OpenRouterAPI::regionFromHost(ParleyminderAddresses::address().host()),
                 QStringLiteral("a host gives its region; another host, none"));
    QStringList names;
    QStringList titles;
    for (const Region region : allCases<Region>()) {
        names.append(rawValue(region));
        titles.append(title(region));
    }
    // The raw values are saved and also matched against the key's allowed_data_regions, so they
    // can't be changed as freely as the titles: the United States is "us" in one and spelled out
    // in the other.
    checks.check(names == QStringList{"global", "europe", "us"} && titles == QStringList{"Global", "Europe", "United States"},
                 QStringLiteral("saved as allowed_data_regions names them, shown with their titles"));
    // The file names use eu and us, not the raw values, since Europe's raw value is "europe";
    // Global's have no region part at all.
    checks.check(RegionFile::models(RegionList::text, Region::global).name() == QStringLiteral("openrouter-text.json")
                     && RegionFile::models(RegionList::transcription, Region::europe).name()
                         == QStringLiteral("openrouter-eu-transcription.json")
                     && RegionFile::models(RegionList::text, Region::unitedStates).name() == QStringLiteral("openrouter-us-text.json"),
                 QStringLiteral("each region's lists have files of their own; Global's keep their names"));
}

void checkRegionDownloads(CatalogChecks& checks)
{
    const ModelCatalogStore store = checks.store(QStringLiteral("region-cache"));
    // Global's list is there before Europe's is downloaded, so that a download written to the
    // wrong file would overwrite it and show up below.
    store.save(CatalogChecks::textFixture(), RegionFile::models(RegionList::text, Region::global));
    const auto lists
        = CatalogChecks::servingLists(CatalogChecks::europeTextFixture(), CatalogChecks::europeTranscriptionFixture());
    const OpenRouterAPI client = CatalogChecks::client(lists, std::nullopt, address(Region::europe));
    const bool text = store.refresh(RegionList::text, Region::europe, client);
    // Copied before the transcription list is asked for, so it holds the text request alone.
    const QList<HTTPRequest> sent = lists->requests();
    // The conditions run left to right: first() needs a request in the list, and without one the
    // address before it doesn't match and the chain stops.
    checks.check(text && CatalogChecks::firstAddress(*lists) == base(Region::europe) + QStringLiteral("/models")
                     && !CatalogChecks::header(sent.first(), QStringLiteral("Authorization"))
                     && CatalogChecks::header(sent.first(), QStringLiteral("X-OpenRouter-Title")) == QStringLiteral("Parleyminder"),
                 QStringLiteral("Europe's text models are asked at ") + host(Region::europe) + QStringLiteral(", without a key"),
                 [&] { return CatalogChecks::firstAddress(*lists); });

    // The source has to be the cache: the models then come from the file just written, which shows
    // that refresh() saved what it downloaded.
    const ModelCatalogStore::ReadModels europe = store.models(RegionList::text, Region::europe, SpeechModelTable::empty(), {});
    checks.check(Files::exists(store.cacheDirectory + QStringLiteral("/openrouter-eu-text.json"))
                     && europe.source == ModelCatalogStore::Source::cache
                     && CatalogChecks::ids(europe.models) == QStringList{"anthropic/claude-sonnet-5.5", "mistralai/mistral-large"},
                 QStringLiteral("and cached as openrouter-eu-text.json"),
                 [&] { return CatalogChecks::texts(CatalogChecks::ids(europe.models)); });
    const QList<ModelInfo> global = store.models(RegionList::text, Region::global, SpeechModelTable::empty(), {}).models;
    const QString europePrice = europe.models.isEmpty() ? QString() : europe.models.first().price.summary();
    // The same model leads both lists at different prices, $2.20 and $2 for input, which tells the
    // files apart. Global's price would have changed had the two shared one.
    checks.check(europePrice == QStringLiteral("$2.20 / $11 per M tokens") && !global.isEmpty()
                     && global.first().price.summary() == QStringLiteral("$2 / $10 per M tokens"),
                 QStringLiteral("with the region's own prices, Global's list untouched beside it"), [&] { return europePrice; });

    const bool transcription = store.refresh(RegionList::transcription, Region::europe, client);
    // The transcription list is the same path with a query for the output, while the text list is
    // asked without one. Global's transcription list was never saved in this store, so it is
    // stale, and downloading Europe's must not make it count as fresh.
    checks.check(transcription
                     && CatalogChecks::lastAddress(*lists)
                         == base(Region::europe) + QStringLiteral("/models?output_modalities=transcription")
                     && CatalogChecks::ids(store.models(RegionList::transcription, Region::europe, SpeechModelTable::empty(), {}).models)
                         == QStringList{"mistralai/voxtral-mini-transcribe"}
                     && store.isStale(RegionFile::models(RegionList::transcription, Region::global))
                     && !store.isStale(RegionFile::models(RegionList::transcription, Region::europe)),
                 QStringLiteral("its transcription models too; Global's is still due"),
                 [&] { return CatalogChecks::lastAddress(*lists); });
}

void checkSwitching(CatalogChecks& checks)
{
    const ModelCatalogStore store = checks.store(QStringLiteral("region-catalog"));
    // All four lists are on disk before the catalog exists, so whatever a switch shows can come
    // from there.
    store.save(CatalogChecks::transcriptionFixture(), RegionFile::models(RegionList::transcription, Region::global));
    store.save(CatalogChecks::textFixture(), RegionFile::models(RegionList::text, Region::global));
    store.save(CatalogChecks::europeTranscriptionFixture(), RegionFile::models(RegionList::transcription, Region::europe));
    store.save(CatalogChecks::europeTextFixture(), RegionFile::models(RegionList::text, Region::europe));
    // A server that would refuse everything, but counts: a request made by mistake leaves the
    // lists as they are and still shows in the count.
    const auto failing = CatalogChecks::answering(500);
    const auto catalog = CatalogChecks::catalog(store, failing, std::make_shared<CountingSecrets>());
    // No note in Global even for an OpenRouter model: the note is for requests that go somewhere
    // other than the usual host.
    checks.check(catalog->region() == Region::global && catalog->models(Route::openRouter, Capability::transcription).size() == 3
                     && !catalog->openRouterNote(kMAI, Capability::transcription),
                 QStringLiteral("Global to begin with: its three models, and no note on where requests go"));

    // The second argument is whether to download what is missing or due; with false the switch
    // only reads the saved files.
    catalog->use(Region::europe, false);
    const QList<ModelInfo> transcription = catalog->models(Capability::transcription);
    // Asked with a route, the catalog gives that route's models; asked without one, as for
    // transcription here, it gives all routes together. The Gemini model is still in the second
    // answer after the switch, behind Europe's single one.
    checks.check(catalog->region() == Region::europe
                     && CatalogChecks::choices(catalog->models(Route::openRouter, Capability::transcription))
                         == QList<ModelChoice>{kVoxtral}
                     && CatalogChecks::ids(catalog->models(Route::openRouter, Capability::prompts))
                         == QStringList{"anthropic/claude-sonnet-5.5", "mistralai/mistral-large"}
                     && CatalogChecks::choices(transcription) == QList<ModelChoice>{kVoxtral, kGemini},
                 QStringLiteral("in Europe, OpenRouter's models are Europe's; the direct routes' stay"),
                 [&] { return CatalogChecks::texts(CatalogChecks::ids(transcription)); });
    // Two different questions: info() says whether the region offers the model, displayName() what
    // to call it. A choice made in Global must still be shown by name, or the user couldn't tell
    // which one to replace.
    const QString maiName = catalog->displayName(kMAI, Capability::transcription);
    checks.check(!catalog->info(kMAI, Capability::transcription) && maiName == QStringLiteral("MAI-Transcribe 2"),
                 QStringLiteral("a choice Europe doesn't list isn't offered, and keeps its name from Global's list"),
                 [&] { return maiName; });
    const std::optional<QString> maiNote = catalog->openRouterNote(kMAI, Capability::transcription);
    // The three outcomes in turn: offered here, so where it is sent; not offered here, so what to
    // do about it; and no note for a route that OpenRouter's region doesn't affect. The last is an
    // empty optional, not an empty text.
    checks.check(catalog->openRouterNote(kVoxtral, Capability::transcription)
                         == QStringLiteral("Sent through OpenRouter's Europe region (%1).").arg(host(Region::europe))
                     && maiNote
                         == QStringLiteral("MAI-Transcribe 2 isn't offered in OpenRouter's Europe region (%1): choose another "
                                           "model, or another region in Settings \u2192 Models.")
                                .arg(host(Region::europe))
                     && !catalog->openRouterNote(kGemini, Capability::transcription),
                 QStringLiteral("Settings says where an OpenRouter model's requests go, or that the region doesn't offer "
                                "it; nothing for the direct routes"),
                 [&] { return noteOrNone(maiNote); });
    // A download would start in the background, so the count means something only after the loop
    // has turned for a while.
    CatalogChecks::wait(100);
    checks.check(failing->count() == 0, QStringLiteral("use(.europe) reads the region's lists from disk, asking nothing"));

    // Going back shows that switching replaced only what is in view: Global's three models are
    // read again as they were.
    catalog->use(Region::global, false);
    checks.check(catalog->region() == Region::global && catalog->models(Route::openRouter, Capability::transcription).size() == 3
                     && catalog->displayName(kMAI, Capability::transcription) == QStringLiteral("MAI-Transcribe 2"),
                 QStringLiteral("back in Global, its three models"));
}

void checkSwitchDownloads(CatalogChecks& checks)
{
    const auto switching = CatalogChecks::servingLists(CatalogChecks::europeTextFixture(),
                                                       CatalogChecks::europeTranscriptionFixture(),
                                                       CatalogChecks::europeZeroRetentionFixture());
    // A key is there to be read, so a read count of 0 further down means that the downloads didn't
    // want it, not that there was none.
    const auto secrets
        = std::make_shared<CountingSecrets>(QHash<Credential, QString>{{Credential::openRouter, QStringLiteral("pw-yx-fabric-kiln")}});
    // A store folder of its own with nothing saved, unlike the one in checkSwitching, so Europe's
    // lists have to be downloaded.
    const auto catalog = CatalogChecks::catalog(checks.store(QStringLiteral("region-switch")), switching, secrets);
    catalog->use(Region::europe, false);
    CatalogChecks::wait(100);
    // With no list for Europe the answer is empty. Global's models mustn't fill the gap, as the
    // region might not offer them.
    checks.check(switching->count() == 0 && catalog->models(Route::openRouter, Capability::transcription).isEmpty(),
                 QStringLiteral("without download, nothing is asked: Europe's lists aren't there yet"));

    // The region is the same as before and only the download flag differs, so use() mustn't return
    // early just because the region hasn't changed.
    catalog->use(Region::europe, true);
    // Waits for all three results, since they arrive in no fixed order: one transcription model,
    // two for prompts, and the endpoints that keep no data.
    const bool downloaded = CatalogChecks::eventually([&] {
        return catalog->models(Route::openRouter, Capability::transcription).size() == 1
            && catalog->models(Route::openRouter, Capability::prompts).size() == 2 && catalog->zeroRetentionKnown();
    });
    // Taken after the wait, when all three requests have been made; the checks below work on this
    // copy.
    const QList<HTTPRequest> sent = switching->requests();
    const QStringList asked = CatalogChecks::addresses(sent);
    const bool keyless = std::none_of(sent.begin(), sent.end(), [](const HTTPRequest& request) {
        return CatalogChecks::header(request, QStringLiteral("Authorization")).has_value();
    });
    const QString europe = base(Region::europe);
    // The set ignores the order in which the requests went out, but it would also hide one sent
    // twice, so the number of requests is compared too.
    checks.check(downloaded
                     && QSet<QString>(asked.begin(), asked.end())
                         == QSet<QString>{europe + QStringLiteral("/models"),
                                          europe + QStringLiteral("/models?output_modalities=transcription"),
                                          europe + QStringLiteral("/endpoints/zdr")}
                     && sent.size() == 3 && keyless && secrets->readCount() == 0,
                 QStringLiteral("with download, both of Europe's lists and its endpoints that keep no data come from ")
                     + host(Region::europe) + QStringLiteral(", each once, without a key, none read"),
                 [&] { return CatalogChecks::texts(asked); });

    // Europe's list was saved moments ago and isn't due, so a refresh must send nothing. The wait
    // gives a wrong request time to arrive, and the count stays at the three from the switch.
    catalog->refresh(Capability::transcription, {});
    CatalogChecks::wait(100);
    checks.check(switching->count() == 3, QStringLiteral("and not again the same day"));
}

void checkKeyRegions(CatalogChecks& checks)
{
    const auto keyed = CatalogChecks::answering(200, CatalogChecks::keyFixture());
    const OpenRouterKeyStatus all = CatalogChecks::client(keyed, kRegionKey, address(Region::europe)).keyStatus();
    // The key's status is asked at the region's own host too. The answer is kept in two forms: the
    // names as sent, and the regions they stand for in the same order.
    checks.check(CatalogChecks::firstAddress(*keyed) == base(Region::europe) + QStringLiteral("/key")
                     && all.allowedDataRegions == QStringList{"global", "europe", "us"}
                     && all.allowedRegions() == QList<Region>{Region::global, Region::europe, Region::unitedStates},
                 QStringLiteral("GET /key at ") + host(Region::europe)
                     + QStringLiteral("; allowed_data_regions read as the three regions"),
                 [&] { return CatalogChecks::texts(all.allowedDataRegions.value_or(QStringList())); });

    // The replacement needs the fixture's exact text, spacing included. If that changes, nothing
    // is replaced, the answer keeps its three regions, and the check below fails.
    const QByteArray europeOnly = QByteArray(CatalogChecks::keyFixture())
                                      .replace(R"("allowed_data_regions":["global","europe","us"])",
                                               R"("allowed_data_regions":["europe","mars"])");
    const OpenRouterKeyStatus one
        = CatalogChecks::client(CatalogChecks::answering(200, europeOnly), kRegionKey).keyStatus();
    // An unknown name is dropped from allowedRegions() but kept in allowedDataRegions, so
    // ["europe","mars"] gives one region and two names, and a new region doesn't make the whole
    // answer unreadable.
    checks.check(one.allowedRegions() == QList<Region>{Region::europe}
                     && one.allowedDataRegions == QStringList{"europe", "mars"},
                 QStringLiteral("a key for Europe only: Europe, a region this version doesn't know left out"),
                 [&] { return CatalogChecks::regionNames(one.allowedRegions().value_or(QList<Region>())); });

    // Built by hand with only a label, as if the answer had no allowed_data_regions. The optional
    // stays empty; an empty list would say that the key may be used nowhere.
    OpenRouterKeyStatus silent;
    silent.label = QStringLiteral("k");
    checks.check(!silent.allowedRegions().has_value(), QStringLiteral("an answer that doesn't say: unknown, not none"));
}

void checkWrongRegion(CatalogChecks& checks)
{
    // The host is followed directly by a full stop that belongs to the sentence, so reading it
    // must not take the stop as part of the name.
    const QString refusalText = kWrongRegionLead + host(Region::europe)
        + QStringLiteral(". Use one of the permitted hostnames or update the workspace guardrail allowed data regions.");
    const auto wrong = CatalogChecks::answering(403, errorBody(403, refusalText));
    // Runs the request and keeps what it throws; the true is reached only if nothing was thrown,
    // and then errorAs finds no error and the check fails.
    const CatalogChecks::Attempt asked = CatalogChecks::attempt([&] {
        CatalogChecks::client(wrong, kRegionKey).keyStatus();
        return true;
    });
    const std::optional<OpenRouterError> error = asked.errorAs<OpenRouterError>();
    // The error carries the regions found and OpenRouter's whole text. One request only: the same
    // key at the same host would be refused again, so a retry has no use.
    checks.check(error == OpenRouterError::wrongRegion(QStringLiteral("OpenRouter"), {Region::europe}, refusalText)
                     && wrong->count() == 1,
                 QStringLiteral("403 for the wrong region: the regions it permits, asked once"),
                 [&] { return CatalogChecks::errorPrint(error); });
    // Empty when there was no error, so the next check fails with an empty text and doesn't read a
    // missing error.
    const QString said = error ? error->localizedDescription() : QString();
    checks.check(error
                     && said
                         == QStringLiteral("Your OpenRouter key may only be used in Europe. Choose Europe for Region in "
                                           "Settings \u2192 Models, then try again."),
                 QStringLiteral("and the message says which region to choose, and where"), [&] { return said; });

    // Several hosts come as a list with commas, and the regions are expected in the order in which
    // they are named.
    const QString twoHosts
        = kWrongRegionLead + host(Region::europe) + QStringLiteral(", ") + host(Region::unitedStates) + QStringLiteral(". Use one of them.");
    const OpenRouterError either = refusal(403, twoHosts);
    // The sentence says "the United States" but the choice is called "United States", as in the
    // Region setting, so the article belongs to the sentence and not to the title.
    checks.check(either == OpenRouterError::wrongRegion(QStringLiteral("OpenRouter"), {Region::europe, Region::unitedStates}, twoHosts)
                     && either.localizedDescription()
                         == QStringLiteral("Your OpenRouter key may only be used in Europe or the United States. Choose Europe "
                                           "or United States for Region in Settings \u2192 Models, then try again."),
                 QStringLiteral("two hosts: either region"), [&] { return either.localizedDescription(); });

    // The lead marks it as a region's refusal, but the host matches no known region: the list of
    // regions is empty and the kind of error stays the same.
    const QString unknownHost = kWrongRegionLead + QStringLiteral("moon.openrouter.ai.");
    const OpenRouterError none = refusal(403, unknownHost);
    // With no region to recommend, OpenRouter's own text is shown whole. It already ends in a full
    // stop, so none is added before the advice.
    checks.check(none == OpenRouterError::wrongRegion(QStringLiteral("OpenRouter"), {}, unknownHost)
                     && none.localizedDescription()
                         == QStringLiteral("OpenRouter declined the request in this region: %1 Check Region in Settings "
                                           "\u2192 Models.")
                                .arg(unknownHost),
                 QStringLiteral("a host this version doesn't know: OpenRouter's words, and where Region is"),
                 [&] { return none.localizedDescription(); });

    const QString flagged = QStringLiteral("Input was flagged (harassment)");
    // Status and text have to agree. A 403 with other words is an ordinary refusal, and the region
    // text under a 400 gives no permitted regions.
    checks.check(refusal(403, flagged) == OpenRouterError::refused(QStringLiteral("OpenRouter"), flagged)
                     && !OpenRouterHTTPError(MockTransport::response(400, errorBody(400, refusalText))).permittedRegions(),
                 QStringLiteral("another 403 is still a refusal; another status isn't a region's"));
}

void checkNoRegionalSnapshot(CatalogChecks& checks)
{
    // The cache folder is empty and the second argument is the directory of the snapshots that
    // ship, so anything read here can only be a shipped one.
    const ModelCatalogStore shipped
        = checks.store(QStringLiteral("region-empty-cache"), QString::fromLatin1(ModelCatalogStore::kBundledDirectory));
    bool none = true;
    for (const Region region : {Region::europe, Region::unitedStates}) {
        for (const RegionList list : {RegionList::transcription, RegionList::text}) {
            // Both parts are needed: Source::none says that no file was used, and the empty list
            // that nothing was borrowed. Global's snapshot under Europe's name would offer models
            // and prices the region may not have.
            const ModelCatalogStore::ReadModels read = shipped.models(list, region, shipped.speechTable(), {});
            none = none && read.source == ModelCatalogStore::Source::none && read.models.isEmpty();
        }
    }
    checks.check(none, QStringLiteral("Europe and the United States have no snapshot of their own: none is read, not Global's"));
}

} // namespace

void CatalogRegionChecks::checkRegions()
{
    // The sections don't build on each other: each store has a folder name of its own, so none
    // sees lists saved by another. The snapshot check relies on this, as its cache folder has to
    // be empty.
    checkNames(*this);
    checkRegionDownloads(*this);
    checkSwitching(*this);
    checkSwitchDownloads(*this);
    checkKeyRegions(*this);
    checkWrongRegion(*this);
    checkNoRegionalSnapshot(*this);
}

} // namespace pm
