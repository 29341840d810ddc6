// The main window's recorder pane as the user sees it: the header and control of each recorder
// state, the sources, the title editor, the saved and failed recordings, the notices about the
// transcription model and the gateway account, and the Mini Recorder's toggle.

#include "MainWindow/Recorder/RecorderPaneRig.h"

#include "MainWindow/Toolkit/EditableTitle.h"
#include "Support/QtPrinters.h"
#include "UI/FloatingPanel.h"
#include "UI/LevelRows.h"
#include "UI/RecorderPanelController.h"
#include "UI/StatusLabel.h"
#include "UI/TranscriptionStatusView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace pm::test {
namespace {

using PaneState = AppModel::RecorderState;

// The settings store the apps that are switched off, so the wanted ones are taken out of the full
// table. With "zoom" and "slack" each other app ends up disabled. An id that isn't in the table
// changes nothing.
QSet<QString> allAppsBut(std::initializer_list<const char*> enabled)
{
    QSet<QString> disabled;
    for (const MeetingApp& app : MeetingApp::all())
        disabled.insert(app.id);
    for (const char* id : enabled)
        disabled.remove(QString::fromLatin1(id));
    return disabled;
}

TEST(RecorderView, IdleWithoutACallWaitsAndNamesTheWatchedApps)
{
    // The "and" list is the locale's; the checks run in the C locale, which has none.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The guard puts the locale back however the test ends. It is declared before the rig, so it
    // runs after the rig and its pane are destroyed, and the pane keeps one locale for its whole
    // life.
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    RecorderPaneRig pane;
    AppSettings& settings = pane.model().settings();
    // Set before make(), so the pane's first drawing already names these two apps.
    settings.setDisabledMeetingApps(allAppsBut({"zoom", "slack"}));
    pane.make();
    saveScreenshot(*pane.view, QStringLiteral("recorder-pane-idle"));
    EXPECT_EQ(pane.text("title"), "Waiting for a call");
    EXPECT_EQ(pane.text("subtitle"), "When a call starts in Zoom or Slack, Parleyminder offers to record it.");
    EXPECT_EQ(pane.button("Record")->toolTip(), "Record your microphone and the system audio (Ctrl+Shift+R)");

    click(pane.button("Choose Apps…"));
    // The window call is only noted by the rig; the tab travels separately, through the stored
    // Settings navigation, and so is checked on its own.
    EXPECT_EQ(pane.panel.calls, QStringList{"showSettings"});
    EXPECT_EQ(RecorderPaneRig::storedTab(), "general");

    // The pane follows the settings while it is shown. The text is read without settling, so the
    // change has to arrive at once.
    settings.setAutoRecord(true);
    EXPECT_EQ(pane.text("subtitle"), "Calls in Zoom and Slack are recorded automatically.");
    // Both apps are enabled here but can't be seen in a call on this system, so the sentence is
    // the one for no app at all.
    settings.setDisabledMeetingApps(allAppsBut({"facetime", "safari"}));
    EXPECT_EQ(pane.text("subtitle"), "No app is watched for calls: record with the button below.");

    click(pane.button("Transcribe Audio File…"));
    click(pane.button("Record"));
    EXPECT_EQ(pane.panel.calls, (QStringList{"showSettings", "transcribeAudioFiles", "startRecording"}));

    // With a call the title and subtitle come from the model instead of the watched apps'
    // sentence, and the button for choosing apps goes away with that sentence.
    pane.states().call.setCurrentMeeting(meetingIn(QStringLiteral("zoom")));
    EXPECT_EQ(pane.text("title"), pane.model().recorderTitle());
    EXPECT_EQ(pane.text("subtitle"), pane.model().recorderSubtitle());
    EXPECT_EQ(pane.button("Choose Apps…"), nullptr);
    EXPECT_EQ(pane.button("Record")->toolTip(), "Record this call (Ctrl+Shift+R)");
}

TEST(RecorderView, TheSourcesAreWrittenAtOnceAndLockedWhileCapturing)
{
    RecorderPaneRig pane;
    pane.make();
    const QList<QComboBox*> boxes = pane.all<QComboBox>();
    // The two boxes are told apart by their position, microphone first, so their number has to be
    // right before they are indexed.
    ASSERT_EQ(boxes.size(), 2);
    QComboBox* microphone = boxes[0];
    QComboBox* system = boxes[1];
    // value(0) gives a null pointer on an empty list, which the next line turns into a failed
    // check instead of a crash.
    QCheckBox* autoRecord = pane.all<QCheckBox>().value(0);
    ASSERT_NE(autoRecord, nullptr);
    EXPECT_EQ(autoRecord->text(), "Record calls automatically");

    system->setCurrentIndex(1);
    // Setting the index from code doesn't emit activated(), which QComboBox keeps for a choice by
    // the user, so the test emits it to act as one.
    Q_EMIT system->activated(1);
    EXPECT_EQ(pane.model().settings().systemAudioSource(), SystemAudioSource::meetingAppOnly);
    click(autoRecord);
    EXPECT_TRUE(pane.model().settings().autoRecord());
    // Now the other direction: a setting changed elsewhere has to reach the box that is already
    // shown.
    pane.model().settings().setSystemAudioSource(SystemAudioSource::allApps);
    settle();
    EXPECT_EQ(system->currentText(), title(SystemAudioSource::allApps));

    // While recording, the microphone can still be changed but the system audio source can't.
    // Starting and saving lock both, and once a recording is saved or has failed both are free
    // again. An enabled Record button is expected in the idle state alone.
    const struct {
        PaneState state;
        bool record;
        bool microphone;
        bool system;
    } cases[] = {
        {PaneState::idle(), true, true, true},
        {PaneState::starting(), false, false, false},
        {PaneState::recording(pane.panel.clock.now()), false, true, false},
        {PaneState::saving(), false, false, false},
        {PaneState::saved(kSavedRecording), false, true, true},
        {PaneState::failed(QStringLiteral("No microphone")), false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.state.kind));
        pane.states().recorder.setState(c.state);
        settle();
        const QAbstractButton* record = pane.button("Record");
        // A button that is missing and one that is disabled both count as "can't record", so the
        // table doesn't depend on which of the two the pane uses.
        EXPECT_EQ(record && record->isEnabled(), c.record);
        EXPECT_EQ(microphone->isEnabled(), c.microphone);
        EXPECT_EQ(system->isEnabled(), c.system);
    }
}

