// The Mini Recorder on a saved recording whose transcription starts and ends while it is shown:
// rename and discard follow the recording's own road (its canDiscard and rename), not a value
// read once when the rows were made.

#include "AppModelJobsSupport.h"
#include "App/RecorderResult.h"
#include "App/RecordingRoad.h"
#include "PanelRig.h"
#include "Support/HeldStep.h"
#include "Support/ImmutableFile.h"
#include "Support/QtPrinters.h"
#include "UI/RecorderPanelState.h"
#include "UI/RecorderPanelView.h"
#include "UI/StatusLabel.h"
#include "UI/TitleEditor.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>

namespace pm {
namespace {

using namespace test;
using Kind = AppModel::TranscriptionState::Kind;

// Both sentences are compared in full. The one for renaming is expected twice, as the tooltip of a
// disabled button and as the problem shown in the title editor.
const QString kCantDiscard = QStringLiteral("Can't discard while the transcript or an answer to a prompt is being written");
const QString kCantRename = QStringLiteral("Can't rename while the transcript or an answer to a prompt is being written");

// The panel over the rig's model and a road of that model's own; each transcription's engine
// is held until the check lets it go, and then fails.
struct JobsPanel {
    // Everything that decides how a transcription runs is set before the view exists. The
    // recording is announced last, so the view gets it as a change while it is shown.
    JobsPanel()
    {
        rig.app.secrets->write(QStringLiteral("or-key"), Credential::openRouter);
        model().settings().setTranscriptionModel(kWhisper);
        model().settings().setRecordingNoticeAcknowledged(true);
        rig.app.speechEngine = [this](const ModelChoice&) -> std::unique_ptr<SpeechEngine> {
            HeldStep* step = nullptr;
            {
                // The closing flag is read and the step added under one lock. An engine is thus
                // either in the list before the destructor lets the steps go, or sees the flag and
                // doesn't wait.
                std::lock_guard lock(m_mutex);
                if (m_closing)
                    throw ScriptedFailure(QStringLiteral("The check is over."));
                step = &m_steps.emplace_back();
            }
            // Outside the lock, since this blocks: holding the mutex here would keep holds() and
            // letGo() waiting for ever. The pointer stays good although other engines may add
            // steps meanwhile.
            step->hold();
            throw ScriptedFailure(QStringLiteral("The engine stopped."));
        };
        RecordingRoad::Services services;
        services.hardware = &rig.app.hardware;
        services.countdowns = rig.ticks.start();
        road = std::make_unique<RecordingRoad>(model(), states().recorder, std::move(services));
        RecorderOperations operations = rig.allOperations();
        // This and the next two ask the road's result at each call, so the answer changes as a
        // transcription starts or ends.
        operations.canDiscard = [this] { return road->result().canDiscard(); };
        operations.titleToRename = [this] { return road->result().titleToRename(); };
        operations.renameRecording = [this](const QString& title, const RecorderOperations::RenameDone& done) {
            road->result().renameRecording(title, done);
        };
        view = std::make_unique<RecorderPanelView>(model(), panelState, std::move(operations), rig.services,
                                                   std::function<void()>());
        view->show();
        states().recorder.setState(AppModel::RecorderState::saved(folder.audio()));
    }

