/*
 * Checks the picker model's menu contents and its reactions to choices, with no widgets involved.
 * A Picker fixture holds the state that the model reaches through callbacks: selection, settings,
 * sign-in flag and browse counter. Tests change that state, then ask the model for sections() and
 * pass the result on to rows() or currentItem(), which work from the list they are given. Choices
 * travel the other way: choose() and chooseFromBrowser() write to the fixture's selection and
 * settings, and a QSignalSpy records what is announced.
 */
#include "UI/ModelPickerModel.h"

#include "App/AppSettings.h"
#include "App/AppSettingsTestSupport.h"
#include "Models/CatalogFixture.h"
#include "ModelChoices.h"
#include "Support/QtPrinters.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using File = ModelCatalogStore::File;
using ModelList = OpenRouterAPI::ModelList;
using Region = OpenRouterAPI::Region;
using ModelItem = ModelPickerModel::Item;
using Section = ModelPickerModel::MenuSection;
using ModelRow = ModelPickerModel::Row;

namespace {

// Expected under Recommended, ahead of kGemini, once the fixture is signed in.
const ModelChoice kAccountMAI{Route::account, QStringLiteral("microsoft/mai-transcribe-2")};
// Absent from the cached list the fixture writes, so it stands for a model that is no longer
// offered: still shown while selected, but dropped from the recents.
const ModelChoice kGone{Route::openRouter, QStringLiteral("acme/gone")};

// The fixture's cache holds numbers 1 to 8; a number outside that range gives a choice the catalog
// doesn't list.
ModelChoice listed(int number)
{
    return {Route::openRouter, QStringLiteral("acme/model-%1").arg(number)};
}

// A real catalog over a cache holding OpenRouter's acme/model-1 … acme/model-8, settings in a
// suite of their own, and a signed-in flag the test sets.
struct Picker {
    OfflineCatalog catalog;
    // Declared before `settings`, which is initialised from it. Tests can open a second
    // AppSettings on the same suite to see what was stored.
    std::shared_ptr<UserDefaults> suite = freshSuite();
    AppSettings settings{suite};
    bool signedIn = false;
    std::optional<ModelChoice> selection;
    int browsed = 0;

    Picker()
    {
        // The list is written before make() creates the catalog, so the acme models are in the
        // cache from the start.
        QList<QByteArray> entries;
        for (int number = 1; number <= 8; ++number)
            entries.append(listEntry(listed(number).model, QStringLiteral("Acme: Model %1").arg(number)));
        catalog.write(File::models(ModelList::transcription, Region::global), list(entries));
        catalog.make();
    }

    // The callbacks capture `this` and read the fields at the time of the call, so a test may
    // change the selection or sign-in after making the model. The Picker must therefore outlive
    // the model and stay at the same address.
    std::unique_ptr<ModelPickerModel> make(Capability capability, bool withDefault, bool withBrowse = false)
    {
        // An empty std::function means the option is absent: no default row without the first, and
        // the built-in browser request without the second.
        ModelPickerModel::Options options{
            capability,
            {[this] { return selection; }, [this](const std::optional<ModelChoice>& choice) { selection = choice; }},
            withDefault ? std::function<QString()>([this] {
                return QStringLiteral("Default: ")
                       + catalog.catalog->pickerLabel(settings.transcriptionModel(), Capability::transcription);
            })
                        : std::function<QString()>(),
            withBrowse ? std::function<void()>([this] { ++browsed; }) : std::function<void()>(),
            true};
        return std::make_unique<ModelPickerModel>(std::move(options), *catalog.catalog, settings,
                                                  [this] { return signedIn; });
    }
};

// Flattens rows to strings so that order and separators can be compared in one go; a separator
// becomes "---" whatever its text.
QStringList texts(const QList<ModelRow>& rows)
{
    QStringList shown;
    for (const ModelRow& row : rows)
        shown.append(row.kind == ModelRow::Kind::separator ? QStringLiteral("---") : row.text);
    return shown;
}

} // namespace

