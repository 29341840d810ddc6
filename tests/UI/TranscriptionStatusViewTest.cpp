/*
 * Drives the status view of one saved recording through its transcription states and checks the
 * buttons, texts and bars it shows. In the tests a state is set in the rig's model, the view's
 * widgets are read, and a click is checked by the command it leaves in the rig's list of calls.
 * That list keeps growing as long as its rig lives, so an expectation names every call since the
 * rig was made. The last test builds a view of its own, as it needs another spelling of the
 * recording's path.
 */
#include "UI/TranscriptionStatusView.h"

#include "ModelChoices.h"
#include "PanelRig.h"
#include "Support/QtPrinters.h"
#include "UI/AnalysisStatusRow.h"
#include "UI/Spinner.h"
#include "UI/TranscriptionModelPicker.h"

#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using TState = AppModel::TranscriptionState;
using Kind = TState::Kind;

namespace {

struct Status {
    // Declared before the view and so destroyed after it: the view is built with this rig's model,
    // services and the address of its commands.
    PanelRig rig;
    std::unique_ptr<TranscriptionStatusView> view;

    Status()
    {
        view = std::make_unique<TranscriptionStatusView>(rig.model(), kSavedRecording, std::function<void()>(),
                                                         &rig.commands, rig.services);
        // In Qt a child widget becomes visible only once its window is shown.
        view->show();
    }
    // The state goes into the model and not to the view, so that each test also covers how the
    // view learns of it.
    void set(const std::optional<TState>& state) { rig.states().transcriptions.setTranscription(kSavedRecording, state); }
    QStringList buttons() const { return buttonTexts(view.get()); }
    QStringList labels() const { return labelTexts(view.get()); }
    QAbstractButton* button(const QString& text) const { return test::button(view.get(), text); }
    // Finds the label by object name, as its text changes with the time left. Without such a label
    // the result is an empty string, so that a comparison fails with a readable message.
    QString countdown() const
    {
        for (QLabel* label : shown<QLabel>(view.get()))
            if (label->objectName() == "countdown")
                return label->text();
        return {};
    }
};

// Takes a moment, not a duration: callers derive it from the rig's clock, so that advancing that
// clock uses up the time left.
TState countdown(const QDateTime& until)
{
    TState state;
    state.kind = Kind::countdown;
    state.until = until;
    return state;
}

// The message is the same for every failure; the three optional values decide which buttons are
// expected. The model is left unset, and a test that needs one sets it on the result.
TState failed(std::optional<SettingsNavigation::Tab> tab, std::optional<AccountLink> link,
              std::optional<ModelChoice> suggestion = std::nullopt)
{
    TState state;
    state.kind = Kind::failed;
    state.message = QStringLiteral("The key was refused.");
    state.settingsTab = tab;
    state.accountLink = link;
    state.suggestion = suggestion;
    return state;
}

} // namespace

TEST(TranscriptionStatusView, TheCountdownRoundsTheTimeLeftUpAndStopsAtZero)
{
    Status status;
    const QDateTime now = status.rig.clock.now();
    // 59.2 s left round up to 60, shown as 1:00; rounding down would give 0:59.
    status.set(countdown(now.addMSecs(59200)));
    EXPECT_EQ(status.countdown(), "Transcription in 1:00");
    // 59.2 - 58.8 leaves 0.4 s, which must still read 0:01, so that zero is never shown while time
    // remains.
    advance(status.rig, 58.8);
    EXPECT_EQ(status.countdown(), "Transcription in 0:01") << "0.4 s left";
    // Now 0.6 s past the moment, and 5.6 s after the next step: the text must neither turn
    // negative nor count up again.
    advance(status.rig, 1.0);
    EXPECT_EQ(status.countdown(), "Transcription in 0:00");
    advance(status.rig, 5.0);
    EXPECT_EQ(status.countdown(), "Transcription in 0:00");
    // The state is still a countdown, though its time has passed, so both buttons remain. The
    // first click only records a call and leaves the second button in place.
    click(status.button("Transcribe Now"));
    click(status.button("Don't Transcribe"));
    // With no model chosen the call says "default" where other tests expect a model's name.
    EXPECT_EQ(status.rig.calls, (QStringList{"transcribe " + kSavedRecording + " default", "cancelTranscription " + kSavedRecording}));
}

TEST(TranscriptionStatusView, ARunningTranscriptionShowsABarWithAFractionElseASpinner)
{
    Status status;
    TState running;
    running.kind = Kind::running;
    running.progress = TranscriptionProgress::transcribingParts(1, 4);
    status.set(running);
    ASSERT_TRUE(running.progress.fraction());
    QList<QProgressBar*> bars = shown<QProgressBar>(status.view.get());
    ASSERT_EQ(bars.size(), 1);
    // The spinner is found as a QProgressBar too, so the object name alone tells the two apart.
    EXPECT_NE(bars.first()->objectName(), Spinner::kName);
    EXPECT_EQ(bars.first()->accessibleName(), running.progress.label());
    EXPECT_NE(status.button("Cancel"), nullptr);

    running.progress = TranscriptionProgress::preparing();
    status.set(running);
    // Looked up again, since a new state may bring other widgets than those found before.
    bars = shown<QProgressBar>(status.view.get());
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.first()->objectName(), Spinner::kName);
    EXPECT_TRUE(status.labels().contains(running.progress.label()));
}