    // A transcription whose engine is made after this doesn't wait, so the model can end its jobs.
    ~JobsPanel()
    {
        {
            // The lock ends with this block, because letGo() takes the same mutex and std::mutex
            // can't be locked twice by one thread.
            std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        letGo();
    }

    AppModel& model() { return rig.model(); }
    PublishedStates& states() { return rig.states(); }

    // Once `count` engines are held, the worker threads having reached them.
    bool holds(size_t count)
    {
        std::lock_guard lock(m_mutex);
        // Counts the steps that have started, not the length of the list, as a step is added
        // shortly before its engine begins to wait. The count has to match exactly.
        return size_t(std::count_if(m_steps.cbegin(), m_steps.cend(),
                                    [](const HeldStep& step) { return step.started(); })) == count;
    }

    // Lets every held engine go on (to its failure).
    void letGo()
    {
        // Reaches only the steps already in the list; an engine made afterwards would still wait.
        // Tests therefore wait for holds() first. Steps let go before are told again, as happens
        // in the destructor.
        std::lock_guard lock(m_mutex);
        for (HeldStep& step : m_steps)
            step.letGo();
    }

    bool transcriptionRuns()
    {
        // The transcriptions are kept under standardized paths, so the path is brought into that
        // form for the lookup. A recording with no entry counts as not running.
        const auto state = model().transcriptions().constFind(FilePaths::standardized(folder.audio()));
        return state != model().transcriptions().cend() && state->kind == Kind::running;
    }

    QAbstractButton* discard() const { return button(view.get(), QStringLiteral("Discard Recording")); }
    // Goes by the accessible name, where discard() goes by the button's label. Gives null if no
    // such button is shown.
    QAbstractButton* rename() const
    {
        for (QAbstractButton* candidate : shown<QAbstractButton>(view.get()))
            if (candidate->accessibleName() == QStringLiteral("Rename"))
                return candidate;
        return nullptr;
    }

    // The state of rename and discard as the user sees it after the event loop's turn.
    QStringList controls() const
    {
        // Changes of state reach the buttons through the event loop, so it turns once before they
        // are read.
        QCoreApplication::processEvents();
        QStringList seen;
        // Rename first, then discard; kAllowed and kRefused list them in the same order.
        for (QAbstractButton* control : {rename(), discard()}) {
            // A button that isn't there becomes the word "missing", so the comparison fails with a
            // readable list instead of a crash.
            if (!control) {
                seen.append(QStringLiteral("missing"));
                continue;
            }
            seen.append((control->isEnabled() ? QStringLiteral("enabled: ") : QStringLiteral("disabled: ")) +
                        control->toolTip());
        }
        return seen;
    }

private:
    // First, so that they outlive the model, which joins the jobs holding them.
    std::mutex m_mutex;
    // A deque because adding at its end leaves the steps already there in place, and waiting
    // engines hold pointers to them.
    std::deque<HeldStep> m_steps;
    // Read and written under m_mutex.
    bool m_closing = false;

public:
    // The members from here on are destroyed in reverse: the view goes before the state, the road
    // and the rig that it was given.
    PanelRig rig;
    RecordingsFolder folder;
    std::unique_ptr<RecordingRoad> road;
    RecorderPanelState panelState;
    std::unique_ptr<RecorderPanelView> view;
};

const QStringList kAllowed{QStringLiteral("enabled: Rename the recording"),
                           QStringLiteral("enabled: Move it to the Trash, with its transcript")};
const QStringList kRefused{QStringLiteral("disabled: ") + kCantRename, QStringLiteral("disabled: ") + kCantDiscard};

TEST(RecorderPanelJobs, RenameAndDiscardFollowATranscriptionThatStartsAndEndsWhileShown)
{
    JobsPanel panel;
    EXPECT_EQ(panel.controls(), kAllowed);

    panel.model().transcribe(panel.folder.audio());
    // Running is expected as soon as transcribe() returns, before any worker thread has reached
    // the engine.
    ASSERT_TRUE(panel.transcriptionRuns());
    EXPECT_EQ(panel.controls(), kRefused) << "the transcript is being written";

    // Without this wait letGo() could come before the engine's step is in the list, and the engine
    // would then stay held.
    ASSERT_TRUE(spinUntil([&] { return panel.holds(1); }));
    panel.letGo();
    ASSERT_TRUE(spinUntil([&] { return !panel.transcriptionRuns(); }));
    EXPECT_EQ(panel.controls(), kAllowed) << "the transcription ended";

    // A countdown leaves both allowed; its end starts the transcription.
    panel.model().startCountdown(FilePaths::standardized(panel.folder.audio()),
                                 panel.rig.app.clock.now().addSecs(30));
    EXPECT_EQ(panel.controls(), kAllowed) << "a pending countdown doesn't prevent a discard";
    // Exactly the 30 seconds the countdown was set to. The transcription it starts is left
    // running, and the panel's destructor ends it.
    panel.rig.app.jobCountdowns.advance(30);
    ASSERT_TRUE(panel.transcriptionRuns());
    EXPECT_EQ(panel.controls(), kRefused) << "the countdown ended while the panel was shown";
}

TEST(RecorderPanelJobs, ARenameCommittedWhileATranscriptIsWrittenKeepsTheEditorOpenAndSaysWhy)
{
    JobsPanel panel;
    click(panel.rename());
    TitleEditor* editor = nullptr;
    // value(0) gives null for an empty list, so this goes on until an editor is shown, and leaves
    // it in the variable.
    ASSERT_TRUE(spinUntil([&] { return (editor = shown<TitleEditor>(panel.view.get()).value(0)) != nullptr; }));
    // The title alone, without the date and time in the file's name. The rename at the end keeps
    // those and puts "Weekly" after them.
    EXPECT_EQ(editor->field()->text(), "Call");

    panel.model().transcribe(panel.folder.audio());
    ASSERT_TRUE(panel.transcriptionRuns());
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->renameButton()->isEnabled());
    EXPECT_EQ(editor->renameButton()->toolTip(), kCantRename);

