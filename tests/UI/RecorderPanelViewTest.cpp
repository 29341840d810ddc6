/*
 * Drives the Mini Recorder's view as a user would and checks its rows, tooltips and enabled
 * buttons in each recorder state. A Panel builds the view over a PanelRig; tests publish states by
 * hand, click what is shown, and read the operations asked for from rig.calls. Those operations
 * are only noted, so a click on Record or Got It doesn't move the state on, and the test publishes
 * the next one itself. The open question or title editor is held in panelState, which both the
 * view and the tests change.
 */
#include "UI/RecorderPanelView.h"

#include "Core/SettingsKeys.h"
#include "PanelRig.h"
#include "Support/QtPrinters.h"
#include "UI/ConsentMessageRow.h"
#include "UI/LevelRows.h"
#include "UI/RecorderPanelState.h"
#include "UI/RecordingNotice.h"
#include "UI/StatusLabel.h"
#include "UI/TitleEditor.h"
#include "UI/WarningList.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;
using State = AppModel::RecorderState;

namespace {

// The rig and panelState come before the view, which is built from them and destroyed ahead of
// them.
struct Panel {
    PanelRig rig;
    RecorderPanelState panelState;
    std::unique_ptr<RecorderPanelView> view;
    QStringList behind;

    // Without all operations, the discard and the recording commands are not given.
    explicit Panel(bool allOperations = true)
    {
        // Acknowledged from the start, so a recording shows its ordinary rows. Tests of the notice
        // set this back to false.
        rig.model().settings().setRecordingNoticeAcknowledged(true);
        RecorderOperations operations = rig.allOperations();
        if (!allOperations) {
            operations.canDiscard = {};
            operations.discard = {};
            operations.commands = nullptr;
        }
        make(std::move(operations));
    }
    void make(RecorderOperations operations)
    {
        // The callback only notes that it was asked; one entry in behind is one request to go
        // behind other windows.
        view = std::make_unique<RecorderPanelView>(rig.model(), panelState, std::move(operations), rig.services,
                                                   [this] { behind.append("sendBehind"); });
        view->show();
    }
    AppModel& model() { return rig.model(); }
    PublishedStates& states() { return rig.states(); }
    // The qualifier is needed: inside Panel the bare name would find this member and not the
    // helper.
    QAbstractButton* button(const QString& text) const { return test::button(view.get(), text); }
    QStringList buttons() const { return buttonTexts(view.get()); }
    QStringList labels() const { return labelTexts(view.get()); }
    bool hasLabel(const QString& text) const { return labels().contains(text); }
    template <typename T>
    T* one() const
    {
        // The first match, or null if there is none. Tests use the null to state that a row is
        // absent, so a result that must exist is asserted before it is used.
        const QList<T*> found = shown<T>(view.get());
        return found.isEmpty() ? nullptr : found.first();
    }
    // For labels whose text changes, such as the timer, which can't be looked up by what they say.
    QLabel* named(const QString& name) const
    {
        for (QLabel* label : shown<QLabel>(view.get()))
            if (label->objectName() == name)
                return label;
        return nullptr;
    }
    void recordFrom(const QDateTime& since) { states().recorder.setState(State::recording(since)); }
};

} // namespace

TEST(RecorderPanelView, StartingOffersToRecordWithRecordDisabled)
{
    Panel panel;
    EXPECT_TRUE(panel.button("Record")->isEnabled());
    EXPECT_EQ(panel.button("Record")->toolTip(), "Start recording your microphone and the system audio");
    click(panel.button("Record"));
    EXPECT_EQ(panel.rig.calls, QStringList{"startRecording"});
    // The click above left the state idle, so the start is published here. The button is then
    // looked up again, not reused from before, as the view may have replaced it.
    panel.states().recorder.setState(State::starting());
    ASSERT_NE(panel.button("Record"), nullptr);
    EXPECT_FALSE(panel.button("Record")->isEnabled());
    EXPECT_EQ(panel.one<QComboBox>()->toolTip(), "The microphone to record along with the system audio");
}