TEST(ModelPickerModel, TheDefaultRowNamesTheSettingsModelAndTheBrowseRowComesLast)
{
    // With nothing selected, the default row is the current item, although the same Gemini model
    // is also listed under Recommended.
    Picker made;
    made.settings.setTranscriptionModel(kGemini);
    const auto picker = made.make(Capability::transcription, true);
    const QList<ModelRow> rows = picker->rows(picker->sections());
    EXPECT_EQ(texts(rows), (QStringList{"Default: Gemini 3.5 Transcribe (Google Gemini)", "Recommended",
                                        "Gemini 3.5 Transcribe (Google Gemini)", "---", "Browse All Models…"}));
    EXPECT_EQ(rows.first().item.kind, ModelItem::Kind::defaultModel);
    EXPECT_EQ(rows[1].kind, ModelRow::Kind::header);
    EXPECT_EQ(rows.last().item.kind, ModelItem::Kind::browse);
    EXPECT_EQ(picker->currentItem(picker->sections()).kind, ModelItem::Kind::defaultModel);

    // Without the default row, the menu starts directly at the first section's header.
    const auto withoutDefault = made.make(Capability::transcription, false);
    EXPECT_EQ(texts(withoutDefault->rows(withoutDefault->sections())).first(), "Recommended");
}

TEST(ModelPickerModel, RecommendedFollowsTheAccountAndTheCapabilitysRoutes)
{
    Picker made;
    const auto transcription = made.make(Capability::transcription, false);
    EXPECT_EQ(transcription->sections(), (QList<Section>{{"Recommended", {kGemini}}}));
    // The same model object is asked again: sign-in is looked up on each sections() call, not kept
    // from construction.
    made.signedIn = true;
    EXPECT_EQ(transcription->sections(), (QList<Section>{{"Recommended", {kAccountMAI, kGemini}}}));

    const auto prompts = made.make(Capability::prompts, false);
    const QList<ModelChoice> recommendedForPrompts = prompts->sections().first().choices;
    EXPECT_TRUE(recommendedForPrompts.contains(ModelChoice{Route::claudeCode, "sonnet"}));
    // Claude Code is recommended for prompts, yet neither it nor Anthropic may appear for
    // transcription, signed in or not.
    for (const bool signedIn : {false, true}) {
        made.signedIn = signedIn;
        const QList<ModelChoice> recommended = transcription->sections().first().choices;
        for (const ModelChoice& choice : recommended) {
            EXPECT_NE(choice.route, Route::anthropic);
            EXPECT_NE(choice.route, Route::claudeCode);
        }
    }
}

TEST(ModelPickerModel, SectionsAndTheSelectedRow)
{
    Picker made;
    const auto picker = made.make(Capability::transcription, false);
    // `current` holds the kind, the choice and the position within its section: listed(2) in
    // Favorites {1, 2} has index 1.
    struct Case {
        const char* what;
        std::optional<ModelChoice> selection;
        QList<ModelChoice> favorites;
        QList<ModelChoice> recents;
        QList<Section> sections;
        ModelItem current;
    };
    // In the case with ten recents, Gemini, listed(1) and listed(8) are shown elsewhere and kGone
    // isn't in the catalog. That leaves 2 to 7, cut to 2 to 6. Filtering has to come before the
    // cut: taking the first five beforehand would leave just 2 and 3.
    const Case cases[] = {
        {"a selection not offered leads in a section of its own",
         kGone,
         {listed(1)},
         {},
         {{std::nullopt, {kGone}}, {"Recommended", {kGemini}}, {"Favorites", {listed(1)}}},
         {ModelItem::Kind::model, kGone, 0}},
        {"a recommended selection has no section of its own",
         kGemini,
         {},
         {kGemini},
         {{"Recommended", {kGemini}}},
         {ModelItem::Kind::model, kGemini, 0}},
        {"recommended and a favourite: selected under Recommended",
         kGemini,
         {listed(1), kGemini},
         {},
         {{"Recommended", {kGemini}}, {"Favorites", {listed(1), kGemini}}},
         {ModelItem::Kind::model, kGemini, 0}},
        {"a favourite selection",
         listed(2),
         {listed(1), listed(2)},
         {},
         {{"Recommended", {kGemini}}, {"Favorites", {listed(1), listed(2)}}},
         {ModelItem::Kind::model, listed(2), 1}},
        {"recents leave out what is shown and keep five",
         listed(8),
         {listed(1)},
         {kGemini, listed(1), kGone, listed(2), listed(3), listed(4), listed(5), listed(6), listed(7), listed(8)},
         {{std::nullopt, {listed(8)}},
          {"Recommended", {kGemini}},
          {"Favorites", {listed(1)}},
          {"Recently Used", {listed(2), listed(3), listed(4), listed(5), listed(6)}}},
         {ModelItem::Kind::model, listed(8), 0}},
        {"a selection among the recents",
         listed(3),
         {},
         {listed(2), listed(3)},
         {{"Recommended", {kGemini}}, {"Recently Used", {listed(2), listed(3)}}},
         {ModelItem::Kind::model, listed(3), 1}},
        {"recents all shown elsewhere give no section",
         std::nullopt,
         {listed(1)},
         {kGemini, listed(1)},
         {{"Recommended", {kGemini}}, {"Favorites", {listed(1)}}},
         {ModelItem::Kind::defaultModel, {}, 0}},
    };
    // One model serves all cases, so each pass sets selection, favourites and recents together;
    // otherwise values from the previous case would carry over.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        made.selection = test.selection;
        made.settings.setFavoriteModels(test.favorites);
        made.settings.setRecentModels(test.recents);
        const QList<Section> sections = picker->sections();
        EXPECT_EQ(sections, test.sections);
        EXPECT_EQ(picker->currentItem(sections), test.current);
    }
}

