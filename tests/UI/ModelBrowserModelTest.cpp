/*
 * Checks what the model browser lists and says, without opening its dialog. Each test writes list
 * files into the catalog's cache, opens a state and a model over chosen keys, then changes scope,
 * search or filters on the state and reads the rows again. The rows are worked out from the
 * catalog, settings, refusals and state at the time of the call, so no settling is needed between
 * a change and a check. List files have to be written before the catalog is made, or the catalog
 * made again.
 */
#include "UI/ModelBrowserModel.h"

#include "ModelBrowserFixture.h"
#include "Support/QtPrinters.h"
#include "Support/SpinUntil.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using File = ModelCatalogStore::File;
using ModelList = OpenRouterAPI::ModelList;
using Region = OpenRouterAPI::Region;
using Content = ModelBrowserModel::Content;

namespace {

// A catalog, settings and refusals, and the browser's state once its route check has ended.
struct Browsing : BrowserFixture {
    // The model holds a reference to the state. As it is declared later, it is destroyed first.
    std::unique_ptr<ModelBrowserState> state;
    std::unique_ptr<ModelBrowserModel> model;

    // Every call starts with a new state, so search, scope, selection and filters are back at
    // their defaults, while settings and refusals carry over. The reference returned is good only
    // until the next call, which replaces the model.
    ModelBrowserModel& open(Capability capability, QList<Credential> keys, bool claudeCode = false)
    {
        // The catalog is made only once. A test that writes files after its first open() must call
        // catalog.make() itself.
        if (!catalog.catalog)
            catalog.make();
        state = std::make_unique<ModelBrowserState>(routeCheck(std::move(keys), claudeCode));
        state->findConnectedRoutes(capability, settings.claudePath());
        // The route check ends later, through the event loop. An empty optional means it is still
        // running; an empty list means it found no route.
        EXPECT_TRUE(spinUntil([this] { return state->connectedRoutes().has_value(); }));
        model = std::make_unique<ModelBrowserModel>(capability, *catalog.catalog, settings, refusals, *state);
        return *model;
    }
    QStringList names() const
    {
        QStringList shown;
        for (const ModelBrowserModel::Row& row : model->rows())
            shown.append(row.info.name);
        return shown;
    }
};

// OpenRouter and the account list transcription models whose speech-table entries say yes, no,
// nothing, or are missing; Gemini's own model needs no list.
void writeSpeechModels(Browsing& browsing)
{
    // The part before the colon is the provider and is left out of the shown name, so "Acme:
    // Speaks" is listed as "Speaks".
    browsing.write(File::models(ModelList::transcription, Region::global),
                   list({listEntry("acme/speaks", "Acme: Speaks"), listEntry("acme/silent", "Acme: Silent"),
                         listEntry("acme/unsure", "Acme: Unsure"), listEntry("acme/missing", "Acme: Missing")}));
    browsing.write(File::accountModels(ModelList::transcription),
                   list({listEntry("acct/speaks", "Acct: Account Speaks"), listEntry("acct/missing", "Acct: Account Missing")}));
    // "acme/unsure" has an entry that says nothing about speakers, and "acme/missing" has no
    // entry. Both count as unknown, unlike the plain no of "acme/silent".
    browsing.write(File::speechModels(), R"({"models":{"acme/speaks":{"speakers":true},"acme/silent":{"speakers":false},)"
                                         R"("acme/unsure":{"keyterms":true},"acct/speaks":{"speakers":true}}})");
}

// Sorted by name across all three routes, not grouped by route.
const QStringList kEverySpeechModel{"Account Missing", "Account Speaks", "Gemini 3.5 Transcribe", "Missing",
                                    "Silent",          "Speaks",         "Unsure"};

} // namespace