TEST(RecorderPanelView, ARecordingShowsItsTimerFromItsOwnStart)
{
    Panel panel;
    const QDateTime start = panel.rig.clock.now();
    panel.recordFrom(start);
    EXPECT_EQ(panel.model().recorderTitle(), "Recording");
    EXPECT_TRUE(panel.hasLabel("Recording")) << "the title row without a title";
    EXPECT_EQ(panel.named("timer")->text(), "0:00:00");
    // 307 seconds are 5 minutes and 7 seconds, so the timer must read 0:05:07. The rig's clock is
    // moved, so the test doesn't wait.
    advance(panel.rig, 307);
    EXPECT_EQ(panel.named("timer")->text(), "0:05:07");
    click(panel.button("Stop"));
    EXPECT_EQ(panel.rig.calls, QStringList{"stopRecording"});
    EXPECT_EQ(panel.button("Stop")->toolTip(), "Stop and save the recording");
    ASSERT_NE(panel.one<LevelRows>(), nullptr);

    // A start time after the clock's now shows zero, not a negative time.
    panel.recordFrom(panel.rig.clock.now().addSecs(5));
    EXPECT_EQ(panel.named("timer")->text(), "0:00:00");
}

TEST(RecorderPanelView, TheNoticeWaitsForGotItThenTheConsentMessageTakesItsPlace)
{
    Panel panel;
    AppSettings& settings = panel.model().settings();
    settings.setRecordingNoticeAcknowledged(false);
    // Three spaces are not an empty string, yet they trim to one. This checks that a blank message
    // counts as no message.
    settings.setConsentMessage(QStringLiteral("   "));
    panel.recordFrom(panel.rig.clock.now());
    RecordingNotice* notice = panel.one<RecordingNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->confirmButton()->text(), "Got It");
    EXPECT_EQ(notice->confirmButton()->toolTip(), "The notice isn't shown again");
    EXPECT_EQ(panel.button("Cancel"), nullptr) << "this notice has no Cancel";
    click(notice->confirmButton());
    // The click only asks for the acknowledgement. The setting is still false, so the notice stays
    // until the test sets it below.
    EXPECT_EQ(panel.rig.calls, QStringList{"acknowledgeRecordingNotice"});

    settings.setRecordingNoticeAcknowledged(true);
    EXPECT_EQ(panel.one<RecordingNotice>(), nullptr);
    ASSERT_NE(panel.one<ConsentMessageRow>(), nullptr);
    EXPECT_TRUE(panel.hasLabel(settings.consentMessageText()));
    EXPECT_FALSE(settings.consentMessageText().trimmed().isEmpty()) << "the built-in message stands for a blank one";

    settings.setShowConsentMessage(false);
    EXPECT_EQ(panel.one<ConsentMessageRow>(), nullptr);
}

TEST(RecorderPanelView, TheNoticeBeforeTheFirstRecordingCanBeCancelled)
{
    Panel panel;
    // A start before the notice was acknowledged awaits it.
    panel.model().settings().setRecordingNoticeAcknowledged(false);
    // The model's own start is used here, not a published state, because it is what puts the model
    // into waiting for the notice.
    panel.model().startRecording();
    RecordingNotice* notice = panel.one<RecordingNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->confirmButton()->text(), "I Understand, Record");
    EXPECT_EQ(panel.button("Record"), nullptr);
    click(panel.button("Cancel"));
    // Cancel ends the waiting and brings Record back. The empty list of calls at the end shows
    // that no recording was started on the way.
    EXPECT_FALSE(panel.model().awaitingRecordingNotice());
    EXPECT_NE(panel.button("Record"), nullptr);
    EXPECT_TRUE(panel.rig.calls.isEmpty());
}