    editor->field()->selectAll();
    QTest::keyClicks(editor->field(), "Weekly");
    // Return commits even though the button is disabled, so the refusal has to come from the
    // rename itself.
    QTest::keyClick(editor->field(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // The same object as before, not a new editor opened after the old one closed.
    ASSERT_EQ(shown<TitleEditor>(panel.view.get()).value(0), editor) << "the refused rename left the editor open";
    ASSERT_NE(editor->problem(), nullptr);
    EXPECT_EQ(editor->problem()->text(), kCantRename);
    EXPECT_TRUE(QFileInfo::exists(panel.folder.audio())) << "nothing was renamed";

    ASSERT_TRUE(spinUntil([&] { return panel.holds(1); }));
    panel.letGo();
    ASSERT_TRUE(spinUntil([&] { return !panel.transcriptionRuns(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->renameButton()->isEnabled());
    // The field still holds "Weekly", so the same commit is tried again, and this time nothing
    // stands in its way.
    QTest::keyClick(editor->field(), Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] { return shown<TitleEditor>(panel.view.get()).isEmpty(); }));
    EXPECT_TRUE(QFileInfo::exists(panel.folder.file(QStringLiteral("2025-03-04 10.30 Weekly.m4a"))));
}

} // namespace


TEST(RecorderPanelJobs, ARenameTheDiskRefusesKeepsTheEditorOpenWithTheFailure)
{
    JobsPanel panel;
    click(panel.rename());
    // Becomes null if the editor is deleted, so an editor that wrongly closes can be noticed
    // without touching freed memory.
    QPointer<TitleEditor> editor;
    ASSERT_TRUE(spinUntil([&] { return (editor = shown<TitleEditor>(panel.view.get()).value(0)) != nullptr; }));
    {
        // The file is locked for this block only. The lock is released at its end, also when the
        // skip or a failed assertion leaves the test early.
        const test::ImmutableFile locked(panel.folder.audio());
        if (!locked.isSet())
            GTEST_SKIP() << "the immutable attribute can't be set here";
        editor->field()->selectAll();
        QTest::keyClicks(editor->field(), "Weekly");
        QTest::keyClick(editor->field(), Qt::Key_Return);
        // Also stops when the editor is gone, so that a wrong close is reported by the checks
        // below and not by a wait that runs out.
        ASSERT_TRUE(spinUntil([&] { return !editor || editor->problem() != nullptr; }));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.panelState.editedTitle(), "Weekly") << "the failed rename left the editor open";
    ASSERT_TRUE(panel.panelState.renameProblem());
    EXPECT_FALSE(panel.panelState.renameProblem()->isEmpty());
    ASSERT_TRUE(editor);
    // The view still shows the editor that was opened at the start, with the typed title kept in
    // the panel's state.
    EXPECT_EQ(shown<TitleEditor>(panel.view.get()).value(0), editor.data());
    EXPECT_TRUE(QFileInfo::exists(panel.folder.audio())) << "nothing was renamed";
    EXPECT_FALSE(QFileInfo::exists(panel.folder.file(QStringLiteral("2025-03-04 10.30 Weekly.m4a"))));
}

} // namespace pm
