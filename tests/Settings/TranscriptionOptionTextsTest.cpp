#include "App/AppSettings.h"
#include "App/AppSettingsTestSupport.h"
#include "Settings/LanguageMenu.h"
#include "Settings/TranscriptionOptionTexts.h"
#include "Settings/TranscriptionOptionsValues.h"
#include "Settings/TranscriptionSettingsValues.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
namespace Texts = pm::TranscriptionOptionTexts;

namespace {

const QString kModel = QStringLiteral("Acme Ear");

SpeechAbilities ear(double longest = 600, double automatic = 240)
{
    SpeechAbilities abilities;
    abilities.speakers = true;
    abilities.timestamps = SpeechModel::Timestamps::word;
    abilities.vocabulary = true;
    abilities.longestSlice = longest;
    abilities.automaticSlice = automatic;
    abilities.slicesAtOnce = 4;
    return abilities;
}

} // namespace

TEST(LanguageMenu, TogglingKeepsTheOrderChosenAndRemovesOnlyTheFirstOccurrence)
{
    const struct {
        const char* code;
        const char* stored;
        const char* result;
    } cases[] = {
        {"fr-FR", "", "fr-FR"},
        {"en-US", "fr-FR", "fr-FR, en-US"},
        {"fr-FR", "fr-FR, en-US", "en-US"},
        {"fr-FR", "fr-FR,en-US,fr-FR", "en-US, fr-FR"},
        {"de-DE", " \tfr-FR ,, en-US\t", "fr-FR, en-US, de-DE"},
        {"FR-fr", "fr-FR", "fr-FR, FR-fr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageMenu::toggling(c.code, c.stored), c.result) << c.code << " in " << c.stored;
}

TEST(LanguageMenu, CodesAreTrimmedOfSpacesAndTabsButNotLineBreaks)
{
    EXPECT_EQ(LanguageMenu::codes(" , "), QStringList());
    EXPECT_EQ(LanguageMenu::codes("a,\tb , ,a"), (QStringList{"a", "b", "a"}));
    EXPECT_EQ(LanguageMenu::codes("a\n,b"), (QStringList{"a\n", "b"}));
}

TEST(LanguageMenu, NamesAndSummaries)
{
    EXPECT_EQ(LanguageMenu::name("fr-FR"), "French (France)");
    EXPECT_EQ(LanguageMenu::name("pt-BR"), "Portuguese (Brazil)");
    EXPECT_EQ(LanguageMenu::name("xx-unknown"), "xx-unknown");
    EXPECT_EQ(LanguageMenu::summary(""), "Automatic");
    EXPECT_EQ(LanguageMenu::summary(" , "), "Automatic");
    EXPECT_EQ(LanguageMenu::summary("fr-FR, en-US"), "French (France), English (United States)");
}

TEST(LanguageMenu, ChoicesAreTheOfferedCodesAndAnyOtherChosenSortedByName)
{
    const QStringList plain = LanguageMenu::choices("");
    EXPECT_EQ(QSet<QString>(plain.begin(), plain.end()),
              QSet<QString>(LanguageMenu::offered().begin(), LanguageMenu::offered().end()));
    EXPECT_EQ(plain.size(), LanguageMenu::offered().size());
    const QStringList withOther = LanguageMenu::choices("ca-ES, fr-FR");
    ASSERT_TRUE(withOther.contains("ca-ES"));
    // Catalan sorts between Arabic and Chinese.
    EXPECT_EQ(withOther.indexOf("ca-ES"), withOther.indexOf("ar-SA") + 1);
    for (qsizetype i = 1; i < withOther.size(); ++i)
        EXPECT_LE(LanguageMenu::name(withOther[i - 1]).compare(LanguageMenu::name(withOther[i]), Qt::CaseInsensitive), 0)
            << withOther[i - 1].toStdString() << " before " << withOther[i].toStdString();
}

TEST(LanguageMenu, TheMenuChecksTheChosenAndWritesWhatTogglingGives)
{
    QString stored;
    LanguageMenu menu([&] { return stored; }, [&](const QString& codes) { stored = codes; });
    const auto item = [&](const QString& title) -> QAction* {
        for (QAction* action : menu.rebuiltMenu()->actions()) {
            if (action->text() == title)
                return action;
        }
        return nullptr;
    };
    ASSERT_TRUE(item("Automatic"));
    EXPECT_TRUE(item("Automatic")->isChecked());
    for (const char* expected : {"fr-FR", "fr-FR, en-US"}) {
        item(LanguageMenu::name(QString(expected).section(", ", -1)))->trigger();
        EXPECT_EQ(stored, expected);
    }
    EXPECT_TRUE(item("French (France)")->isChecked());
    EXPECT_FALSE(item("Automatic")->isChecked());
    item("French (France)")->trigger();
    EXPECT_EQ(stored, "en-US");
    menu.update();
    EXPECT_EQ(menu.text(), "English (United States)");
    item("Automatic")->trigger();
    EXPECT_EQ(stored, "");
}

TEST(TranscriptionOptionTexts, LengthsRoundAndSpellMinutesWithSecondsOnlyBetween61And599)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{90, "1 min 30 s"}, {240, "4 min"}, {600, "10 min"}, {60.4, "1 min"}, {61, "1 min 1 s"},
                 {599, "9 min 59 s"}, {30, "30 s"}, {580, "9 min 40 s"}, {660, "11 min"}};
    for (const auto& c : cases)
        EXPECT_EQ(Texts::length(c.seconds), c.text) << c.seconds;
}