TEST(RecorderView, RecordingShowsTheTitleTheElapsedTimeTheLevelsAndStop)
{
    RecorderPaneRig pane;
    pane.make();
    const QDateTime start = pane.panel.clock.now();
    pane.states().recorder.setState(PaneState::recording(start));
    settle();
    // "Recording" is what the editor shows until the recorder has a title; setting "Standup" below
    // replaces it.
    EXPECT_EQ(pane.all<EditableTitle>().value(0)->title(), "Recording");
    EXPECT_EQ(pane.text("elapsed"), "0:00:00");
    EXPECT_EQ(pane.all<LevelRows>().size(), 1);
    // 307 s is 5 min 7 s, written with the hours as 0:05:07.
    advance(pane.panel, 307);
    EXPECT_EQ(pane.text("elapsed"), "0:05:07");
    saveScreenshot(*pane.view, QStringLiteral("recorder-pane-recording"));
    pane.states().recorder.setRecordingTitle(QStringLiteral("Standup"));
    settle();
    EXPECT_EQ(pane.all<EditableTitle>().value(0)->title(), "Standup");
    click(pane.button("Stop"));
    // The rig notes the call without ending the recording, so the state stays as it was and the
    // Stop button can still be read on the next line.
    EXPECT_EQ(pane.panel.calls, QStringList{"stopRecording"});
    EXPECT_EQ(pane.button("Stop")->toolTip(), "Stop and save the recording (Ctrl+Shift+R)");

    // A clock behind the start never shows a negative time.
    pane.states().recorder.setState(PaneState::recording(pane.panel.clock.now().addSecs(40)));
    settle();
    // The start now lies 40 s ahead of the clock, so the elapsed time would be −40 s.
    EXPECT_EQ(pane.text("elapsed"), "0:00:00");
}