TEST(ModelBrowserModel, TheRoutesSetUpDecideTheControlAndWhatIsListed)
{
    Browsing browsing;
    browsing.write(File::models(ModelList::transcription, Region::global), list({listEntry("acme/one", "Acme: One")}));

    ModelBrowserModel& none = browsing.open(Capability::transcription, {});
    // The check has ended and found nothing, which is what leads to the set-up message instead of
    // an empty table.
    EXPECT_EQ(browsing.state->connectedRoutes(), QList<Route>{});
    EXPECT_EQ(none.content(none.rows()), Content::notSetUp);
    EXPECT_EQ(none.notSetUp(), "No model is set up for transcription yet.");
    EXPECT_EQ(browsing.open(Capability::prompts, {}).notSetUp(), "No model is set up for prompts yet.");

    // With a single route there is nothing to choose between, so the control stays hidden. The
    // second key below brings it up.
    ModelBrowserModel& one = browsing.open(Capability::transcription, {Credential::openRouter});
    EXPECT_FALSE(one.showsRouteControl());
    EXPECT_EQ(browsing.names(), QStringList{"One"});
    EXPECT_EQ(one.content(one.rows()), Content::table);

    ModelBrowserModel& two = browsing.open(Capability::transcription, {Credential::openRouter, Credential::gemini});
    EXPECT_TRUE(two.showsRouteControl());
    // Gemini's model is listed though no file was written for it.
    EXPECT_EQ(browsing.names(), (QStringList{"Gemini 3.5 Transcribe", "One"}));
    browsing.state->setScope(Route::gemini);
    EXPECT_EQ(browsing.names(), QStringList{"Gemini 3.5 Transcribe"});
    // No scope means all routes.
    browsing.state->setScope(std::nullopt);
    EXPECT_EQ(browsing.names(), (QStringList{"Gemini 3.5 Transcribe", "One"})) << "All shows every route again";
}

TEST(ModelBrowserModel, TheCheckOfRoutesFollowsKeysToolAndCapability)
{
    // The first call makes the factory maker, the second runs it with an empty tool path. The
    // fixture's locator ignores the path, so the tool counts as found.
    const EngineFactory factory
        = routeCheck({Credential::gemini, Credential::account, Credential::anthropic}, true)(QString());
    // The Anthropic key and the Claude Code tool are there but don't serve transcription, so only
    // two routes are left. For prompts all four count, in an order that isn't the order of the
    // keys given.
    EXPECT_EQ(ModelBrowserState::readyRoutes(factory, Capability::transcription),
              (QList<Route>{Route::gemini, Route::account}));
    EXPECT_EQ(ModelBrowserState::readyRoutes(factory, Capability::prompts),
              (QList<Route>{Route::gemini, Route::anthropic, Route::claudeCode, Route::account}));

    EngineFactory fromEnvironment = routeCheck({})(QString());
    // No key is stored here, so a route can only come from a variable. The second value is nothing
    // but white space and doesn't make Gemini ready.
    fromEnvironment.credentials.environment = {{"OPENROUTER_API_KEY", "sk-or"}, {"GEMINI_API_KEY", " \n"}};
    EXPECT_EQ(ModelBrowserState::readyRoutes(fromEnvironment, Capability::prompts), QList<Route>{Route::openRouter})
        << "a blank variable is no key";
}

TEST(ModelBrowserModel, EverySearchWordMustOccurInTheNameProviderOrIdIgnoringCase)
{
    Browsing browsing;
    // The last entry has one search word in its id and the other in its provider, and neither in
    // its name "Remix".
    browsing.write(File::models(ModelList::text, Region::global),
                   list({listEntry("google/gemini-2.5-flash", "Google: Gemini 2.5 Flash", "text"),
                         listEntry("google/gemini-2.5-pro", "Google: Gemini 2.5 Pro", "text"),
                         listEntry("acme/flash-lite", "Acme: Flash Lite", "text"),
                         listEntry("x/gemini-remix", "Flash Corp: Remix", "text")}));
    browsing.open(Capability::prompts, {Credential::openRouter});
    // Mixed case, a tab and outer spaces must not matter. "Gemini 2.5 Pro" lacks "flash" and
    // "Flash Lite" lacks "gemini", so both drop out.
    browsing.state->setSearch(" GEMINI\tflash ");
    EXPECT_EQ(browsing.names(), (QStringList{"Gemini 2.5 Flash", "Remix"}));
    browsing.state->setSearch("flash");
    EXPECT_EQ(browsing.names(), (QStringList{"Flash Lite", "Gemini 2.5 Flash", "Remix"}));
}

