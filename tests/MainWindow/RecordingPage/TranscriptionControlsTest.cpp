/*
 * Drives the transcription controls and the view for a recording without a transcript as a user
 * would, by finding buttons by their text and clicking them. Tests push a transcription state or a
 * navigation request into the rig, then read the widgets back. Requests to transcribe, cancel or
 * open something end up as strings in the rig's noted list, so its content and order show what a
 * click asked for. Dialogs open and close through flags in the navigation object, and several
 * checks therefore spin the event loop until a flag or a note changes.
 */
#include "MainWindow/RecordingPage/DetailRig.h"
#include "MainWindow/Transcript/MissingTranscriptView.h"
#include "MainWindow/Transcript/RecordingDetailModel.h"
#include "MainWindow/RecordingPage/TranscriptionControls.h"
#include "UI/ModelBrowser.h"
#include "Models/AccountLink.h"

#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using Kind = AppModel::TranscriptionState::Kind;

namespace {

// The second part is the id that shows up in noted when this model is asked for explicitly; a
// request without a choice is noted as "default" instead.
const ModelChoice kWhisper{Route::openRouter, QStringLiteral("openai/whisper-1")};

// The controls get references into the rig and a callback that captures it, so they must not
// outlive it. Tests declare the rig first, and reverse destruction order then removes the controls
// before it.
class ControlsRig : public DetailRig {
public:
    // The controls of a recording, with its transcript loaded when it has one.
    std::unique_ptr<TranscriptionControls> controls(const QString& recording)
    {
        if (item(recording).hasTranscript()) {
            model.load(item(recording).transcriptURL());
            // The wait ends at the first finished load, and the model is shared by the whole rig.
            // A second call on the same rig would find the count already above zero and not wait,
            // so build controls once per rig. EXPECT is used because ASSERT can't return from a
            // function with a result.
            EXPECT_TRUE(spinUntil([&] { return model.loadCount() > 0; }));
        }
        auto made = std::make_unique<TranscriptionControls>(item(recording), model, navigation, transcriptions, services(),
                                                            [this] { noted.append("nameSpeakers"); });
        made->resize(760, made->sizeHint().height());
        made->show();
        QCoreApplication::processEvents();
        return made;
    }