TEST(RecorderView, ARefusedTitleShowsTheProblemAndAGoodOneIsRenamed)
{
    RecorderPaneRig pane;
    pane.make();
    pane.states().recorder.setState(PaneState::recording(pane.panel.clock.now()));
    EditableTitle* title = pane.all<EditableTitle>().value(0);
    ASSERT_NE(title, nullptr);
    click(title->pencil());
    title->field()->clear();
    // The rig's rule trims the title before testing it, so a single space counts as empty. The
    // keys are really typed, which makes the warning appear while editing, before Return.
    QTest::keyClicks(title->field(), QStringLiteral(" "));
    EXPECT_EQ(title->warning(), "The title can't be empty.");
    QTest::keyClick(title->field(), Qt::Key_Return);
    // Return on a refused title must not pass it on to the rename operation.
    EXPECT_TRUE(pane.panel.calls.filter("rename").isEmpty());

    // The same field is used again, so the refused Return has to leave the editor open.
    title->field()->clear();
    QTest::keyClicks(title->field(), QStringLiteral("Weekly"));
    EXPECT_EQ(title->warning(), std::nullopt);
    QTest::keyClick(title->field(), Qt::Key_Return);
    // The whole list is compared, which also shows that the good title was sent once and nothing
    // else was called.
    EXPECT_EQ(pane.panel.calls, QStringList{"rename Weekly"});
}

TEST(RecorderView, SavingThenSavedShowsTheRecordingItsActionsAndItsTranscription)
{
    RecorderPaneRig pane;
    pane.make();
    pane.states().recorder.setState(PaneState::saving());
    settle();
    EXPECT_TRUE(pane.labels().contains("Mixing your microphone and the system audio into an .m4a file…"));
    EXPECT_EQ(pane.all<QProgressBar>().size(), 1);

    AppModel::TranscriptionState countdown;
    countdown.kind = AppModel::TranscriptionState::Kind::countdown;
    countdown.until = pane.panel.clock.now().addSecs(10);
    // The countdown is stored under the recording's path before the saved state is set, so the
    // pane finds it when it first shows that recording.
    pane.states().transcriptions.setTranscription(kSavedRecording, countdown);
    pane.states().recorder.setState(PaneState::saved(kSavedRecording));
    settle();
    saveScreenshot(*pane.view, QStringLiteral("recorder-pane-saved"));
    EXPECT_EQ(pane.text("savedName"), "2026-12-16 Standup");
    const QList<TranscriptionStatusView*> statuses = pane.all<TranscriptionStatusView>();
    ASSERT_EQ(statuses.size(), 1);
    // The state is optional, and a recording without a transcription has none; it must be present
    // before its kind is read.
    ASSERT_TRUE(statuses[0]->state());
    EXPECT_EQ(statuses[0]->state()->kind, AppModel::TranscriptionState::Kind::countdown);

    click(pane.button("Show in File Manager"));
    click(pane.button("Show Recording"));
    // Showing the recording goes through the navigation, not through a window operation, and so it
    // is missing from the list of calls below.
    EXPECT_EQ(pane.navigation.selection(), MainWindowSelection::recording(kSavedRecording));
    click(pane.button("Done"));
    // The dismissal is only noted by the rig, so the recorder is still in its saved state when the
    // next recording is set.
    EXPECT_EQ(pane.panel.calls, (QStringList{"showInFileManager " + kSavedRecording, "dismissResult"}));

    // Another saved recording gets a transcription status of its own.
    const QString other = QStringLiteral("/recordings/2026-12-17 Review.m4a");
    pane.states().recorder.setState(PaneState::saved(other));
    settle();
    EXPECT_EQ(pane.text("savedName"), "2026-12-17 Review");
    ASSERT_EQ(pane.all<TranscriptionStatusView>().size(), 1);
    // The first recording's countdown must not carry over: the status has to be looked up by the
    // new path, which has no entry.
    EXPECT_FALSE(pane.all<TranscriptionStatusView>()[0]->state()) << "no state for the other recording";

    pane.states().recorder.setState(PaneState::idle());
    settle();
    EXPECT_NE(pane.button("Record"), nullptr);
}