TEST(ModelBrowserModel, FavouritesComeFirstAndNumbersSortByValue)
{
    Browsing browsing;
    QList<QByteArray> entries;
    // Written out of order, so the sorted result can't come from the order of the file.
    for (const int number : {10, 2, 9, 1, 11})
        entries.append(listEntry(QStringLiteral("acme/model-%1").arg(number), QStringLiteral("Acme: Model %1").arg(number)));
    browsing.write(File::models(ModelList::transcription, Region::global), list(entries));
    browsing.open(Capability::transcription, {Credential::openRouter});
    // Compared as plain text, "Model 10" and "Model 11" would come before "Model 2".
    EXPECT_EQ(browsing.names(), (QStringList{"Model 1", "Model 2", "Model 9", "Model 10", "Model 11"}));

    // Saved as 11 then 9 but shown as 9 then 11: favourites go first, and within them the usual
    // name order holds.
    browsing.settings.setFavoriteModels({{Route::openRouter, "acme/model-11"}, {Route::openRouter, "acme/model-9"}});
    const QList<ModelBrowserModel::Row> rows = browsing.model->rows();
    EXPECT_EQ(browsing.names(), (QStringList{"Model 9", "Model 11", "Model 1", "Model 2", "Model 10"}));
    EXPECT_TRUE(rows[0].favorite);
    EXPECT_FALSE(rows[2].favorite);
}

TEST(ModelBrowserModel, SpeakersOnlyKeepsGeminiAndTheModelsKnownToTellSpeakersApart)
{
    Browsing browsing;
    writeSpeechModels(browsing);
    ModelBrowserModel& model
        = browsing.open(Capability::transcription, {Credential::openRouter, Credential::gemini, Credential::account});
    EXPECT_EQ(browsing.names(), kEverySpeechModel);
    browsing.state->setSpeakersOnly(true);
    EXPECT_TRUE(model.keepsToSpeakers());
    // A model needs a known yes to stay. Silent says no, Unsure and the two Missing ones say
    // nothing, and Gemini stays without an entry in the table.
    EXPECT_EQ(browsing.names(), (QStringList{"Account Speaks", "Gemini 3.5 Transcribe", "Speaks"}));

    // A remembered refusal outweighs the yes in the speech table. Forgetting it below brings the
    // row back, with no new open().
    browsing.refusals.remember(SpeechOption::diarize, "acme/speaks");
    EXPECT_EQ(browsing.names(), (QStringList{"Account Speaks", "Gemini 3.5 Transcribe"}));
    browsing.refusals.forget("acme/speaks");
    EXPECT_EQ(browsing.names(), (QStringList{"Account Speaks", "Gemini 3.5 Transcribe", "Speaks"}));
}

TEST(ModelBrowserModel, SpeakersOnlyNeverAppliesToPrompts)
{
    Browsing browsing;
    // No keys at all: the models come from the Claude Code tool alone.
    ModelBrowserModel& model = browsing.open(Capability::prompts, {}, true);
    const QStringList everyModel = browsing.names();
    // With an empty list the comparison at the end would hold whatever the filter did.
    ASSERT_FALSE(everyModel.isEmpty());
    browsing.state->setSpeakersOnly(true);
    EXPECT_FALSE(model.keepsToSpeakers());
    EXPECT_EQ(browsing.names(), everyModel);
}

