/*
 * Drives the Transcription tab over a rig of settings, catalog and refusals, and compares what the
 * tab shows with what is stored. A check first prepares the settings and refusals, then has make()
 * build the view over them, and after that changes a setting or works a control. The view may
 * follow a changed setting later, so the checks wait with spinUntil before they read the widgets.
 * What a click or a pick stores is read back from the rig at once, without waiting.
 */
#include "Settings/LanguageMenu.h"
#include "Settings/PaneHeight.h"
#include "Settings/SettingsPane.h"
#include "Settings/TranscriptionOptionTexts.h"
#include "Settings/TranscriptionOptionsSection.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "TranscriptionRig.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

QStringList itemTexts(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

} // namespace

TEST(TranscriptionSettingsView, AStoredDelayOutsideTheChoicesIsShownInOrderAndDisabledWhileOff)
{
    TranscriptionRig rig;
    // 75 s lies between the standard choices of 60 and 90 s, so the picker has to add an entry for
    // it: nine entries instead of eight, with the extra one in order of length.
    rig.settings.setTranscriptionDelay(75);
    rig.settings.setAutoTranscribe(false);
    TranscriptionSettingsView& view = rig.make();
    QComboBox& delay = *view.delayPicker();
    EXPECT_EQ(itemTexts(delay), (QStringList{"15 s", "30 s", "45 s", "1 min", "1 min 15 s", "1 min 30 s", "2 min",
                                             "3 min", "5 min"}));
    EXPECT_EQ(delay.currentText(), "1 min 15 s");
    EXPECT_FALSE(delay.isEnabled());

    rig.settings.setAutoTranscribe(true);
    ASSERT_TRUE(spinUntil([&] { return delay.isEnabled(); }));
    delay.setCurrentIndex(delay.findText("2 min"));
    // setCurrentIndex() doesn't emit activated, which QComboBox keeps for a choice made by the
    // user, so the check emits it to stand for a real pick.
    Q_EMIT delay.activated(delay.currentIndex());
    EXPECT_EQ(rig.settings.transcriptionDelay(), 120);
    // With 120 s stored, the entry for 75 s is no longer needed and the list shrinks from nine to
    // eight.
    ASSERT_TRUE(spinUntil([&] { return delay.count() == 8; }));
    EXPECT_EQ(delay.currentText(), "2 min");
}

TEST(TranscriptionSettingsView, WhichSectionsShowFollowsTheModelsRoute)
{
    TranscriptionRig rig;
    rig.refusals.remember(SpeechOption::diarize, kFlaky.model);
    // The rig's table also gives this Gemini model a warning. With a refusal added it has both,
    // yet its case expects neither row: both are shown for the OpenRouter model alone.
    rig.refusals.remember(SpeechOption::diarize, ModelCatalog::kGeminiTranscriptionModel);
    TranscriptionSettingsView& view = rig.make();
    const struct {
        ModelChoice model;
        bool options;
        bool warning;
        bool refusal;
    } cases[] = {
        {{Route::claudeCode, "sonnet"}, false, false, false},
        {{Route::gemini, ModelCatalog::kGeminiTranscriptionModel}, true, false, false},
        {kEar, true, false, false},
        {kFlaky, true, true, true},
    };
    // The rig starts with kEar and each case differs from the one before, so every round waits for
    // a real change of model.
    for (const auto& c : cases) {
        rig.settings.setTranscriptionModel(c.model);
        ASSERT_TRUE(spinUntil([&] { return view.values().modelID == c.model.model; }));
        // The view is not shown here, so isVisible() would be false for every row. isHidden()
        // tells whether the row itself was hidden.
        EXPECT_EQ(!view.options()->isHidden(), c.options) << c.model.model.toStdString();
        EXPECT_EQ(!view.warningRow()->isHidden(), c.warning) << c.model.model.toStdString();
        EXPECT_EQ(!view.refusalRow()->isHidden(), c.refusal) << c.model.model.toStdString();
    }
    EXPECT_TRUE(view.values().warning->contains(view.values().modelName));
}