TEST(TranscriptionOptionTexts, TheCustomLimitIsTheLongestSlicesWholeMinutesWithin1And30)
{
    const struct {
        double longest;
        qint64 limit;
    } cases[] = {{119, 1}, {30, 1}, {600, 10}, {659, 10}, {1800, 30}, {7200, 30}};
    for (const auto& c : cases)
        EXPECT_EQ(Texts::customLimit(ear(c.longest)), c.limit) << c.longest;
}

TEST(TranscriptionOptionTexts, TheOverlapFollowsWordTimingAndTheAutomaticPart)
{
    SpeechAbilities segment = ear();
    segment.timestamps = SpeechModel::Timestamps::segment;
    SpeechAbilities unknown = ear(1800, 600);
    unknown.timestamps.reset();
    const struct {
        SpeechAbilities abilities;
        bool words;
        double overlap;
    } cases[] = {{ear(), true, 20}, {ear(), false, 0}, {segment, true, 0}, {unknown, true, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(Texts::overlap(c.abilities, {true, 4, c.words}), c.overlap);
}

TEST(TranscriptionOptionTexts, SlicingExplainsTheAutomaticPartForTheModel)
{
    const Texts::Choices words{true, 4, true};
    EXPECT_EQ(Texts::automaticTitle(ear(), words), "Automatic (4 min)");
    EXPECT_EQ(Texts::slicing(ear(), words, kModel, Route::openRouter),
              "Longer recordings are cut into equal parts, 4 transcribed at once. Automatic makes parts of 4 min, as "
              "OpenRouter's providers must answer within about a minute (each part also re-includes the last 20 s of "
              "the one before, to match speakers); Acme Ear takes up to 10 min. A part that takes too long is cut in "
              "two.");
    EXPECT_TRUE(Texts::slicing(ear(), {true, 4, false}, kModel, Route::openRouter)
                    .contains("Automatic makes parts of 4 min, as OpenRouter's providers must answer within about a "
                              "minute; Acme Ear takes up to 10 min."));
    EXPECT_TRUE(Texts::slicing(ear(250, 240), words, kModel, Route::openRouter)
                    .contains("Automatic makes parts of 3 min 50 s: each part also re-includes the last 20 s of the one "
                              "before, to match speakers, and together they stay within the 4 min Acme Ear takes per "
                              "request."));
    EXPECT_TRUE(Texts::slicing(ear(240, 240), {true, 4, false}, kModel, Route::openRouter)
                    .contains("Automatic makes parts of 4 min, the most Acme Ear takes per request."));
    const QString gemini = Texts::slicing(ear(1800, 240), words, "Gemini", Route::gemini);
    EXPECT_TRUE(gemini.startsWith("Longer recordings are cut into equal parts, transcribed one after the other."));
    EXPECT_FALSE(gemini.contains("too long"));
}

TEST(TranscriptionOptionTexts, ACustomLengthBeyondTheModelsLimitIsTold)
{
    const QString custom = Texts::slicing(ear(), {false, 45, true}, kModel, Route::openRouter);
    EXPECT_TRUE(custom.endsWith(" Parts of 45 min aren't possible with Acme Ear: up to 10 min.")) << custom.toStdString();
    EXPECT_FALSE(Texts::slicing(ear(), {false, 10, true}, kModel, Route::openRouter).contains("aren't possible"));
    EXPECT_FALSE(Texts::slicing(ear(), {true, 45, true}, kModel, Route::openRouter).contains("aren't possible"));
}

TEST(TranscriptionOptionTexts, EachRowsSecondLineFollowsTheModelsAbilities)
{
    SpeechAbilities none = ear();
    none.speakers = false;
    none.timestamps = SpeechModel::Timestamps::none;
    none.vocabulary = false;
    none.language = false;
    SpeechAbilities unknown = ear();
    unknown.speakers.reset();
    unknown.timestamps.reset();
    unknown.vocabulary.reset();
    unknown.languageWithTimestamps = false;

    EXPECT_EQ(Texts::speakers(none, kModel, Route::openRouter), "Acme Ear doesn't tell speakers apart.");
    EXPECT_TRUE(Texts::speakers(ear(), kModel, Route::gemini).contains("up to 8"));
    EXPECT_FALSE(Texts::speakers(ear(), kModel, Route::openRouter).contains("up to 8"));
    EXPECT_TRUE(Texts::speakers(unknown, kModel, Route::openRouter).contains("Whether Acme Ear tells speakers apart"));
    EXPECT_EQ(Texts::ownVoice(none, kModel),
              "Acme Ear gives text only, without times, so your lines can't be told from the others'.");
    EXPECT_TRUE(Texts::ownVoice(unknown, kModel).endsWith(" If Acme Ear gives no times, your lines stay unlabeled."));
    EXPECT_TRUE(Texts::ownVoice(ear(), kModel).endsWith("when several people share your microphone."));
    EXPECT_EQ(Texts::timestamps(none, kModel), "Acme Ear gives text only, without times.");
    EXPECT_EQ(Texts::vocabulary(none, kModel), "Acme Ear doesn't take a vocabulary.");
    EXPECT_EQ(Texts::vocabulary(ear(), kModel), "Names and terms Acme Ear should listen for, separated by commas.");
    EXPECT_EQ(Texts::languages(none, kModel), "Acme Ear doesn't take the language: it recognizes it on its own.");
    EXPECT_TRUE(Texts::languages(unknown, kModel)
                    .endsWith("on its own. With timestamps, it can't be told the language, and recognizes it."));
    SpeechAbilities segment = ear();
    segment.timestamps = SpeechModel::Timestamps::segment;
    EXPECT_EQ(Texts::timestampsTitle(segment), "Timestamps");
    EXPECT_EQ(Texts::timestampsTitle(ear()), "Word timestamps");
}

TEST(TranscriptionOptionsValues, AnOptionTheModelCantHonourShowsOffAndKeepsTheSetting)
{
    AppSettings settings(freshSuite(), noAccountName);
    settings.setDiarization(true);
    settings.setAloneAtMicrophone(true);
    settings.setWordTimestamps(true);
    settings.setAutomaticSliceLength(false);
    settings.setSliceMinutes(45);
    SpeechAbilities mute = ear();
    mute.speakers = false;
    mute.timestamps = SpeechModel::Timestamps::none;

    const TranscriptionOptionsValues shown = TranscriptionOptionsValues::of(settings, mute, kModel, Route::openRouter);
    EXPECT_FALSE(shown.speakersEnabled);
    EXPECT_FALSE(shown.speakersOn);
    EXPECT_FALSE(shown.ownVoiceOn);
    EXPECT_FALSE(shown.timestampsOn);
    EXPECT_FALSE(shown.ownNameEnabled);
    EXPECT_EQ(shown.stepperMinutes, 10);
    EXPECT_TRUE(settings.diarization());

    const TranscriptionOptionsValues able = TranscriptionOptionsValues::of(settings, ear(), kModel, Route::openRouter);
    EXPECT_TRUE(able.speakersOn);
    EXPECT_TRUE(able.timestampsOn);
    EXPECT_TRUE(able.ownNameEnabled);
    settings.setAloneAtMicrophone(false);
    EXPECT_FALSE(TranscriptionOptionsValues::of(settings, ear(), kModel, Route::openRouter).ownNameEnabled);
}

TEST(TranscriptionSettingsValues, TheStoredDelayIsAddedInOrderAndEveryLengthReads)
{
    const QList<qint64> choices = TranscriptionSettingsValues::delayChoicesWith(75);
    EXPECT_EQ(choices, (QList<qint64>{15, 30, 45, 60, 75, 90, 120, 180, 300}));
    EXPECT_EQ(TranscriptionSettingsValues::delayChoicesWith(90).size(), 8);
    QStringList texts;
    for (const qint64 seconds : choices)
        texts.append(TranscriptionSettingsValues::describeDelay(seconds));
    EXPECT_EQ(texts, (QStringList{"15 s", "30 s", "45 s", "1 min", "1 min 15 s", "1 min 30 s", "2 min", "3 min", "5 min"}));
    EXPECT_EQ(TranscriptionSettingsValues::describeDelay(-59), "-59 s");
}