TEST(ModelPickerModel, ChoosingARowSetsTheSelectionAndNotesModelsAsRecent)
{
    Picker made;
    made.selection = listed(1);
    made.settings.setRecentModels({listed(2), listed(3)});
    const auto picker = made.make(Capability::transcription, true);
    QSignalSpy changed(picker.get(), &ModelPickerModel::selectionChanged);

    // Choosing the default clears the selection and leaves the recents alone, since no particular
    // model was picked.
    picker->choose({ModelItem::Kind::defaultModel, {}, 0});
    EXPECT_EQ(made.selection, std::nullopt);
    EXPECT_EQ(made.settings.recentModels(), (QList<ModelChoice>{listed(2), listed(3)}));

    // A model already among the recents moves to the front instead of appearing twice: {2, 3}
    // becomes {3, 2}.
    picker->choose({ModelItem::Kind::model, listed(3), 2});
    EXPECT_EQ(made.selection, listed(3));
    EXPECT_EQ(made.settings.recentModels(), (QList<ModelChoice>{listed(3), listed(2)}));
    // A second AppSettings over the same suite sees the new order, so it went to the store and not
    // just into the first object. The count of 2 below includes the switch to the default.
    EXPECT_EQ(AppSettings(made.suite).recentModels(), (QList<ModelChoice>{listed(3), listed(2)}));
    EXPECT_EQ(changed.count(), 2);

    // A choice made in the browser has the same effect as a menu row: it is selected and leads the
    // recents.
    picker->chooseFromBrowser(listed(4));
    EXPECT_EQ(made.selection, listed(4));
    EXPECT_EQ(made.settings.recentModels().first(), listed(4));
}

TEST(ModelPickerModel, BrowsingOpensTheBuiltInBrowserOrRunsTheHostsAction)
{
    Picker made;
    made.selection = listed(1);
    for (const Capability capability : allCases<Capability>()) {
        const auto picker = made.make(capability, false);
        QSignalSpy requested(picker.get(), &ModelPickerModel::browserRequested);
        picker->choose({ModelItem::Kind::browse, {}, 0});
        // An assertion that stops the test, because first() below needs a recorded signal.
        ASSERT_EQ(requested.count(), 1);
        const auto request = requested.first().first().value<ModelPickerModel::BrowserRequest>();
        EXPECT_EQ(request.capability, capability);
        EXPECT_EQ(request.current, listed(1));
        EXPECT_EQ(request.title,
                  capability == Capability::transcription ? "Transcription Models" : "Models for Prompts");
        EXPECT_EQ(request.chooseTitle, "Choose");
    }
    EXPECT_EQ(made.selection, listed(1));

    // When the host supplies its own browse action, that runs in place of the signal; in both
    // variants the selection stays as it was.
    const auto hosted = made.make(Capability::transcription, false, true);
    QSignalSpy requested(hosted.get(), &ModelPickerModel::browserRequested);
    hosted->choose({ModelItem::Kind::browse, {}, 0});
    EXPECT_EQ(made.browsed, 1);
    EXPECT_EQ(requested.count(), 0);
    EXPECT_EQ(made.selection, listed(1));
}

TEST(ModelPickerModel, ARequiredSelectionIgnoresNil)
{
    ModelChoice stored = listed(1);
    // Both lambdas hold `stored` by reference. The wrapper offers the optional-based interface
    // over a plain value, so setting nullopt has nothing to store and is dropped.
    const auto selection = ModelPickerModel::Selection::required([&] { return stored; },
                                                                 [&](const ModelChoice& choice) { stored = choice; });
    EXPECT_EQ(selection.get(), listed(1));
    selection.set(std::nullopt);
    EXPECT_EQ(stored, listed(1));
    selection.set(listed(2));
    EXPECT_EQ(stored, listed(2));
}