TEST(ModelBrowserModel, ZeroRetentionOnlyNeedsOpenRouterInScopeAndItsListKnown)
{
    Browsing browsing;
    browsing.write(File::models(ModelList::transcription, Region::global),
                   list({listEntry("acme/keeps", "Acme: Keeps"), listEntry("acme/forgets", "Acme: Forgets")}));
    ModelBrowserModel& unknown = browsing.open(Capability::transcription, {Credential::openRouter, Credential::gemini});
    browsing.state->setZeroRetentionOnly(true);
    // No zero-retention list has been written yet, so the filter isn't offered, and the stored
    // true has no effect on the rows.
    EXPECT_FALSE(unknown.offersZeroRetention());
    EXPECT_EQ(browsing.names(), (QStringList{"Forgets", "Gemini 3.5 Transcribe", "Keeps"}))
        << "hidden, a stored true filters nothing";

    browsing.write(File::zeroRetention(Region::global), zeroRetentionList({"acme/forgets"}));
    // open() keeps an existing catalog, so it has to be made again to take in the list just
    // written.
    browsing.catalog.make();
    ModelBrowserModel& known = browsing.open(Capability::transcription, {Credential::openRouter, Credential::gemini});
    EXPECT_TRUE(known.offersZeroRetention());
    EXPECT_EQ(browsing.names(), (QStringList{"Forgets", "Gemini 3.5 Transcribe", "Keeps"})) << "off by default";
    browsing.state->setZeroRetentionOnly(true);
    // Gemini's model goes as well, since only models on the OpenRouter list pass.
    EXPECT_EQ(browsing.names(), QStringList{"Forgets"});
    // The filter is still on in the state, but with OpenRouter out of scope it neither shows nor
    // removes Gemini's row.
    browsing.state->setScope(Route::gemini);
    EXPECT_FALSE(known.offersZeroRetention());
    EXPECT_EQ(browsing.names(), QStringList{"Gemini 3.5 Transcribe"});
}

TEST(ModelBrowserModel, NoMatchSaysWhichFiltersAndSearchLeftNothing)
{
    Browsing browsing;
    writeSpeechModels(browsing);
    // Without this list the zero-retention filter wouldn't be offered and couldn't appear in the
    // messages.
    browsing.write(File::zeroRetention(Region::global), zeroRetentionList({"acme/silent"}));
    ModelBrowserModel& model = browsing.open(Capability::transcription, {Credential::openRouter});
    struct Case {
        QString search;
        bool speakers;
        bool zeroRetention;
        QString text;
    };
    // Spaces and tabs alone count as no search when a filter can be named instead, but a line
    // break does not, as the last case shows. With no filter on, even a single space is quoted.
    // The quoted text is what was typed, outer spaces included.
    const Case cases[] = {
        {" \t", true, true, "No model here is known to tell speakers apart and keep no data."},
        {"", false, true, "No model here has a provider that keeps no data."},
        {"  ", true, false, "No model here is known to tell speakers apart."},
        {" ", false, false, "No model matches “ ”."},
        {"gem", true, true, "No model known to tell speakers apart and keep no data matches “gem”."},
        {" gem", false, true, "No model with zero data retention matches “ gem”."},
        {"gem", true, false, "No model known to tell speakers apart matches “gem”."},
        {"gem ", false, false, "No model matches “gem ”."},
        {"\n", true, false, "No model known to tell speakers apart matches “\n”."},
    };
    for (const Case& c : cases) {
        browsing.state->setSearch(c.search);
        browsing.state->setSpeakersOnly(c.speakers);
        browsing.state->setZeroRetentionOnly(c.zeroRetention);
        // The message is put together from the search and filters alone. In the third case
        // "Speaks" would still be listed, yet the text is the same.
        EXPECT_EQ(model.noMatch(), c.text);
    }
}

TEST(ModelBrowserModel, FootnotesNameTheUnitTheRegionAndZeroRetention)
{
    Browsing browsing;
    // No zero-retention list is known here, so the footnote is only the unit, which depends on the
    // capability.
    EXPECT_EQ(browsing.open(Capability::prompts, {Credential::openRouter}).footnote(),
              "Prices are in US dollars per million tokens, sent and written.");
    EXPECT_EQ(browsing.open(Capability::transcription, {Credential::openRouter}).footnote(),
              "Prices are in US dollars per hour of audio.");

    // Written for both regions, so that the list is still known after the switch to Europe below.
    browsing.write(File::zeroRetention(Region::global), zeroRetentionList({"acme/any"}));
    browsing.write(File::zeroRetention(Region::europe), zeroRetentionList({"acme/any"}));
    browsing.catalog.make();
    const QString zeroRetention = " Zero retention: a provider serving the model on OpenRouter keeps no data.";
    EXPECT_EQ(browsing.open(Capability::prompts, {Credential::openRouter}).footnote(),
              "Prices are in US dollars per million tokens, sent and written." + zeroRetention);
    EXPECT_EQ(browsing.open(Capability::transcription, {Credential::gemini}).footnote(),
              "Prices are in US dollars per hour of audio.")
        << "OpenRouter isn't in scope";
    // In the European region the prices shown are still the global ones, and the footnote has to
    // say so.
    browsing.catalog.catalog->use(Region::europe, false);
    EXPECT_EQ(browsing.open(Capability::transcription, {Credential::openRouter}).footnote(),
              "Prices are in US dollars per hour of audio, at OpenRouter's global rates: in Europe they may be higher."
                  + zeroRetention);
}