TEST(TranscriptionStatusView, AFailureOffersTheFirstFixItHas)
{
    const AccountLink link{QStringLiteral("Add Credits"), QUrl(QStringLiteral("https://openrouter.ai/credits"))};
    // Ordered by precedence: the tab wins over a link that is also set, the link is offered when
    // there is no tab, and with neither the button leads to the activity. "Try Again" stays second
    // in all three.
    const struct {
        const char* what;
        TState state;
        QStringList buttons;
        const char* click;
        const char* call;
    } cases[] = {
        {"a tab and a link", failed(SettingsNavigation::Tab::models, link), {"Set Up a Model…", "Try Again"},
         "Set Up a Model…", "showSettings"},
        {"a link", failed(std::nullopt, link), {"Add Credits", "Try Again"}, "Add Credits",
         "openURL https://openrouter.ai/credits"},
        {"neither", failed(std::nullopt, std::nullopt), {"Show in Activity", "Try Again"}, "Show in Activity",
         "showActivity 2026-12-16 Standup"},
    };
    for (const auto& test : cases) {
        // A new rig for each case, so that its list of calls holds just the one click.
        Status status;
        status.set(test.state);
        QStringList buttons = status.buttons();
        // Leaves out the button that names the default model, so that the table lists only the
        // failure's own buttons.
        buttons.removeIf([](const QString& text) { return text.startsWith("Default:"); });
        EXPECT_EQ(buttons, test.buttons) << test.what;
        EXPECT_TRUE(status.labels().contains("The key was refused.")) << test.what;
        EXPECT_EQ(shown<TranscriptionModelPicker>(status.view.get()).size(), 1) << test.what;
        click(status.button(test.click));
        EXPECT_EQ(status.rig.calls, QStringList{test.call}) << test.what;
    }
}

TEST(TranscriptionStatusView, ASuggestionReplacesThePickerAndTryAgain)
{
    Status status;
    status.set(failed(std::nullopt, std::nullopt, kVoxtral));
    const QString title = "Transcribe With " + status.view->displayName(kVoxtral);
    // Stops here if the button is missing, before it is clicked, and prints the buttons that were
    // found.
    ASSERT_NE(status.button(title), nullptr) << status.buttons().join('|').toStdString();
    EXPECT_EQ(status.button("Try Again"), nullptr);
    EXPECT_TRUE(shown<TranscriptionModelPicker>(status.view.get()).isEmpty());
    click(status.button(title));
    EXPECT_EQ(status.rig.calls, QStringList{"transcribe " + kSavedRecording + " " + kVoxtral.model});
}

TEST(TranscriptionStatusView, TryAgainRunsTheModelThatFailed)
{
    Status status;
    TState state = failed(std::nullopt, std::nullopt);
    // The failed state carries the model it ran with. The view takes it as its choice, and "Try
    // Again" sends that choice.
    state.model = kVoxtral;
    status.set(state);
    EXPECT_EQ(status.view->choice().model(), kVoxtral);
    click(status.button("Try Again"));
    EXPECT_EQ(status.rig.calls, QStringList{"transcribe " + kSavedRecording + " " + kVoxtral.model});
}

TEST(TranscriptionStatusView, NoStateAndCancelledDifferOnlyInTheirFirstText)
{
    Status status;
    EXPECT_TRUE(status.labels().contains("Not transcribed"));
    // Kept across the change of model below: the tooltip must change on this same button.
    QAbstractButton* transcribe = status.button("Transcribe");
    ASSERT_NE(transcribe, nullptr);
    const QString defaultName = status.view->displayName(status.rig.model().settings().transcriptionModel());
    EXPECT_EQ(transcribe->toolTip(), "Transcribe this recording with " + defaultName);
    status.view->choice().setModel(kVoxtral);
    settle();
    EXPECT_EQ(transcribe->toolTip(), "Transcribe this recording with " + status.view->displayName(kVoxtral));
    click(transcribe);
    EXPECT_EQ(status.rig.calls, QStringList{"transcribe " + kSavedRecording + " " + kVoxtral.model});

    TState cancelled;
    cancelled.kind = Kind::cancelled;
    status.set(cancelled);
    EXPECT_TRUE(status.labels().contains("Transcription cancelled"));
    EXPECT_FALSE(status.labels().contains("Not transcribed"));
    EXPECT_NE(status.button("Transcribe"), nullptr);
}

TEST(TranscriptionStatusView, ADoneTranscriptOpensNamesSpeakersAndShowsTheAnswerRow)
{
    Status status;
    TState done;
    done.kind = Kind::done;
    // "Open" passes on this path of the transcript, while "Name Speakers…" passes the recording's.
    done.url = QStringLiteral("/recordings/2026-12-16 Standup.md");
    status.set(done);
    EXPECT_TRUE(status.labels().contains("Transcript saved"));
    click(status.button("Open"));
    click(status.button("Name Speakers…"));
    EXPECT_EQ(status.rig.calls, (QStringList{"openFile " + done.url, "showSpeakers " + kSavedRecording}));
    EXPECT_EQ(shown<AnalysisStatusRow>(status.view.get()).size(), 1);
}

TEST(TranscriptionStatusView, FindsTheStateOfAnEquivalentPath)
{
    PanelRig rig;
    // "/./" adds nothing and "x/.." cancels out, which leaves "/recordings/2026-12-16
    // Standup.m4a". The state is stored under kSavedRecording, so a plain comparison of the two
    // strings would not find it.
    TranscriptionStatusView view(rig.model(), QStringLiteral("/recordings/./x/../2026-12-16 Standup.m4a"), {},
                                 &rig.commands, rig.services);
    TState cancelled;
    cancelled.kind = Kind::cancelled;
    rig.states().transcriptions.setTranscription(kSavedRecording, cancelled);
    EXPECT_EQ(view.state(), cancelled);
}
