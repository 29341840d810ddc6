/*
 * Drives the status row as a real widget on a PanelRig. Each test changes settings or stores an
 * analysis state, then reads the button and label texts the row shows by itself, so the row has to
 * follow the model without being told to refresh. Clicks run nothing here: they end as texts in
 * the rig's list of calls, where the tests compare both the commands and their order.
 */
#include "UI/AnalysisStatusRow.h"

#include "PanelRig.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "UI/AutoAnalysisOffer.h"
#include "UI/Spinner.h"

#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using AState = AppModel::AnalysisState;

namespace {

const ModelChoice kHaiku{Route::claudeCode, QStringLiteral("haiku")};

// The rig is declared before the view, so the view is destroyed first, while the model, commands
// and services it was built with still exist.
struct Row {
    PanelRig rig;
    std::unique_ptr<AnalysisStatusRow> view;

    Row()
    {
        // Set before the row is built, as the offer, the help of Run and the running text all name
        // this model.
        rig.model().settings().setPromptModel(kHaiku);
        view = std::make_unique<AnalysisStatusRow>(rig.model(), kSavedRecording, &rig.commands, rig.services);
        view->show();
    }
    // Dereferences the automatic prompt unchecked, so neither this nor set() may be called once
    // the prompts are emptied.
    AnalysisPrompt prompt() const { return *rig.app.model->settings().autoAnalysisPrompt(); }
    void set(const std::optional<AState>& state)
    {
        rig.states().analyses.setAnalysis(AppModel::AnalysisKey{kSavedRecording, prompt().id}, state);
    }
    QStringList buttons() const { return buttonTexts(view.get()); }
    QStringList labels() const { return labelTexts(view.get()); }
    QAbstractButton* button(const QString& text) const { return test::button(view.get(), text); }
    bool empty() const { return buttons().isEmpty() && labels().isEmpty(); }
    // Written at the Mini Recorder's width, as the panel shows it.
    void look(const QString& name) const
    {
        layOut();
        view->resize(288, view->heightForWidth(288));
        saveScreenshot(*view, name);
    }
};

AState state(AState::Kind kind)
{
    AState state;
    state.kind = kind;
    return state;
}

} // namespace

TEST(AnalysisStatusRow, WithoutAPromptOrAReadyModelNothingIsShown)
{
    Row row;
    EXPECT_TRUE(row.empty()) << "readiness unchecked";
    row.rig.states().analyses.setPromptModelReady(false);
    EXPECT_TRUE(row.empty()) << "not ready";
    // With the choice already made, a ready model leads to the plain line and Run; undecided, the
    // same readiness would bring up the offer instead.
    row.rig.model().settings().setHasChosenAutoAnalyze(true);
    row.rig.states().analyses.setPromptModelReady(true);
    EXPECT_TRUE(row.labels().contains("Not analyzed"));
    row.rig.states().analyses.setPromptModelReady(false);
    EXPECT_TRUE(row.empty());
    row.set(state(AState::Kind::cancelled));
    EXPECT_FALSE(row.empty()) << "a state is shown even while the model is not ready";
    // The cancelled state is still stored at this point, yet it belongs to a prompt's id, and
    // without prompts the row has nothing to look it up by.
    row.rig.model().settings().setAnalysisPrompts({});
    EXPECT_TRUE(row.empty()) << "no prompt, no automatic prompt";
}

TEST(AnalysisStatusRow, OffersAutomaticAnswersUntilTheUserDecides)
{
    Row row;
    row.rig.states().analyses.setPromptModelReady(true);
    ASSERT_EQ(shown<AutoAnalysisOffer>(row.view.get()).size(), 1);
    EXPECT_TRUE(row.labels().contains("Have Haiku write the summary after each transcription?"))
        << row.labels().join('|').toStdString();
    EXPECT_TRUE(row.labels().contains(sendingNote(Route::claudeCode)));
    row.look("AnalysisStatusRow-offer");
    click(row.button("Turn On"));
    click(row.button("Not Now"));
    // The rig notes the commands without changing the setting, so the offer is still there for the
    // second click.
    EXPECT_EQ(row.rig.calls, (QStringList{"turnOnAutoAnalysis " + kSavedRecording, "declineAutoAnalysis"}));

    // The user is still undecided here: a running analysis takes the offer's place.
    AState running = state(AState::Kind::running);
    running.model = kHaiku;
    row.set(running);
    EXPECT_TRUE(row.labels().contains("Haiku is writing the summary…"));
    EXPECT_EQ(shown<QProgressBar>(row.view.get()).first()->objectName(), Spinner::kName);
}

TEST(AnalysisStatusRow, EachStateHasItsTextAndAction)
{
    Row row;
    row.rig.model().settings().setHasChosenAutoAnalyze(true);
    row.rig.states().analyses.setPromptModelReady(true);
    const QString summary = row.prompt().name;
    ASSERT_EQ(summary, "Summary");
    EXPECT_EQ(row.button("Run")->toolTip(), "Run Summary on the transcript with Haiku");
    click(row.button("Run"));

    AState done = state(AState::Kind::done);
    done.url = QStringLiteral("/recordings/2026-12-16 Standup Summary.md");
    row.set(done);
    EXPECT_TRUE(row.labels().contains("Summary ready"));
    click(row.button("Show"));

    row.set(state(AState::Kind::cancelled));
    EXPECT_TRUE(row.labels().contains("Summary cancelled"));
    EXPECT_NE(row.button("Run"), nullptr);

    AState failed = state(AState::Kind::failed);
    failed.message = QStringLiteral("No key.");
    failed.model = kHaiku;
    failed.settingsTab = SettingsNavigation::Tab::models;
    failed.accountLink = AccountLink{QStringLiteral("Keys"), QUrl(QStringLiteral("https://example.com/keys"))};
    row.set(failed);
    // The settings tab brings the first button and the failure itself the second; the account link
    // adds none.
    EXPECT_EQ(row.buttons(), (QStringList{"Set Up a Model…", "Try Again"}));
    row.look("AnalysisStatusRow-failed");
    click(row.button("Try Again"));
    // Run passes no model of its own, which is noted as "default"; Try Again repeats the failed
    // state's model, hence "haiku".
    EXPECT_EQ(row.rig.calls, (QStringList{"analyze " + kSavedRecording + " Summary default", "showAnswer " + kSavedRecording,
                                          "analyze " + kSavedRecording + " Summary haiku"}));
}