TEST(RecorderView, AFailureIsSelectableAndLeadsToActivityTheKeptTracksAndDismiss)
{
    // The button for the raw tracks depends on whether tracks were kept, so the failure is shown
    // once without and once with them. Each pass has a rig of its own, which starts the list of
    // calls empty.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept);
        RecorderPaneRig pane;
        pane.make();
        pane.states().recorder.setState(PaneState::failed(QStringLiteral("The microphone stopped.")));
        if (kept)
            pane.states().recorder.setKeptTracks(QStringLiteral("/sessions/a"));
        settle();
        if (kept)
            saveScreenshot(*pane.view, QStringLiteral("recorder-pane-failed"));
        QLabel* message = pane.named("failure");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), "The microphone stopped.");
        // The user can mark the message with the mouse, for example to copy it.
        EXPECT_TRUE(message->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_EQ(pane.button("Show Raw Tracks") != nullptr, kept);

        click(pane.button("Show in Activity"));
        // The filter is set when the rig's showActivity is called, so it has to be present before
        // it is compared.
        ASSERT_TRUE(pane.activityFilter);
        // Activity opens narrowed to recording entries with the warning level and with no search
        // text.
        EXPECT_EQ(*pane.activityFilter,
                  (ActivityFilter{QString(), ActivityEntry::Category::recording, ActivityEntry::Level::warning}));
        if (kept)
            click(pane.button("Show Raw Tracks"));
        click(pane.button("Dismiss"));
        // The expected calls are put together in the order of the clicks, with the raw tracks
        // between Activity and the dismissal when they exist.
        QStringList expected{"showActivity"};
        if (kept)
            expected.append("showKeptTracks");
        expected.append("dismissResult");
        EXPECT_EQ(pane.panel.calls, expected);
    }
}

TEST(RecorderView, WithoutAKeyAndSignedOutTheOfferShowsAndFollowsTheGatewaysGrant)
{
    RecorderPaneRig pane;
    // Scripted before make(), so the gateway's answer is ready when the offer is asked for.
    pane.accounts.answer(AccountRoutes::kOffer, 200, R"({"grant":{"available":true,"euros":5},"referral":{"available":false,"euros":1}})");
    pane.make();
    EXPECT_TRUE(pane.labels().contains("Transcribe without an API key"));
    EXPECT_EQ(pane.button("Set Up a Model…"), nullptr) << "the offer stands in for the set-up notice";
    // The title shows at once, but the sentence with the grant has to wait for the answer, so the
    // event loop turns until it appears.
    ASSERT_TRUE(spinUntil([&] {
        return pane.labels().contains(
            "Sign in to Parleyminder with your email address: a new account gets €5 of credit to try it, for 30 days. "
            "After that you pay for what you use, with no subscription.");
    })) << pane.labels().join('\n').toStdString();
    // One request is enough; redrawing the notice must not ask the gateway again.
    EXPECT_EQ(pane.accounts.sent(AccountRoutes::kOffer).size(), 1);
    saveScreenshot(*pane.view, QStringLiteral("recorder-pane-offer"));

    EXPECT_EQ(pane.button("Use My Own Key…")->toolTip(), "Open Settings, where models and their keys are set up");
    click(pane.button("Use My Own Key…"));
    // What the default model lacks is a key, and keys are on the models tab.
    EXPECT_EQ(RecorderPaneRig::storedTab(), "models");
    click(pane.button("Get Started…"));
    EXPECT_EQ(pane.panel.calls, (QStringList{"showSettings", "showAccountSheet"}));
}