    RecordingDetailModel model;
};

// Moves the clock and the ticks by the same amount, so that the time left and the updates that
// display it stay in step.
void advance(ControlsRig& rig, double seconds)
{
    rig.clock.advance(seconds);
    rig.ticks.advance(seconds);
}

// A missing button counts as a failure of its own and returns false. Without that check,
// EXPECT_FALSE(enabled(...)) would pass for a button that isn't there at all.
bool enabled(const QWidget* root, const QString& text)
{
    QAbstractButton* button = findButton(root, text);
    EXPECT_NE(button, nullptr) << text.toStdString();
    return button && button->isEnabled();
}

TEST(TranscriptionControls, NoTranscriptShowsNoActionsRow)
{
    ControlsRig rig;
    const auto controls = rig.controls(rig.call);
    EXPECT_EQ(findButton(controls.get(), "Transcribe Again…"), nullptr);
    EXPECT_EQ(findButton(controls.get(), "Copy Transcript"), nullptr);
    EXPECT_EQ(controls->status(), nullptr);
}

TEST(TranscriptionControls, ACountdownDisablesWhatWouldChangeTheTranscript)
{
    ControlsRig rig;
    const auto controls = rig.controls(rig.standup);
    for (const char* title : {"Transcribe Again…", "Name Speakers…", "Edit", "Copy Transcript"})
        EXPECT_TRUE(enabled(controls.get(), title)) << title;
    AppModel::TranscriptionState countdown = transcriptionState(Kind::countdown);
    // The label rounds up to whole seconds: 12.4 s left reads as 13 s, and after advancing one
    // second the remaining 11.4 s reads as 12 s.
    countdown.until = rig.clock.now().addMSecs(12400);
    rig.setTranscription(rig.standup, countdown);
    EXPECT_TRUE(labelTexts(controls.get()).contains("Transcription starts in 13 s"));
    for (const char* title : {"Transcribe Again…", "Name Speakers…", "Edit"})
        EXPECT_FALSE(enabled(controls.get(), title)) << title;
    // Copying only reads the transcript, so it stays available while the actions that would alter
    // or depend on it are disabled.
    EXPECT_TRUE(enabled(controls.get(), "Copy Transcript"));
    QToolButton* ask = nullptr;
    for (QToolButton* button : visible<QToolButton>(controls.get()))
        if (button->text() == QStringLiteral("Ask"))
            ask = button;
    ASSERT_NE(ask, nullptr);
    EXPECT_FALSE(ask->isEnabled());
    saveScreenshot(*controls, "controls-countdown");

    // Cancelling is only noted here and the state stays a countdown, so the row with Transcribe
    // Now is still there for the next click.
    findButton(controls.get(), "Don't Transcribe")->click();
    findButton(controls.get(), "Transcribe Now")->click();
    EXPECT_EQ(rig.noted, (QStringList{"cancelTranscription " + rig.standup, "transcribe " + rig.standup + " default"}));
    // The countdown ticks down once a second.
    advance(rig, 1);
    EXPECT_TRUE(labelTexts(controls.get()).contains("Transcription starts in 12 s"));
}

TEST(TranscriptionControls, AFailureOffersTheFixesItCarries)
{
    ControlsRig rig;
    const auto controls = rig.controls(rig.standup);
    AppModel::TranscriptionState failed = transcriptionState(Kind::failed);
    failed.message = QStringLiteral("The key was refused.");
    // The model is named although no retry is expected. This way the absence of Try Again below is
    // due to the suggestion and not to an unknown model.
    failed.model = kWhisper;
    failed.settingsTab = SettingsNavigation::Tab::transcription;
    failed.accountLink = AccountLink{QStringLiteral("Add Credits"), QUrl(QStringLiteral("https://example.org/credits"))};
    failed.suggestion = ModelChoice{Route::openRouter, QStringLiteral("mistralai/voxtral-small")};
    rig.setTranscription(rig.standup, failed);
    QWidget* status = controls->status();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(labelTexts(status).contains("Transcription failed: The key was refused."));
    // The title is built from the catalog's display name, while the click is noted with the
    // model's id.
    const QString suggestion = "Transcribe With " + rig.catalog.catalog->displayName(*failed.suggestion,
                                                                                      Capability::transcription);
    for (const QString& title : {QStringLiteral("Set Up a Model…"), QStringLiteral("Add Credits"), suggestion,
                                 QStringLiteral("Show in Activity")})
        EXPECT_NE(findButton(status, title), nullptr) << title.toStdString();
    // A suggestion leaves out the retry row.
    EXPECT_EQ(findButton(status, "Try Again"), nullptr);
    saveScreenshot(*controls, "controls-failure-with-fixes");

    // The status pointer is fetched once and reused for four clicks, which works as long as no new
    // state is set in between.
    findButton(status, "Set Up a Model…")->click();
    findButton(status, "Add Credits")->click();
    findButton(status, suggestion)->click();
    findButton(status, "Show in Activity")->click();
    // The suggested model is the one transcribed with, not the one that failed.
    EXPECT_EQ(rig.noted, (QStringList{"showSettings", "openURL https://example.org/credits",
                                      "transcribe " + rig.standup + " mistralai/voxtral-small",
                                      "showActivity 2026-03-02 10.00 Standup"}));
}

// The button appears for each link; what differs is whether clicking it leads to an openURL note.
// Web addresses and the program's own scheme get through, while file, javascript and smb links are
// dropped.
TEST(TranscriptionControls, AFailureLinkOpensOnlyWebPagesAndTheProgramsOwnAddresses)
{
    const struct {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://example.org/credits", true},
        {"http://example.org/credits", true},
        {"parleyminder://account", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // A fresh rig per case starts with an empty noted list, so an address opened by one case
        // can't satisfy the next.
        ControlsRig rig;
        const auto controls = rig.controls(rig.standup);
        AppModel::TranscriptionState failed = transcriptionState(Kind::failed);
        failed.message = QStringLiteral("No credit left.");
        failed.accountLink = AccountLink{QStringLiteral("Add Credits"), QUrl(QString::fromLatin1(c.link))};
        rig.setTranscription(rig.standup, failed);
        QAbstractButton* link = findButton(controls->status(), "Add Credits");
        ASSERT_NE(link, nullptr);
        link->click();
        EXPECT_EQ(rig.noted.contains("openURL " + QString::fromLatin1(c.link)), c.opens);
    }
}

TEST(TranscriptionControls, AFailureNamingItsModelOffersARetry)
{
    ControlsRig rig;
    const auto controls = rig.controls(rig.standup);
    AppModel::TranscriptionState failed = transcriptionState(Kind::failed);
    failed.message = QStringLiteral("The service was busy.");
    failed.model = kWhisper;
    rig.setTranscription(rig.standup, failed);
    // The retry choice starts at the model that failed, not at the one in the settings.
    EXPECT_EQ(controls->retryChoice().model(), kWhisper);
    QAbstractButton* retry = findButton(controls->status(), "Try Again");
    ASSERT_NE(retry, nullptr);
    EXPECT_NE(findButton(controls->status(), "Show in Activity"), nullptr);
    // Retrying goes ahead at once. Unlike Transcribe Again…, it asks for no confirmation, even
    // though this recording already has a transcript.
    retry->click();
    EXPECT_EQ(rig.noted, QStringList{"transcribe " + rig.standup + " openai/whisper-1"});

    // Without a model named, only the message and Show in Activity.
    failed.model.reset();
    rig.setTranscription(rig.standup, failed);
    // The status is asked for again after the state changes, because the earlier row and its
    // buttons need not survive the update.
    EXPECT_EQ(findButton(controls->status(), "Try Again"), nullptr);
}

TEST(TranscriptionControls, TranscribingAgainAsksFirstAndNamesTheChosenModel)
{
    ControlsRig rig;
    const auto controls = rig.controls(rig.standup);
    // The model is set before the flag, so it is already known when the flag brings up the box
    // whose text names it.
    rig.navigation.setTranscriptionModel(kWhisper);
    rig.navigation.setConfirmsTranscribeAgain(true);
    QMessageBox* box = controls->confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "The new transcript, by " + rig.catalog.catalog->displayName(kWhisper, Capability::transcription)
                               + ", replaces the current one, along with the speaker names you gave.");
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Transcribe this recording again?"));
    // The box's button has no ellipsis, unlike the button in the controls that opens the question.
    // Comparing the exact text among the box's own buttons keeps the two apart.
    QAbstractButton* again = nullptr;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("Transcribe Again"))
            again = button;
    ASSERT_NE(again, nullptr);
    again->click();
    // The answer is handled through the event loop, so the request may not be noted yet when
    // click() returns.
    EXPECT_TRUE(spinUntil([&] { return !rig.noted.isEmpty(); }));
    EXPECT_EQ(rig.noted, QStringList{"transcribe " + rig.standup + " openai/whisper-1"});
    // Answering clears both the flag and the chosen model. A model left behind would be named
    // again the next time the question is asked.
    EXPECT_FALSE(rig.navigation.confirmsTranscribeAgain());
    EXPECT_EQ(rig.navigation.transcriptionModel(), std::nullopt);

