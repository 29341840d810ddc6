/*
 * Checks the values that settings work out from what is stored: limits, trimmed and split text,
 * fallbacks, and lists that keep an order. Each test sets raw values through the setters and
 * compares what the derived getters return. Stores come from freshSuite, which gives an empty one
 * on each call, so tests share no state. Where a test needs two settings objects over the same
 * data, it keeps the suite and passes it to both.
 */
#include "App/AppSettings.h"

#include "AppSettingsTestSupport.h"
#include "Detection/MeetingApp.h"

#include <gtest/gtest.h>

using namespace pm;
using pm::test::freshSuite;

namespace {

// The account name is handed over as a function, as the constructor takes it, and the lambda keeps
// its own copy of the string.
std::unique_ptr<AppSettings> makeSettings(QString accountName = {})
{
    return std::make_unique<AppSettings>(freshSuite(), [accountName] { return accountName; });
}

// Each call makes a new id, so two prompts with the same name are still different prompts. Tests
// that compare prompts must keep the object.
AnalysisPrompt prompt(const char* name, std::optional<Effort> effort = std::nullopt)
{
    return AnalysisPrompt{QUuid::createUuid(), name, "text", std::nullopt, effort};
}

} // namespace

// Minutes become seconds after being held between 1 and 30: 10 gives 600, 0 and -4 give 60, 31 and
// 45 give 1800.
TEST(AppSettingsDerived, SliceDurationFromTheManualLength)
{
    auto settings = makeSettings();
    settings->setAutomaticSliceLength(false);
    const std::pair<qint64, double> cases[] = {{10, 600}, {0, 60}, {-4, 60}, {31, 1800}, {45, 1800}, {1, 60}};
    for (const auto& [minutes, seconds] : cases) {
        settings->setSliceMinutes(minutes);
        EXPECT_EQ(settings->transcriptionOptions().sliceDuration, seconds) << minutes;
    }
    // The automatic length wins over the minutes still set from the loop, and shows as no duration
    // at all.
    settings->setAutomaticSliceLength(true);
    EXPECT_FALSE(settings->transcriptionOptions().sliceDuration);
}

TEST(AppSettingsDerived, TranscriptionOptionsFieldByField)
{
    auto settings = makeSettings();
    settings->setTranscriptionModel({Route::openRouter, "openai/whisper"});
    // Split at commas, trimmed, and emptied of blanks: the tab between two commas and the double
    // comma leave no entry.
    settings->setTranscriptionLanguages(" en, \t ,fr ,,de");
    // A line break around a word is trimmed like a space. "acme" repeats "Acme" in another case,
    // so it is dropped and the first spelling stays.
    settings->setTranscriptionVocabulary("Acme, OpenRouter,\nKubernetes, acme,");
    settings->setDiarization(false);
    settings->setWordTimestamps(true);
    const TranscriptionOptions options = settings->transcriptionOptions();
    EXPECT_EQ(options.model, (ModelChoice{Route::openRouter, "openai/whisper"}));
    EXPECT_FALSE(options.modelName);
    EXPECT_EQ(options.languageCodes, (QStringList{"en", "fr", "de"}));
    EXPECT_EQ(options.vocabulary, (QStringList{"Acme", "OpenRouter", "Kubernetes"}));
    EXPECT_FALSE(options.diarization);
    EXPECT_TRUE(options.wordTimestamps);
    EXPECT_FALSE(options.ownVoice);
    EXPECT_TRUE(options.attendees.isEmpty());
    // Empty text must give an empty list, not a list holding one empty code.
    settings->setTranscriptionLanguages("");
    EXPECT_TRUE(settings->transcriptionOptions().languageCodes.isEmpty());
}

TEST(AppSettingsDerived, OwnVoiceAndOwnName)
{
    auto settings = makeSettings("  Ann Account ");
    const MicrophoneActivity spoke({{1, 2}});
    // An own voice needs both a name and recorded activity. The name is asked for on each call, so
    // the lambda follows the changes made below.
    const auto ownVoice = [&settings](const std::optional<MicrophoneActivity>& activity) {
        return OwnVoice::heard(settings->ownVoiceName(), activity);
    };
    EXPECT_FALSE(ownVoice(std::nullopt));
    // Activity with nothing in it counts the same as no activity.
    EXPECT_FALSE(ownVoice(MicrophoneActivity()));
    EXPECT_EQ(ownVoice(spoke), (OwnVoice{"Ann Account", spoke}));
    // A name the user typed goes before the account's name, and both are trimmed.
    settings->setOwnName(" Ann \n");
    EXPECT_EQ(settings->resolvedOwnName(), "Ann");
    EXPECT_EQ(settings->ownVoiceName(), "Ann");
    // With others at the same microphone its sound can't be put down to one person, so there is no
    // name even though one is set.
    settings->setAloneAtMicrophone(false);
    EXPECT_FALSE(settings->ownVoiceName());
    EXPECT_FALSE(ownVoice(spoke));

    // Blank names count as absent: neither the typed one nor the account's is left, so the last
    // resort is "Me".
    auto nameless = makeSettings("   ");
    nameless->setOwnName("   ");
    EXPECT_EQ(nameless->resolvedOwnName(), "Me");
}