TEST(ModelBrowserModel, ASelectionCountsOnlyWhileItsRowIsListed)
{
    Browsing browsing;
    writeSpeechModels(browsing);
    ModelBrowserModel& model = browsing.open(Capability::transcription, {Credential::openRouter});
    const ModelChoice silent{Route::openRouter, "acme/silent"};
    browsing.state->setSelection(silent);
    EXPECT_EQ(model.listedSelection(model.rows()), silent);
    // The search matches only "acme/speaks". The selection is checked against the rows passed in,
    // so it doesn't count while its row is filtered out.
    browsing.state->setSearch("speaks");
    EXPECT_EQ(model.listedSelection(model.rows()), std::nullopt);
    browsing.state->setSearch("");
    // The search is empty again, so it is now the filter that hides the row, as the speech table
    // says no for "acme/silent".
    browsing.state->setSpeakersOnly(true);
    EXPECT_EQ(model.listedSelection(model.rows()), std::nullopt);
}

TEST(ModelBrowserValues, AMessageTakesTheTablesPlaceAndChooseTakesOnlyAListedSelection)
{
    Browsing browsing;
    writeSpeechModels(browsing);
    browsing.write(File::zeroRetention(Region::global), zeroRetentionList({"acme/silent"}));
    const ModelChoice silent{Route::openRouter, "acme/silent"};
    struct Case {
        const char* name;
        QList<Credential> keys;
        QString search;
        bool zeroRetention;
        Content content;
        QString message;
        qsizetype rows;
        std::optional<ModelChoice> chosen;
    };
    // The selection is the same in every case and only the rows around it change. "chosen" is
    // empty whenever the selection's row isn't among them, even if the table has other rows to
    // show.
    const QList<Case> cases = {
        {"every model", {Credential::openRouter}, "", false, Content::table, "", 4, silent},
        {"the selection's row hidden", {Credential::openRouter}, "speaks", false, Content::table, "", 1, std::nullopt},
        {"zero retention only", {Credential::openRouter}, "", true, Content::table, "", 1, silent},
        {"nothing matches", {Credential::openRouter}, "nothing", false, Content::noMatch,
         "No model matches “nothing”.", 0, std::nullopt},
        {"nothing set up", {}, "", false, Content::notSetUp, "No model is set up for transcription yet.", 0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each case, so no search or filter carries over from the one before.
        const ModelBrowserModel& model = browsing.open(Capability::transcription, c.keys);
        ModelBrowserState& state = *browsing.state;
        state.setSelection(silent);
        state.setSearch(c.search);
        state.setZeroRetentionOnly(c.zeroRetention);
        // The values are worked out from the model and state alone, without building a dialog.
        const ModelBrowser::Values values = ModelBrowser::values(model, state);
        EXPECT_EQ(values.content, c.content);
        EXPECT_EQ(values.message, c.message);
        EXPECT_EQ(values.rows.size(), c.rows);
        EXPECT_EQ(values.chosen, c.chosen);
        // The keys are either OpenRouter's or none, so having keys is the same here as having
        // OpenRouter in scope with its list known.
        EXPECT_EQ(values.offersZeroRetention, !c.keys.isEmpty());
        EXPECT_EQ(values.zeroRetentionOnly, c.zeroRetention);
    }
}