    // The button itself asks with the settings' model.
    findButton(controls.get(), "Transcribe Again…")->click();
    ASSERT_TRUE(spinUntil([&] { return controls->confirmation() != nullptr; }));
    // With no model chosen in the navigation, the sentence drops the "by" part instead of naming
    // the settings' model.
    EXPECT_EQ(controls->confirmation()->text(),
              QStringLiteral("The new transcript replaces the current one, along with the speaker names you gave."));
    controls->confirmation()->reject();
    EXPECT_TRUE(spinUntil([&] { return !rig.navigation.confirmsTranscribeAgain(); }));
    // Still the single entry from the first round: declining clears the flag but requests nothing.
    EXPECT_EQ(rig.noted.size(), 1);
}

TEST(TranscriptionControls, SpeakersAndTheEditMenuFollowTheTranscript)
{
    ControlsRig rig;
    // The file has to be rewritten before the controls are built, since building them loads it.
    // Its lines carry no speaker labels, which is what disables Name Speakers….
    FocusedRecordingRig::write(rig.transcript, "Standup\n\nMorning.\nHi.");
    const auto controls = rig.controls(rig.standup);
    QAbstractButton* names = findButton(controls.get(), "Name Speakers…");
    ASSERT_NE(names, nullptr);
    EXPECT_FALSE(names->isEnabled());
    EXPECT_EQ(names->toolTip(), QStringLiteral("This transcript doesn't tell speakers apart."));

    auto* edit = qobject_cast<QToolButton*>(findButton(controls.get(), "Edit"));
    ASSERT_NE(edit, nullptr);
    // The test relies on positions: 0 edits, 1 replaces and 3 exports subtitles. These pointers
    // are used until the end, so the menu has to update its actions in place instead of recreating
    // them.
    QList<QAction*> items = edit->menu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_FALSE(items[3]->isEnabled());   // no timestamps reported yet
    // The second argument reports that the document has timestamps, which is what enables the
    // subtitle export.
    rig.navigation.documentLoaded(rig.transcript, true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(items[3]->isEnabled());
    items[3]->trigger();
    items[0]->trigger();
    items[1]->trigger();
    // Only the export reaches noted. Editing and replacing are left as requests in the navigation
    // object, each naming the recording.
    EXPECT_EQ(rig.noted, QStringList{"exportSubtitles " + rig.transcript + " " + rig.standup});
    EXPECT_EQ(rig.navigation.editing(), MainWindowNavigation::EditRequest{rig.standup});
    EXPECT_EQ(rig.navigation.replacing(), MainWindowNavigation::ReplaceRequest{rig.standup});

    // With the edited copy shown, its own timestamps count.
    rig.navigation.setShownDocument(rig.edit);
    QCoreApplication::processEvents();
    EXPECT_FALSE(items[3]->isEnabled());
    EXPECT_EQ(controls->subtitledDocument(), rig.edit);

    findButton(controls.get(), "Copy Transcript")->click();
    // The edited copy is the shown document at this point, yet the button still copies the
    // transcript held by the model.
    EXPECT_EQ(rig.pasteboard.data(Pasteboard::kPlainText), rig.model.transcript().transcript.render().toUtf8());
}

// Builds the view for the recording that has no transcript. It needs neither a loaded model nor
// the navigation object, only the transcriptions and the services.
class MissingRig : public DetailRig {
public:
    std::unique_ptr<MissingTranscriptView> view()
    {
        auto made = std::make_unique<MissingTranscriptView>(item(call), transcriptions, services());
        made->resize(640, 360);
        made->show();
        return made;
    }
};

TEST(MissingTranscript, InvitesToTranscribeWithTheChosenModel)
{
    MissingRig rig;
    AppSettings& settings = rig.app.model->settings();
    const QString name = rig.catalog.catalog->displayName(settings.transcriptionModel(), Capability::transcription);
    const auto view = rig.view();
    EXPECT_EQ(view->descriptionLabel()->text(),
              "Transcribe this recording with " + name + " to read what was said, speaker by speaker.");
    saveScreenshot(*view, "no-transcript");
    // With both settings off, the description no longer promises text "speaker by speaker". The
    // view already exists, so it has to follow the change; settle() gives it the chance before the
    // label is read.
    settings.setDiarization(false);
    settings.setAloneAtMicrophone(false);
    settle();
    EXPECT_EQ(view->descriptionLabel()->text(), "Transcribe this recording with " + name + " to read what was said.");
    findButton(view.get(), "Transcribe")->click();
    EXPECT_EQ(rig.noted, QStringList{"transcribe " + rig.call + " default"});

    rig.setTranscription(rig.call, transcriptionState(Kind::running));
    EXPECT_EQ(view->descriptionLabel()->text(), QStringLiteral("The transcript appears here once it's ready."));
    // While a transcription runs there is nothing to start, so the actions are gone altogether and
    // not merely disabled.
    EXPECT_EQ(view->actions(), nullptr);
    EXPECT_EQ(findButton(view.get(), "Transcribe"), nullptr);

    AppModel::TranscriptionState failed = transcriptionState(Kind::failed);
    failed.model = kWhisper;
    rig.setTranscription(rig.call, failed);
    EXPECT_EQ(view->descriptionLabel()->text(), QStringLiteral("The last transcription failed. You can try again."));
    // The failed model becomes the preset choice, so the same button that asked for "default"
    // earlier now names a model explicitly.
    EXPECT_EQ(view->choice().model(), kWhisper);
    findButton(view.get(), "Transcribe")->click();
    // Only the last entry is compared, because the click made before the failure is still in the
    // list.
    EXPECT_EQ(rig.noted.last(), "transcribe " + rig.call + " openai/whisper-1");
}

} // namespace