TEST(TranscriptionSettingsView, AskAgainForgetsTheRefusalAndMakesTheOptionAvailable)
{
    TranscriptionRig rig;
    rig.settings.setTranscriptionModel(kFlaky);
    rig.refusals.remember(SpeechOption::diarize, kFlaky.model);
    // A second refusal makes the sentence and the activity entry join two options, speakers before
    // FLAC audio.
    rig.refusals.remember(SpeechOption::flac, kFlaky.model);
    TranscriptionSettingsView& view = rig.make();
    const QString name = view.values().modelName;
    EXPECT_EQ(view.values().refusal,
              std::optional<QString>("Since " + name + " refused speakers and FLAC audio in an earlier transcription, "
                                     "its transcriptions leave that out. If the refusal was a passing error, ask again."));
    EXPECT_FALSE(view.options()->values().speakersEnabled);
    SettingsPane pane(&view);
    // The rig's unique_ptr owns the view, so it must leave the pane before the pane is destroyed,
    // or it would be deleted twice. The guard is declared after the pane and so runs first, also
    // when an ASSERT returns early.
    const auto giveBack = qScopeGuard([&pane] { pane.takeWidget(); });
    pane.show();
    ASSERT_TRUE(spinUntil([&] { return pane.paneHeight().value().has_value(); }));
    saveScreenshot(pane, "settings-transcription-rows");

    view.askAgainButton()->click();
    EXPECT_TRUE(view.refusalRow()->isHidden()) << "the row goes at once";
    EXPECT_TRUE(rig.refusals.options(kFlaky.model).isEmpty());
    EXPECT_EQ(rig.entries, (QList<std::pair<ActivityEntry::Level, QString>>{
                               {ActivityEntry::Level::info, name + " will be asked for speakers and FLAC audio again"}}));
    ASSERT_TRUE(spinUntil([&] { return view.options()->values().speakersEnabled; }));
    EXPECT_TRUE(view.options()->values().speakersOn);
}

TEST(TranscriptionSettingsView, TheOptionsFitTheChosenModel)
{
    TranscriptionRig rig;
    rig.settings.setWordTimestamps(true);
    TranscriptionSettingsView& view = rig.make();
    TranscriptionOptionsSection& options = *view.options();
    const QString name = view.values().modelName;
    ASSERT_TRUE(view.values().abilities);
    const SpeechAbilities abilities = *view.values().abilities;
    const qint64 limit = TranscriptionOptionTexts::customLimit(abilities);
    // The later step stores 45 min and expects it to be too long, which means something only while
    // the model's limit is lower.
    ASSERT_LT(limit, 45);
    EXPECT_EQ(options.sliceChoice()->itemText(0),
              TranscriptionOptionTexts::automaticTitle(abilities, {true, rig.settings.sliceMinutes(), true}));
    EXPECT_TRUE(options.values().slicing.contains(" re-includes the last 20 s of the one before, to match speakers); "
                                                  + name + " takes up to "))
        << options.values().slicing.toStdString();
    EXPECT_TRUE(options.stepper()->isHidden());

    rig.settings.setAutomaticSliceLength(false);
    rig.settings.setSliceMinutes(45);
    ASSERT_TRUE(spinUntil([&] { return !options.stepper()->isHidden(); }));
    EXPECT_EQ(options.stepper()->value(), limit);
    EXPECT_EQ(options.stepper()->maximum(), limit);
    EXPECT_TRUE(options.values().slicing.endsWith(
        QString("Parts of 45 min aren't possible with %1: up to %2 min.").arg(name).arg(limit)));
    EXPECT_EQ(rig.settings.sliceMinutes(), 45) << "showing the limit doesn't store it";

    // Each round toggles one code in the list left by the round before: fr-FR is added, en-US is
    // added behind it, then fr-FR is taken out again, which leaves en-US.
    for (const auto& [code, stored] : {std::pair{"fr-FR", "fr-FR"}, {"en-US", "fr-FR, en-US"}, {"fr-FR", "en-US"}}) {
        rig.settings.setTranscriptionLanguages(LanguageMenu::toggling(code, rig.settings.transcriptionLanguages()));
        EXPECT_EQ(rig.settings.transcriptionLanguages(), stored);
    }
    ASSERT_TRUE(spinUntil([&] { return options.languageMenu()->text() == "English (United States)"; }));
}