TEST(RecorderView, BeforeTheOfferLoadsTheOfferAsksToAddCredit)
{
    RecorderPaneRig pane;
    // The gateway fails, so no offer is ever loaded and the wording without a grant has to do.
    pane.accounts.answer(AccountRoutes::kOffer, 500, "{}");
    pane.make();
    EXPECT_TRUE(pane.labels().contains("Sign in to Parleyminder with your email address and add credit: you pay for "
                                       "what you use, with no subscription."));
    // Shows that the pane did ask the gateway, so the plain wording isn't simply that of a pane
    // that makes no request.
    ASSERT_TRUE(spinUntil([&] { return pane.accounts.sent(AccountRoutes::kOffer).size() == 1; }));
}

TEST(RecorderView, WaitingForTheCodeNamesTheAddressItWentTo)
{
    RecorderPaneRig pane;
    pane.accounts.answer(AccountRoutes::kStart, 200, R"({"pending":"p-1","secret":"s-1"})");
    // The rig's make() creates an account only when there is none, so one made here is already
    // waiting when the pane is first drawn.
    pane.account = &pane.accounts.make();
    pane.account->setEmailDraft(QStringLiteral("ana@example.org"));
    pane.account->signIn();
    // The pane's first drawing depends on this state, so the test stops here if the sign-in didn't
    // reach it.
    ASSERT_EQ(pane.account->state(), ParleyminderAccountModel::State::waiting("ana@example.org"));
    pane.make();
    EXPECT_TRUE(pane.labels().contains("Check your email: a code was sent to ana@example.org."));
    // The code notice takes the place of the set-up notice, although the model still lacks its
    // key.
    EXPECT_EQ(pane.button("Set Up a Model…"), nullptr);
    click(pane.button("Enter the Code…"));
    EXPECT_EQ(pane.panel.calls, QStringList{"showAccountSheet"});
}

TEST(RecorderView, SignedInAndLowWithoutTheKeyShowsTheCreditThenTheSetUpNotice)
{
    RecorderPaneRig pane;
    pane.account = &pane.accounts.signedIn(0.1);
    // The rest of the test needs a balance that counts as low; without it the credit would be
    // worded differently.
    ASSERT_TRUE(pane.account->isLow());
    pane.make();
    saveScreenshot(*pane.view, QStringLiteral("recorder-pane-low-credit"));
    const QList<StatusLabel*> warnings = pane.all<StatusLabel>();
    // The low credit is drawn as a StatusLabel and the set-up notice isn't, so exactly one is
    // expected although two notices show.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0]->text(), "Parleyminder credit is low: " + pane.account->balanceSummary(*pane.account->view()));
    EXPECT_TRUE(pane.labels().contains("Transcripts need an OpenRouter API key."));
    QAbstractButton* addCredit = pane.button("Add Credit…");
    QAbstractButton* setUp = pane.button("Set Up a Model…");
    ASSERT_NE(addCredit, nullptr);
    ASSERT_NE(setUp, nullptr);
    // The buttons may sit in different parents, so both positions are mapped into the pane before
    // their heights are compared.
    EXPECT_LT(addCredit->mapTo(pane.view.get(), QPoint()).y(), setUp->mapTo(pane.view.get(), QPoint()).y())
        << "the account's notice comes first";
    click(setUp);
    EXPECT_EQ(RecorderPaneRig::storedTab(), "models");
    click(addCredit);
    EXPECT_EQ(pane.panel.calls, (QStringList{"showSettings", "showAccountSheet"}));
}

TEST(RecorderView, AModelTheRouteCantServeShowsTheReadinessMessageAndOpensTranscription)
{
    RecorderPaneRig pane;
    pane.make();
    // The rig's model lacks its OpenRouter key and nobody is signed in, so the pane starts with
    // the account offer.
    EXPECT_TRUE(pane.labels().contains("Transcribe without an API key"));
    // The pane looks again when the model setting changes.
    const ModelChoice claude{Route::anthropic, QStringLiteral("claude-sonnet-4-5")};
    pane.model().settings().setTranscriptionModel(claude);
    settle();
    const EngineFactory::Readiness unsupported = EngineFactory::Readiness::unsupported(Route::anthropic,
                                                                                      Capability::transcription);
    // An account can't help with a route that doesn't transcribe, so the offer has to give way to
    // the set-up notice with the readiness's own message.
    EXPECT_EQ(pane.view->readiness().readiness(), unsupported);
    EXPECT_TRUE(pane.labels().contains(*unsupported.message()));
    EXPECT_FALSE(pane.labels().contains("Transcribe without an API key"));
    click(pane.button("Set Up a Model…"));
    // The route lacks the capability, not a key, so the button leads to the transcription tab
    // instead of the models tab.
    EXPECT_EQ(RecorderPaneRig::storedTab(), "transcription");
}