namespace {

// Picking a model for a recording that has a transcript doesn't start anything. The pick is kept
// in the navigation object and passed on to the confirmation, and noted stays empty until that is
// answered.
TEST(TranscriptionControls, TheModelBrowserChoosesAndThenAsks)
{
    ControlsRig rig;
    const auto controls = rig.controls(rig.standup);
    rig.navigation.setBrowsesTranscriptionModels(true);
    ModelBrowser* browser = controls->browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Transcribe “2026-03-02 10.00 Standup” With"));
    // Emitting the signal takes the place of a click in the list. The reject() that follows merely
    // closes the dialog: a choice already made survives it.
    Q_EMIT browser->modelChosen(kWhisper);
    browser->reject();
    ASSERT_TRUE(spinUntil([&] { return !rig.navigation.browsesTranscriptionModels(); }));
    // With a transcript, the choice waits for the confirmation.
    EXPECT_EQ(rig.navigation.transcriptionModel(), kWhisper);
    EXPECT_TRUE(rig.navigation.confirmsTranscribeAgain());
    // The pick is remembered as the most recent model even though the transcription itself is
    // still unconfirmed.
    EXPECT_EQ(rig.app.model->settings().recentModels().value(0), kWhisper);
    EXPECT_TRUE(rig.noted.isEmpty());
}

TEST(TranscriptionControls, TheModelBrowserTranscribesARecordingWithoutTranscriptAtOnce)
{
    ControlsRig rig;
    const auto controls = rig.controls(rig.call);
    rig.navigation.setBrowsesTranscriptionModels(true);
    ASSERT_NE(controls->browser(), nullptr);
    // Closed without a choice: nothing happens.
    controls->browser()->reject();
    // The flag has to be back to false before it is set again below, otherwise the second request
    // would be no change.
    ASSERT_TRUE(spinUntil([&] { return !rig.navigation.browsesTranscriptionModels(); }));
    EXPECT_TRUE(rig.noted.isEmpty());
    rig.navigation.setBrowsesTranscriptionModels(true);
    ASSERT_TRUE(spinUntil([&] { return controls->browser() != nullptr; }));
    Q_EMIT controls->browser()->modelChosen(kWhisper);
    controls->browser()->reject();
    ASSERT_TRUE(spinUntil([&] { return !rig.noted.isEmpty(); }));
    // There is no transcript to replace, so the request goes out without a question, and neither
    // the confirmation flag nor a chosen model is left behind.
    EXPECT_EQ(rig.noted, QStringList{"transcribe " + rig.call + " openai/whisper-1"});
    EXPECT_FALSE(rig.navigation.confirmsTranscribeAgain());
    EXPECT_EQ(rig.navigation.transcriptionModel(), std::nullopt);
}

} // namespace