TEST(RecorderPanelView, SavingAndSavedAndFailedShowTheirRowsWithWarningsLast)
{
    Panel panel;
    panel.states().recorder.setState(State::saving());
    EXPECT_TRUE(panel.hasLabel("Mixing your microphone and the system audio into an .m4a file…"));

    panel.states().recorder.setState(State::saved(kSavedRecording));
    EXPECT_TRUE(panel.hasLabel("2026-12-16 Standup.m4a"));
    for (const char* text : {"Show in File Manager", "Play", "Done"})
        ASSERT_NE(panel.button(text), nullptr) << text;
    click(panel.button("Show in File Manager"));
    click(panel.button("Play"));
    click(panel.button("Done"));
    // The whole list is compared, so the order of the three clicks counts and a call made twice
    // would fail.
    EXPECT_EQ(panel.rig.calls, (QStringList{"showInFileManager " + kSavedRecording, "openFile " + kSavedRecording, "dismissResult"}));

    // Calls add up over the test; without clearing, the three above would be compared again below.
    panel.rig.calls.clear();
    panel.states().recorder.setState(State::failed(QStringLiteral("The microphone is busy.")));
    EXPECT_TRUE(panel.hasLabel("The microphone is busy."));
    EXPECT_EQ(panel.buttons(), QStringList{"Dismiss"});
    // The tracks are set after the failed state is already shown, so the row must gain its button
    // without a new state.
    panel.states().recorder.setKeptTracks(QStringLiteral("/recordings/tracks"));
    EXPECT_EQ(panel.buttons(), (QStringList{"Show Raw Tracks", "Dismiss"}));
    click(panel.button("Show Raw Tracks"));
    EXPECT_EQ(panel.rig.calls, QStringList{"showKeptTracks"});

    panel.states().recorder.setWarnings({AppWarning::make(QStringLiteral("Zoom plays no audio."),
                                                AppWarning::Action::settings(SettingsNavigation::Tab::models))});
    // The rows have to be in place before the layout is walked.
    settle();
    QList<QWidget*> order;
    auto* layout = panel.view->layout();
    for (int index = 0; index < layout->count(); ++index) {
        // Each row sits in a small layout of its own inside the view's layout. Items that aren't
        // layouts give null here, and empty slots are skipped too, so the last entry of order is
        // the last slot that holds a row.
        QLayout* slot = layout->itemAt(index)->layout();
        if (slot && slot->count() && slot->itemAt(0)->widget())
            order.append(slot->itemAt(0)->widget());
    }
    ASSERT_FALSE(order.isEmpty());
    EXPECT_NE(qobject_cast<WarningList*>(order.last()), nullptr) << "the warnings are the last row";
}

TEST(RecorderPanelView, AWarningsSettingsButtonStoresTheTabAndOpensSettingsOnce)
{
    Panel panel;
    panel.states().recorder.setWarnings({AppWarning::make(QStringLiteral("No model can transcribe."),
                                                AppWarning::Action::settings(SettingsNavigation::Tab::models)),
                               AppWarning::make(QStringLiteral("No microphone access."),
                                                AppWarning::Action::privacySettings(Permissions::Pane::microphone))});
    // Of the two actions only the one that opens a settings tab gets a button; the warning about
    // privacy settings is shown without one.
    EXPECT_EQ(panel.button("Open Privacy Settings"), nullptr);
    QAbstractButton* open = panel.button("Open Settings → Models");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->toolTip(), "Open Parleyminder's settings on that tab");
    click(open);
    // The tab is passed on through the stored defaults and not through the call, which names no
    // tab. The list with a single entry shows that settings were opened once.
    EXPECT_EQ(UserDefaults::standard().string(SettingsKeys::settingsTab), "models");
    EXPECT_EQ(panel.rig.calls, QStringList{"showSettings"});
}