TEST(AppSettingsDerived, AutoAnalysisPrompt)
{
    auto settings = makeSettings();
    const AnalysisPrompt first = prompt("First");
    const AnalysisPrompt second = prompt("Second");
    settings->setAnalysisPrompts({first, second});
    EXPECT_EQ(settings->autoAnalysisPrompt(), first);
    settings->setAutoAnalysisPromptID(second.id);
    EXPECT_EQ(settings->autoAnalysisPrompt(), second);
    // An id that matches no prompt, such as that of a deleted one, falls back to the first in the
    // list. Only an empty list gives none.
    settings->setAutoAnalysisPromptID(QUuid::createUuid());
    EXPECT_EQ(settings->autoAnalysisPrompt(), first);
    settings->setAnalysisPrompts({});
    EXPECT_FALSE(settings->autoAnalysisPrompt());
}

// The prompt's own effort goes before the general setting, and the result is then dropped unless
// the model offers it.
TEST(AppSettingsDerived, EffortForAPromptAmongTheModelsEfforts)
{
    auto settings = makeSettings();
    const QList<Effort> lowMedium{Effort::low, Effort::medium};
    EXPECT_FALSE(settings->effort(prompt("own high", Effort::high), lowMedium));
    settings->setPromptEffort(Effort::medium);
    EXPECT_EQ(settings->effort(prompt("none of its own"), lowMedium), Effort::medium);
    EXPECT_EQ(settings->effort(prompt("own low", Effort::low), lowMedium), Effort::low);
    // The general setting is medium here, which the model does offer. An unsuitable effort of the
    // prompt's own still gives nothing rather than falling back to it.
    EXPECT_FALSE(settings->effort(prompt("own high", Effort::high), lowMedium));
    EXPECT_FALSE(settings->effort(prompt("none of its own"), {}));
    settings->setPromptEffort(std::nullopt);
    EXPECT_FALSE(settings->effort(prompt("none of its own"), lowMedium));
}

TEST(AppSettingsDerived, ConsentMessageAndWatchedApps)
{
    auto settings = makeSettings();
    settings->setConsentMessage("  Recording, OK?\n");
    EXPECT_EQ(settings->consentMessageText(), "Recording, OK?");
    settings->setConsentMessage("   ");
    EXPECT_EQ(settings->consentMessageText(),
              "Heads-up: I'm recording this call and having it transcribed with Parleyminder, for my own notes. "
              "Tell me if you'd rather I didn't.");

    // The unknown id has no effect: the enabled apps are all known ones less the disabled.
    settings->setDisabledMeetingApps({"zoom", "unknown"});
    QSet<QString> expected;
    for (const MeetingApp& app : MeetingApp::all())
        expected.insert(app.id);
    expected.remove("zoom");
    EXPECT_EQ(settings->enabledMeetingAppIDs(), expected);
}

TEST(AppSettingsDerived, RecentModelsKeepTenNewestFirst)
{
    auto settings = makeSettings();
    QList<ModelChoice> ten;
    for (int i = 0; i < 10; ++i)
        ten.append({Route::openRouter, QStringLiteral("m/%1").arg(i)});
    settings->setRecentModels(ten);

    // Noting a model already in the list moves it to the front without a second entry: m/3, m/0,
    // m/1, m/2, m/4 and so on to m/9.
    settings->noteRecentModel(ten[3]);
    QList<ModelChoice> expected = ten;
    expected.move(3, 0);
    EXPECT_EQ(settings->recentModels(), expected);

    const ModelChoice eleventh{Route::gemini, "m/3"};  // same id, other route: distinct
    settings->noteRecentModel(eleventh);
    EXPECT_EQ(settings->recentModels().size(), 10);
    EXPECT_EQ(settings->recentModels().first(), eleventh);
    // Index 8 of the earlier order is m/8, so the new entry pushed out m/9, the oldest.
    EXPECT_EQ(settings->recentModels().last(), expected[8]);

    const AppSettings reread(freshSuite(), [] { return QString(); });
    EXPECT_TRUE(reread.recentModels().isEmpty());
}

TEST(AppSettingsDerived, ToggleFavoriteTwiceMovesTheModelToTheEnd)
{
    // The suite is kept so that a second settings object at the end can read what the first one
    // stored.
    const auto suite = freshSuite();
    AppSettings settings(suite, [] { return QString(); });
    const ModelChoice a{Route::gemini, "a"}, b{Route::gemini, "b"}, c{Route::gemini, "c"};
    settings.setFavoriteModels({a, b, c});
    settings.toggleFavorite(b);
    EXPECT_EQ(settings.favoriteModels(), (QList<ModelChoice>{a, c}));
    // A model that is added again goes to the end; its former place between a and c isn't
    // remembered.
    settings.toggleFavorite(b);
    EXPECT_EQ(settings.favoriteModels(), (QList<ModelChoice>{a, c, b}));
    EXPECT_EQ(AppSettings(suite, [] { return QString(); }).favoriteModels(), (QList<ModelChoice>{a, c, b}));
}