TEST(RecorderView, AReadyModelShowsNoNoticeSignedOutOrWaiting)
{
    RecorderPaneRig pane;
    // The key is stored before the pane is made, so the model is ready at the first look.
    pane.panel.app.secrets->write(QStringLiteral("sk-or-test"), Credential::openRouter);
    pane.accounts.answer(AccountRoutes::kStart, 200, R"({"pending":"p-1","secret":"s-1"})");
    pane.make();
    // Each notice is recognised by its button: set-up, offer, code and credit. None of the four
    // may be there.
    const auto noNotice = [&] {
        return pane.button("Set Up a Model…") == nullptr && pane.button("Get Started…") == nullptr
            && pane.button("Enter the Code…") == nullptr && pane.button("Add Credit…") == nullptr;
    };
    EXPECT_TRUE(noNotice());
    // make() has filled in the rig's account by now. Signing in makes it wait for a code, which
    // would show a notice if the model lacked its key.
    pane.account->setEmailDraft(QStringLiteral("ana@example.org"));
    pane.account->signIn();
    settle();
    EXPECT_TRUE(noNotice());
    // The key removed elsewhere shows once a window of ours takes the focus.
    pane.panel.app.secrets->write(std::nullopt, Credential::openRouter);
    // Another window of the application takes the focus, which makes the pane look at the key
    // again.
    QWidget other;
    other.show();
    other.activateWindow();
    // The account is still waiting, so the missing key brings up the code notice and not the
    // offer.
    ASSERT_TRUE(spinUntil([&] { return pane.button("Enter the Code…") != nullptr; }))
        << pane.labels().join('\n').toStdString();
}

TEST(RecorderView, TheMiniRecorderButtonFollowsThePanelHoweverItHides)
{
    RecorderPaneRig pane;
    RecorderOperations operations = pane.panel.allOperations();
    // The controller's own way to hide the panel is led to the model, so that the model knows
    // about it and can tell the pane.
    operations.hidePanel = [&pane] { pane.model().hidePanel(); };
    // Declared before the controller, which is handed the object itself, so the defaults outlive
    // it.
    const std::shared_ptr<UserDefaults> defaults = freshSuite();
    RecorderPanelController controller(pane.model(), pane.states().panel, operations, pane.panel.services, *defaults);
    // Joins the model's panel hooks to the real controller. A click on the pane's button then goes
    // through the model to an actual window.
    pane.panel.app.panel = {[&controller] { controller.show(); }, [&controller] { controller.orderOut(); }};
    pane.make();
    QAbstractButton* toggle = pane.button("Show Mini Recorder");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->toolTip(), "The Mini Recorder stays in front of other apps, in full screen too");
    click(toggle);
    EXPECT_TRUE(pane.model().isPanelVisible());
    settle();
    EXPECT_EQ(toggle->text(), "Hide Mini Recorder");
    // The model's flag changes with the click, but the window may need some turns of the event
    // loop before it is visible, and the Escape key needs a visible panel.
    ASSERT_TRUE(spinUntil([&] { return controller.panel()->isVisible(); }));
    // This hides the panel from its own side, without the pane's button.
    QTest::keyClick(controller.panel(), Qt::Key_Escape);
    EXPECT_FALSE(pane.model().isPanelVisible());
    settle();
    // The button found at the start is read again, so it has to change its text in place when the
    // panel hides.
    EXPECT_EQ(toggle->text(), "Show Mini Recorder");
}

} // namespace
} // namespace pm::test