TEST(RecorderPanelView, TheHideButtonSaysRecordingContinuesOnlyWhileRecording)
{
    const struct {
        State state;
        const char* help;
    } cases[] = {
        {State::idle(), "Hide the Mini Recorder"},
        {State::recording(QDateTime::currentDateTimeUtc()), "Hide the Mini Recorder (recording continues)"},
        {State::saving(), "Hide the Mini Recorder"},
        {State::saved(kSavedRecording), "Hide the Mini Recorder"},
    };
    // One panel goes through all the states in turn, so the text must also change back when saving
    // follows recording.
    Panel panel;
    for (const auto& test : cases) {
        panel.states().recorder.setState(test.state);
        QStringList helps;
        for (QAbstractButton* button : shown<QAbstractButton>(panel.view.get()))
            helps.append(button->toolTip());
        // The tooltips of all the buttons are gathered and searched, so the test doesn't depend on
        // where the hide button stands. The function behind the text is then checked against the
        // same table.
        EXPECT_TRUE(helps.contains(test.help)) << test.help;
        EXPECT_EQ(RecorderPanelViewModel::hideHelp(test.state), test.help);
    }
}

TEST(RecorderPanelView, ReturnWithABlankTitleStillTriesTheRenameAndShowsItsProblem)
{
    Panel panel;
    // The rig hands this title to the editor when Rename is clicked, and the next line makes the
    // attempt fail.
    panel.rig.titleToRename = QStringLiteral("   ");
    panel.rig.renameFails = true;
    panel.states().recorder.setState(State::saved(kSavedRecording));
    QAbstractButton* rename = nullptr;
    // This button is found by its accessible name, not its text.
    for (QAbstractButton* button : shown<QAbstractButton>(panel.view.get()))
        if (button->accessibleName() == "Rename")
            rename = button;
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->toolTip(), "Rename the recording");
    click(rename);
    TitleEditor* editor = panel.one<TitleEditor>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->field()->text(), "   ");
    // The button is disabled for a blank title, but Return doesn't go through the button, so it
    // still tries and gets a reason to show.
    EXPECT_FALSE(editor->renameButton()->isEnabled());
    for (const char* hidden : {"Show in File Manager", "Play", "Done", "Discard Recording"})
        EXPECT_EQ(panel.button(hidden), nullptr) << hidden;
    QTest::keyClick(editor->field(), Qt::Key_Return);
    // One space after the word and three from the title make four. The title is handed over as
    // typed, not trimmed.
    EXPECT_EQ(panel.rig.calls, QStringList{"rename    "});
    ASSERT_NE(editor->problem(), nullptr);
    EXPECT_EQ(editor->problem()->text(), "The title can't be empty.");
    // The same pointer, not just some editor: a rebuilt one would lose the text and the cursor.
    EXPECT_EQ(panel.one<TitleEditor>(), editor) << "the editor stays open";

    // The keys go in after the three blanks already there, so the field holds "   Standup" and the
    // next call has four spaces before the name.
    QTest::keyClicks(editor->field(), "Standup");
    EXPECT_EQ(editor->problem(), nullptr) << "typing clears the problem";
    EXPECT_TRUE(editor->renameButton()->isEnabled());
    panel.rig.renameFails = false;
    QTest::keyClick(editor->field(), Qt::Key_Return);
    EXPECT_EQ(panel.rig.calls.last(), "rename    Standup");
    // A rename that succeeds clears the edited title, which closes the editor and brings the saved
    // buttons back.
    EXPECT_FALSE(panel.panelState.editedTitle());
    EXPECT_EQ(panel.one<TitleEditor>(), nullptr);
    EXPECT_NE(panel.button("Done"), nullptr);
}

