#include "Models/ModelCatalog.h"

#include "Models/CatalogFixture.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using File = ModelCatalogStore::File;
using ModelList = OpenRouterAPI::ModelList;
using Region = OpenRouterAPI::Region;

namespace {

const ModelChoice kGemini{Route::gemini, QLatin1String(ModelCatalog::kGeminiTranscriptionModel)};
const ModelChoice kUnlisted{Route::openRouter, QStringLiteral("acme/gone")};

ModelChoice listed(int number)
{
    return {Route::openRouter, QStringLiteral("acme/model-%1").arg(number)};
}

// Gemini's own model and seven OpenRouter ones, acme/model-1 … acme/model-7.
struct MenuCatalog : OfflineCatalog {
    MenuCatalog()
    {
        QList<QByteArray> entries;
        for (int number = 1; number <= 7; ++number)
            entries.append(listEntry(listed(number).model, QStringLiteral("Acme: Model %1").arg(number)));
        write(File::models(ModelList::transcription, Region::global), list(entries));
        make();
    }
};

} // namespace

TEST(ModelCatalogMenus, ChoicesLeadWithTheFirstThenOfferedFavouritesThenFiveRecents)
{
    MenuCatalog made;
    const ModelCatalog& catalog = *made.catalog;
    const Capability transcription = Capability::transcription;
    struct Case {
        const char* what;
        ModelChoice first;
        QList<ModelChoice> favorites;
        QList<ModelChoice> recents;
        QList<ModelChoice> expected;
    };
    const Case cases[] = {
        {"nothing stored", kGemini, {}, {}, {kGemini}},
        {"a first no route offers", kUnlisted, {}, {listed(1)}, {kUnlisted, listed(1)}},
        {"unoffered favourites and recents are dropped", kGemini, {kUnlisted, listed(2)}, {kUnlisted, listed(3)},
         {kGemini, listed(2), listed(3)}},
        {"six eligible recents keep five", kGemini, {},
         {listed(1), listed(2), listed(3), listed(4), listed(5), listed(6)},
         {kGemini, listed(1), listed(2), listed(3), listed(4), listed(5)}},
        {"the first is not repeated", listed(1), {listed(1), listed(2)}, {listed(1), kGemini},
         {listed(1), listed(2), kGemini}},
        {"a recent favourite is listed once, among the favourites", kGemini, {listed(4), listed(2)},
         {listed(2), listed(3)}, {kGemini, listed(4), listed(2), listed(3)}},
        {"recents skipped as favourites don't count toward five", kGemini, {listed(1)},
         {listed(1), listed(2), listed(3), listed(4), listed(5), listed(6), listed(7)},
         {kGemini, listed(1), listed(2), listed(3), listed(4), listed(5), listed(6)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(catalog.menuChoices(transcription, test.first, test.favorites, test.recents), test.expected);
    }
}

TEST(ModelCatalogMenus, TitlesNameTheRouteAndMarkTheLeadingChoiceAsDefault)
{
    MenuCatalog made;
    const ModelCatalog& catalog = *made.catalog;
    const ModelChoice sonnet{Route::claudeCode, QStringLiteral("sonnet")};
    const ModelChoice opus{Route::claudeCode, QStringLiteral("opus")};
    struct Case {
        ModelChoice choice;
        Capability capability;
        QList<ModelChoice> among;
        QString expected;
    };
    const Case cases[] = {
        {kGemini, Capability::transcription, {kGemini, listed(1)}, "Gemini 3.5 Transcribe (Google Gemini, Default)"},
        {sonnet, Capability::prompts, {sonnet, opus}, "Sonnet (Claude Code, Default)"},
        {sonnet, Capability::prompts, {opus, sonnet}, "Sonnet (Claude Code)"},
        {sonnet, Capability::prompts, {}, "Sonnet (Claude Code)"},
        {listed(3), Capability::transcription, {kGemini, listed(3)}, "Model 3 (OpenRouter)"},
        {kUnlisted, Capability::transcription, {kUnlisted},
         displayName(Route::openRouter, kUnlisted.model) + " (OpenRouter, Default)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.choice.model.toStdString());
        EXPECT_EQ(catalog.menuTitle(test.choice, test.capability, test.among), test.expected);
    }
}