TEST(RecorderPanelView, TheDiscardQuestionAndTheTitleEditorCloseEachOtherAndOnAStateChange)
{
    Panel panel;
    panel.recordFrom(panel.rig.clock.now());
    QAbstractButton* discard = panel.button("Discard Recording");
    ASSERT_NE(discard, nullptr);
    EXPECT_EQ(discard->toolTip(), "Stop without saving");
    click(discard);
    EXPECT_TRUE(panel.panelState.confirmingDiscard());
    EXPECT_TRUE(panel.hasLabel("Discard this recording? It stops, and what's been recorded goes to the Trash."));
    for (QAbstractButton* button : shown<QAbstractButton>(panel.view.get()))
        EXPECT_NE(button->accessibleName(), "Rename") << "no rename while the question is open";

    // Opening the editor must close the question, and below, opening the question must close the
    // editor, so the two are never open together.
    panel.panelState.editTitle(QStringLiteral("Standup"));
    EXPECT_FALSE(panel.panelState.confirmingDiscard());
    EXPECT_NE(panel.one<TitleEditor>(), nullptr);
    EXPECT_EQ(panel.button("Discard Recording"), nullptr) << "no discard row while the editor is open";

    panel.panelState.confirmDiscard();
    EXPECT_FALSE(panel.panelState.editedTitle());
    // Both are also dropped when the recorder's state changes, so a question about one recording
    // can't stay open over the next state. The lines below check the same for the editor.
    panel.states().recorder.setState(State::saving());
    EXPECT_FALSE(panel.panelState.confirmingDiscard());

    panel.states().recorder.setState(State::saved(kSavedRecording));
    panel.panelState.editTitle(QStringLiteral("x"));
    panel.states().recorder.setState(State::idle());
    EXPECT_FALSE(panel.panelState.editedTitle());
}

TEST(RecorderPanelView, DiscardAsksFirstAndRunsOnlyWhileAllowed)
{
    Panel panel;
    panel.states().recorder.setState(State::saved(kSavedRecording));
    EXPECT_EQ(panel.button("Discard Recording")->toolTip(), "Move it to the Trash, with its transcript");
    click(panel.button("Discard Recording"));
    EXPECT_TRUE(panel.hasLabel(
        "Discard this recording? It goes to the Trash with its transcript, if any, and isn't transcribed."));
    // The flag changes after the question was opened and nothing is published, so Discard is still
    // there to click. Whether it may run has to be asked again at the click.
    panel.rig.canDiscard = false;
    click(panel.button("Discard"));
    EXPECT_TRUE(panel.rig.calls.isEmpty()) << "a job started since the question";
    panel.rig.canDiscard = true;
    // The refused click left the question open, which is why Discard can be found and clicked a
    // second time.
    click(panel.button("Discard"));
    EXPECT_EQ(panel.rig.calls, QStringList{"discard"});
}

TEST(RecorderPanelView, WhileAJobRunsRenameAndDiscardAreDisabledWithTheirReasons)
{
    Panel panel;
    // Set before the saved state is published, so the row is built with the answer already no.
    panel.rig.canDiscard = false;
    panel.states().recorder.setState(State::saved(kSavedRecording));
    QAbstractButton* discard = panel.button("Discard Recording");
    EXPECT_FALSE(discard->isEnabled());
    EXPECT_EQ(discard->toolTip(), "Can't discard while the transcript or an answer to a prompt is being written");
    // Without this flag the test would pass if no Rename button were shown, since the loop would
    // check nothing.
    bool sawRename = false;
    for (QAbstractButton* button : shown<QAbstractButton>(panel.view.get())) {
        if (button->accessibleName() != "Rename")
            continue;
        sawRename = true;
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->toolTip(), "Can't rename while the transcript or an answer to a prompt is being written");
    }
    EXPECT_TRUE(sawRename);
}

TEST(RecorderPanelView, OperationsNotGivenLeaveTheirControlsDisabled)
{
    // With false, canDiscard and discard are empty and commands is null. Their buttons are still
    // shown but disabled, while Done, whose operation is given, works.
    Panel panel(false);
    panel.states().recorder.setState(State::saved(kSavedRecording));
    EXPECT_FALSE(panel.button("Discard Recording")->isEnabled());
    EXPECT_TRUE(panel.button("Done")->isEnabled());
    EXPECT_FALSE(panel.button("Transcribe")->isEnabled());
}

TEST(RecorderPanelView, TheSendBehindButtonAsksTheController)
{
    Panel panel;
    // If no button has this name nothing is clicked and the list stays empty, so the last line
    // fails. Two such buttons would add two entries and fail as well.
    for (QAbstractButton* button : shown<QAbstractButton>(panel.view.get()))
        if (button->accessibleName() == "Send the Mini Recorder behind other windows")
            click(button);
    EXPECT_EQ(panel.behind, QStringList{"sendBehind"});
}
