/*
 * Drives the real speaker-naming sheet with clicks and keys, and checks its rows, its buttons and
 * what it hands back when it closes. The rig opens a sheet on a transcript in its own folder, with
 * fake players and countdowns, and collects the sheet's answers: nothing for a cancelled or closed
 * sheet, file revisions for a saved one. Reading and saving happen beside the main thread and
 * widgets may refresh a turn later, so the tests spin the event loop until a state is reached.
 * Some hold a read on purpose to look at the sheet in between.
 */
#include "SpeakerNaming/SpeakerNamingView.h"

#include "SpeakerNaming/SpeakerNamingPlayButton.h"
#include "SpeakerNaming/SpeakerNamingRow.h"
#include "SpeakerNamingRig.h"
#include "Support/FocusWalk.h"
#include "UI/KeyboardAccess.h"
#include "Foundation/MainQueue.h"
#include "Platform/TextFiles.h"
#include "Support/HeldStep.h"
#include "Support/ManySpeakers.h"
#include "Support/QtPrinters.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/EmptyStateView.h"
#include "UI/LazyRowList.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace pm;
using namespace pm::test;

namespace {

using Finished = QList<std::optional<QList<FileRevision>>>;

// Must outlive the sheets it opens: their finish callback and their recorder capture the rig by
// pointer, and they are handed its notification centre. The tests therefore declare the rig before
// the view, so that it is destroyed after it.
struct ViewRig : SpeakerNamingRig {
    // Opened, its transcript read through `read` when given.
    std::unique_ptr<SpeakerNamingView> opened(const QString& audio, SpeakerNamingModel::ReadText read = {})
    {
        // Playback gets the rig's players and countdowns, so a sample moves on only when a test
        // advances them, never with real time.
        SpeakerNamingView::Services services{recentNames, &center, recorder(),
                                             SpeakerNamingModel::Playback{players.opener(), countdowns.start()},
                                             std::move(read)};
        auto view = std::make_unique<SpeakerNamingView>(
            transcriptPath(), audio, [this](const std::optional<QList<FileRevision>>& revisions) { finished.append(revisions); },
            std::move(services));
        view->open();
        // An EXPECT rather than an ASSERT, because GoogleTest's ASSERT macros return without a
        // value and so can't be used in a function that returns the view. On return the load may
        // still be under way.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }
    std::unique_ptr<SpeakerNamingView> open(const QString& audio, SpeakerNamingModel::ReadText read = {})
    {
        auto view = opened(audio, std::move(read));
        // A load that failed counts as loaded too, so this also returns for a transcript that is
        // absent or unreadable.
        EXPECT_TRUE(spinUntil([&] { return view->model().isLoaded(); }));
        return view;
    }
    std::unique_ptr<SpeakerNamingView> open() { return open(audioPath()); }

    // One entry for each call of the finish callback. Comparing the whole list with a single entry
    // therefore also proves that the sheet answered exactly once.
    Finished finished;
};

// Reads the transcript from disk, holding the read on the given step when it is made beside
// the main thread.
SpeakerNamingModel::ReadText heldBeside(HeldStep& held)
{
    // Holding on the main thread would block the event loop the test needs to go on and let the
    // step go. The step is captured by reference, so it has to outlive the reads; tests declare it
    // before the view.
    return [&held](const QString& path) {
        if (!MainQueue::isMainThread())
            held.hold();
        return TextFiles::readUTF8OrThrow(path);
    };
}

// Whether any label of the widget shows exactly this text.
bool shows(const QWidget& widget, const QString& text)
{
    // Visibility is judged relative to the given widget, so a label hidden inside it doesn't
    // count, whether or not the widget itself is on screen.
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (label->isVisibleTo(&widget) && label->text() == text)
            return true;
    return false;
}

} // namespace

TEST(SpeakerNamingView, ATimedTranscriptWithItsRecordingPlaysSamplesWithAProgressRing)
{
    ViewRig rig;
    SpeakerNamingRig::makeRecording(rig.audioPath(), 30);
    // Registered with the fake players at the same 30 s as the file on disk, so that playback
    // agrees with the lengths the rows show.
    rig.players.addFile(rig.audioPath(), 30);
    SpeakerNamingRig::write(rig.transcriptPath(), timedTranscript().toUtf8());
    const auto view = rig.open();
    EXPECT_GE(view->width(), SpeakerNamingView::kMinimumSize.width());
    EXPECT_EQ(view->minimumSize(), SpeakerNamingView::kMinimumSize);
    EXPECT_TRUE(view->isSizeGripEnabled());
    ASSERT_EQ(view->rows().size(), 2);
    EXPECT_TRUE(shows(*view, "Listen to each speaker, then type their name. A name left empty keeps its label; speakers "
                             "given the same name are merged."));
    SpeakerNamingRow& row = *view->rows()[0];
    ASSERT_TRUE(row.playButton());
    // The first line starts at 0 s and the next at 4 s, hence a sample of 4 s. Speaker 1 talks
    // from 0 to 10 s and from 20 to 30 s: 2 turns and 20 of 30 s, or 67%.
    EXPECT_EQ(row.caption()->text(), "Sample 1 of 3 · at 00:00:00 · 4 s");
    EXPECT_EQ(row.stats()->text(), "2 turns · about 20 s · 67% of the talk");
    EXPECT_EQ(row.stats()->toolTip(), "Measured from the timestamps");
    EXPECT_EQ(row.playButton()->toolTip(), "Play a sample of Speaker 1");

    QTest::mouseClick(row.playButton(), Qt::LeftButton);
    ASSERT_TRUE(row.playButton()->isPlaying());
    // The button's playing state is required straight after the click, while its tooltip is given
    // some turns of the event loop to follow.
    EXPECT_TRUE(spinUntil([&] { return row.playButton()->toolTip() == "Stop"; }));
    EXPECT_FALSE(view->rows()[1]->playButton()->isPlaying());
    // The player is moved 2 s into the 4 s sample, then one tick is let through for the progress
    // to be taken: 2 / 4 = 0.5.
    rig.players.advance(2);
    rig.countdowns.advance(ClipPlayer::kTickSeconds);
    EXPECT_NEAR(view->model().player().progress(), 0.5, 0.02);
    saveScreenshot(*view, "speakers-timed-playing");

    // Pressed while the first sample plays, so playback moves on with the row. Clip ids count from
    // 0, which makes the second sample's id 1.
    QTest::mouseClick(row.nextSample(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return row.caption()->text() == "Sample 2 of 3 · at 00:00:04 · 6 s"; }));
    EXPECT_EQ(view->model().player().clip()->id, 1);
    QTest::mouseClick(row.playButton(), Qt::LeftButton);
    EXPECT_FALSE(view->model().player().clip()) << "pressing the playing sample stops it";

    // Started again so that a sample is playing when the sheet is rejected.
    QTest::mouseClick(row.playButton(), Qt::LeftButton);
    view->reject();
    EXPECT_FALSE(view->model().player().clip()) << "closing stops the sample first";
    EXPECT_EQ(rig.finished, Finished{std::nullopt});
}

TEST(SpeakerNamingView, WithoutTimestampsTheRowsShowExcerptsUnderTheNotice)
{
    // No recording is made here either, yet the notice speaks of the timestamps: without them
    // samples couldn't be played even if the recording were there.
    ViewRig rig;
    SpeakerNamingRig::write(rig.transcriptPath(),
                            ("Call\n\nSpeaker 1: " + kLongLine + "\nSpeaker 2: Hi.\nSpeaker 1: " + kLongLine.left(60) + "\n").toUtf8());
    const auto view = rig.open();
    ASSERT_EQ(view->rows().size(), 2);
    EXPECT_TRUE(shows(*view, "Samples need word timestamps, which this transcript doesn't have. To listen to each speaker, "
                             "turn them on in Settings → Transcription and transcribe the recording again."));
    EXPECT_TRUE(shows(*view, "Read what each speaker said, then type their name. A name left empty keeps its label; "
                             "speakers given the same name are merged."));
    EXPECT_FALSE(view->rows()[0]->playButton());
    // Speaker 1 has two lines, split by Speaker 2's "Hi.", hence two excerpts. No time follows, as
    // the transcript gives none.
    EXPECT_EQ(view->rows()[0]->caption()->text(), "Excerpt 1 of 2");
    EXPECT_EQ(view->rows()[0]->stats()->toolTip(), "Estimated from the length of the text");
    EXPECT_TRUE(view->rows()[0]->sampleText()->text().startsWith(QChar(0x201C) + QString("word word")));
    saveScreenshot(*view, "speakers-untimed");
}

TEST(SpeakerNamingView, AMissingRecordingLeavesNamingAndSavingWorking)
{
    ViewRig rig;
    SpeakerNamingRig::write(rig.transcriptPath(), kCallTranscript.toUtf8());
    const auto view = rig.open(rig.path("Missing.m4a"));
    ASSERT_EQ(view->rows().size(), 3);
    EXPECT_TRUE(shows(*view, "The recording “Missing.m4a” wasn't found, so samples can't be played. You can still name "
                             "the speakers."));
    EXPECT_FALSE(view->rows()[0]->playButton());
    EXPECT_EQ(view->rows()[0]->caption()->text(), "Excerpt 1 of 2 · at 00:00:00");
    // Nothing has been named yet, so there is nothing to save. The button is the default one even
    // while disabled.
    EXPECT_FALSE(view->saveButton()->isEnabled());
    EXPECT_TRUE(view->saveButton()->isDefault());
    saveScreenshot(*view, "speakers-missing-recording");

    QTest::keyClicks(view->rows()[1]->nameField(), "Ben");
    // The model has the name as soon as it is typed; the Save button may take until a later turn
    // of the event loop to follow.
    EXPECT_EQ(view->model().names().value("Speaker 2"), "Ben");
    EXPECT_TRUE(spinUntil([&] { return view->saveButton()->isEnabled(); }));
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !rig.finished.isEmpty(); }));
    ASSERT_EQ(rig.finished.size(), 1);
    ASSERT_TRUE(rig.finished[0]);
    // One file, the transcript, was rewritten, so one revision is handed back.
    ASSERT_EQ(rig.finished[0]->size(), 1);
    EXPECT_EQ(rig.finished[0]->first().url, rig.transcriptPath());
    EXPECT_FALSE(view->isVisible());
}

TEST(SpeakerNamingView, NothingToNameShowsAnEmptyStateWithOnlyCloseAndEscapeHandsBackNothing)
{
    struct Case {
        const char* screenshot;
        std::optional<QByteArray> transcript;
        QString title;
        QString description;
    };
    // The three ways to have nothing to name: a text without labels, no file at all, and bytes
    // that aren't UTF-8. In the last, 0xE9 opens a sequence of several bytes but a line break
    // follows, so decoding fails. The reader's own message is then put after the sheet's "couldn't
    // be read:", which is why the file name appears twice.
    const Case cases[] = {
        {"speakers-no-labels", QByteArray("Call\n\n[00:00:00] Just words.\n"), "This transcript has no speaker labels",
         "Turn on “Identify speakers” or “I'm the only one speaking into my microphone” in Settings → Transcription, "
         "then transcribe the recording again."},
        {"speakers-load-error", std::nullopt, "The transcript couldn't be opened", "“" + kCallName + ".txt” wasn't found."},
        {"speakers-unreadable", QByteArray("Speaker 1: caf\xe9\n"), "The transcript couldn't be opened",
         "“" + kCallName + ".txt” couldn't be read: “" + kCallName + ".txt” couldn't be read. Its text isn't valid UTF-8."},
    };
    for (const Case& c : cases) {
        ViewRig rig;
        if (c.transcript)
            SpeakerNamingRig::write(rig.transcriptPath(), *c.transcript);
        const auto view = rig.open();
        const auto empty = view->findChildren<EmptyStateView*>();
        ASSERT_EQ(empty.size(), 1) << c.screenshot;
        EXPECT_TRUE(shows(*empty[0], c.title)) << c.screenshot;
        EXPECT_TRUE(shows(*empty[0], c.description)) << c.screenshot;
        // These buttons don't exist in this state, rather than being hidden or disabled, so code
        // that uses them has to check for null.
        EXPECT_FALSE(view->saveButton());
        EXPECT_FALSE(view->cancelButton());
        ASSERT_TRUE(view->closeButton());
        EXPECT_TRUE(view->closeButton()->isDefault());
        saveScreenshot(*view, c.screenshot);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        EXPECT_EQ(rig.finished, Finished{std::nullopt}) << c.screenshot;
        EXPECT_FALSE(view->isVisible());
    }
}

TEST(SpeakerNamingView, SuggestionsComeFromAttendeesThenRecentNamesAndSameNamesArePointedOut)
{
    ViewRig rig;
    rig.recentNames.add({"Carol & Dan", "Dan"});
    QString text = kCallTranscript;
    // Three kinds of attendee: a name with an address, which is offered as the name alone; a bare
    // address, offered as it is; and a label of this transcript, which is left out because it
    // names nobody.
    text.replace("· 1 min\n", "· 1 min\nAttendees: Ana Ruiz <ana@example.org> · bo@example.org · Speaker 2\n");
    SpeakerNamingRig::write(rig.transcriptPath(), text.toUtf8());
    const auto view = rig.open(rig.path("Missing.m4a"));
    ASSERT_EQ(view->rows().size(), 3);
    QToolButton* suggestions = view->rows()[0]->suggestions();
    ASSERT_TRUE(suggestions);
    EXPECT_EQ(suggestions->accessibleName(), "Suggested Names");
    EXPECT_TRUE(suggestions->menu()->isEmpty()) << "the names wait until the menu opens";
    // The menu is filled when it is about to open. Emitting the signal by hand fills it without
    // showing a popup.
    Q_EMIT suggestions->menu()->aboutToShow();
    QStringList items;
    for (const QAction* action : suggestions->menu()->actions())
        items.append((action->isSeparator() ? "— " : "") + action->text());
    // Section headings are separators with a text, and they take up an index: 0 is "Attendees", 1
    // "Ana Ruiz", 3 "Recent Names" and 4 "Carol && Dan". The ampersand is doubled because a menu
    // takes a single one as the mark of a shortcut key; the name that reaches the model has just
    // one.
    EXPECT_EQ(items, (QStringList{"— Attendees", "Ana Ruiz", "bo@example.org", "— Recent Names", "Carol && Dan", "Dan"}));
    suggestions->menu()->actions()[4]->trigger();
    EXPECT_EQ(view->model().names().value("Speaker 1"), "Carol & Dan") << "a name is taken verbatim";

    // Replaces the name chosen before, so Speaker 1 is now Ana Ruiz. Typing the same name for
    // Speaker 3 makes the notes appear in both rows, each pointing at the other.
    suggestions->menu()->actions()[1]->trigger();
    view->rows()[2]->nameField()->setFocus();
    QTest::keyClicks(view->rows()[2]->nameField(), "Ana Ruiz");
    ASSERT_TRUE(spinUntil([&] { return view->rows()[0]->sameName()->isVisibleTo(view.get()); }));
    EXPECT_EQ(view->rows()[0]->nameField()->text(), "Ana Ruiz");
    EXPECT_EQ(view->rows()[0]->sameName()->text(), "Same name as Speaker 3");
    EXPECT_EQ(view->rows()[2]->sameName()->text(), "Same name as Speaker 1");
    EXPECT_FALSE(view->rows()[1]->sameName()->isVisibleTo(view.get()));
    saveScreenshot(*view, "speakers-same-name");
    suggestions->menu()->popup(suggestions->mapToGlobal(QPoint(0, suggestions->height())));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(suggestions->menu()));
    saveScreenshot(*suggestions->menu(), "speakers-suggestions-menu");
    // Closed before the next sheets open, because an open popup takes the mouse and keyboard
    // input.
    suggestions->menu()->hide();

    ViewRig recentOnly;
    recentOnly.recentNames.add({"Carol"});
    SpeakerNamingRig::write(recentOnly.transcriptPath(), kCallTranscript.toUtf8());
    const auto plain = recentOnly.open(recentOnly.path("Missing.m4a"));
    QToolButton* recent = plain->rows()[0]->suggestions();
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->accessibleName(), "Recent Names");
    Q_EMIT recent->menu()->aboutToShow();
    // With a single source of names the menu has no heading, so its one action is the name itself.
    ASSERT_EQ(recent->menu()->actions().size(), 1);
    EXPECT_EQ(recent->menu()->actions()[0]->text(), "Carol");

    ViewRig none;
    SpeakerNamingRig::write(none.transcriptPath(), kCallTranscript.toUtf8());
    // With no attendees and no recent names the row has no suggestions button at all.
    EXPECT_FALSE(none.open(none.path("Missing.m4a"))->rows()[0]->suggestions());
}

TEST(SpeakerNamingView, AHundredThousandSpeakersLoadBesideTheSheetWhichShowsOnlyTheRowsInSight)
{
    constexpr int kSpeakers = 100'000;
    ViewRig rig;
    SpeakerNamingRig::write(rig.transcriptPath(), manySpeakersTranscript(kSpeakers));
    // Passed as a copy to both sheets below, so the second starts with the same services as the
    // first. Nothing is played here, so the playback is left empty.
    SpeakerNamingView::Services services{rig.recentNames, &rig.center, rig.recorder(), {}};
    const auto finish = [&rig](const std::optional<QList<FileRevision>>& revisions) { rig.finished.append(revisions); };

    // Cancel answers before the transcript has been read.
    auto early = std::make_unique<SpeakerNamingView>(rig.transcriptPath(), rig.audioPath(), finish, services);
    early->open();
    // Holds because opening doesn't wait for the read: the result can only arrive through the
    // event loop.
    ASSERT_FALSE(early->model().isLoaded());
    ASSERT_TRUE(early->cancelButton());
    QTest::mouseClick(early->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(rig.finished, Finished{std::nullopt});
    EXPECT_FALSE(early->isVisible());
    early.reset();

    // Drops the first sheet's answer, so that the check at the end sees the second sheet's alone.
    rig.finished.clear();
    const auto view = std::make_unique<SpeakerNamingView>(rig.transcriptPath(), rig.audioPath(), finish, services);
    view->open();
    ASSERT_TRUE(spinUntil([&] { return !view->rows().isEmpty(); }));
    EXPECT_EQ(view->model().speakers().size(), kSpeakers);
    EXPECT_EQ(view->rows()[0]->speaker().label, "Speaker 1");
    EXPECT_LT(view->rows().size(), kSpeakers) << "only the rows in sight exist";
    saveScreenshot(*view, "speakers-hundred-thousand");

    // The index counts from 0 and the labels from 1, so index 50,000 is the row labelled "Speaker
    // 50001".
    view->scrollToSpeaker(kSpeakers / 2);
    QPointer<SpeakerNamingRow> middle;
    // The rows are looked through again on each try, since they are made as they come into sight.
    // The QPointer turns null if the list deletes the row, which the checks below rely on.
    ASSERT_TRUE(spinUntil([&] {
        for (SpeakerNamingRow* row : view->rows())
            if (row->speaker().label == QStringLiteral("Speaker %1").arg(kSpeakers / 2 + 1))
                middle = row;
        return middle != nullptr;
    }));
    EXPECT_TRUE(middle->isVisibleTo(view.get()));
    middle->nameField()->setFocus();
    // Speaker 1 has no name and so goes by its label; typing that label here counts as the same
    // name. It differs from this row's own label, so it is also a change worth saving.
    QTest::keyClicks(middle->nameField(), "Speaker 1");
    EXPECT_TRUE(spinUntil([&] { return middle && middle->sameName()->isVisibleTo(view.get()) && view->saveButton()->isEnabled(); }));
    ASSERT_TRUE(middle) << "the row being typed in stays";
    EXPECT_EQ(middle->sameName()->text(), "Same name as Speaker 1");
    EXPECT_TRUE(spinUntil([&] { return middle->nameField()->height() >= middle->nameField()->sizeHint().height(); }))
        << "the row grows for the note rather than squeezing the field";
    saveScreenshot(*view, "speakers-hundred-thousand-middle");

    // The name typed above is dropped: Cancel hands back nothing even when there was something to
    // save.
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(rig.finished, Finished{std::nullopt});
    EXPECT_FALSE(view->isVisible());
}

TEST(SpeakerNamingView, CancelDuringTheLoadClosesTheSheetAndStopsTheLoadWithoutWaitingForIt)
{
    ViewRig rig;
    SpeakerNamingRig::write(rig.transcriptPath(), kCallTranscript.toUtf8());
    HeldStep read;
    const auto view = rig.opened(rig.audioPath(), heldBeside(read));
    // Makes sure that the read is under way and held before Cancel is pressed; otherwise the click
    // might come before the read has begun.
    ASSERT_TRUE(spinUntil([&] { return read.started(); }));
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(rig.finished, Finished{std::nullopt});
    EXPECT_FALSE(view->isVisible());
    // The step is never let go in this test, so it can only end because Cancel stopped it.
    EXPECT_TRUE(spinUntil([&] { return read.ended(); })) << "Cancel stops the read under way";
    EXPECT_FALSE(view->model().isLoaded());
}

TEST(SpeakerNamingView, SavingWritesBesideTheSheetWhichShowsThatItIsSavingUntilTheNamesAreWritten)
{
    ViewRig rig;
    SpeakerNamingRig::write(rig.transcriptPath(), kCallTranscript.toUtf8());
    // This step and the flag below are captured by reference and used from the reading thread, so
    // they are declared before the view and outlive it.
    HeldStep reread;
    bool loaded = false;
    const auto view = rig.open(rig.path("Missing.m4a"), [&](const QString& path) {
        // The load reads it first; the save reads it again before writing, beside the sheet.
        if (std::exchange(loaded, true) && !MainQueue::isMainThread())
            reread.hold();
        return TextFiles::readUTF8OrThrow(path);
    });
    QTest::keyClicks(view->rows()[1]->nameField(), "Ben");
    ASSERT_TRUE(spinUntil([&] { return view->saveButton()->isEnabled(); }));
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    // From here the save stands still between reading the transcript again and writing it, so the
    // checks that follow can't race with its end.
    ASSERT_TRUE(spinUntil([&] { return reread.started(); })) << "the names are written beside the sheet";
    EXPECT_TRUE(view->model().isSaving());
    EXPECT_TRUE(spinUntil([&] { return view->shown().status && view->shown().status->text == "Saving…"; }));
    ASSERT_TRUE(view->isVisible());
    EXPECT_FALSE(view->saveButton()->isEnabled());
    EXPECT_FALSE(view->cancelButton()->isEnabled());
    // Escape would otherwise close the sheet with an empty answer while the file is being changed,
    // so it is ignored until the save ends, just as Cancel is disabled.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_TRUE(view->isVisible()) << "the sheet waits for the names being written";
    EXPECT_TRUE(rig.finished.isEmpty());
    // The held read comes before the write, so the file must still have its old text.
    EXPECT_EQ(SpeakerNamingRig::read(rig.transcriptPath()), kCallTranscript.toUtf8());
    saveScreenshot(*view, "speakers-saving");

    reread.letGo();
    ASSERT_TRUE(spinUntil([&] { return !rig.finished.isEmpty(); }));
    QString expected = kCallTranscript;
    // The bracket and the colon tie the replacement to the label at the start of a timed line, so
    // "Speaker 2" inside what someone says would stay as it is.
    expected.replace("] Speaker 2: ", "] Ben: ");
    // A revision holds the path, the text before and the text after, in that order.
    EXPECT_EQ(rig.finished, (Finished{QList<FileRevision>{{rig.transcriptPath(), kCallTranscript, expected}}}));
    EXPECT_EQ(SpeakerNamingRig::read(rig.transcriptPath()), expected.toUtf8());
    EXPECT_FALSE(view->model().isSaving()) << "the save has ended";
    EXPECT_FALSE(view->isVisible());
    ASSERT_EQ(rig.logged.size(), 1);
    EXPECT_EQ(rig.logged[0].message, "Named 1 speaker in " + kCallName + ".txt");
}

TEST(SpeakerNamingView, RowsMadeBeforeTheRestIsWorkedOutAreWholeAndStayAsTheyAreWhenItArrives)
{
    // The late speaker lies beyond the first ones: index kFirstSpeakers + 50 - 10 = kFirstSpeakers
    // + 40. Its row is thus asked for while the rest is still to be worked out.
    constexpr qsizetype kSpeakers = SpeakerNamingModel::kFirstSpeakers + 50;
    constexpr qsizetype kLate = kSpeakers - 10;
    ViewRig rig;
    SpeakerNamingRig::write(rig.transcriptPath(), manySpeakersTranscript(kSpeakers));
    // Loads the same transcript in one go and serves as the measure: a row made early must show
    // the same speaker and sample as this finished model.
    const auto atOnce = rig.model(rig.transcriptPath(), rig.audioPath());
    HeldStep read;
    // The read is held so that the handler below is connected before the load can report its end.
    const auto view = rig.opened(rig.audioPath(), heldBeside(read));
    QPointer<SpeakerNamingRow> late;
    // The rest can't have arrived in the turn the load does.
    QObject::connect(&view->model(), &SpeakerNamingModel::loaded, view.get(), [&] {
        // An ASSERT in here leaves only the lambda, not the test. The row then stays unset, and
        // the check for it after the wait ends the test.
        ASSERT_FALSE(view->model().isWorkedOut());
        view->scrollToSpeaker(kLate);
        for (SpeakerNamingRow* row : view->rows())
            if (row->speaker().label == atOnce->speakers()[kLate].label)
                late = row;
        ASSERT_TRUE(late);
        late->nameField()->setFocus();
        // The typed text, its selection and the focus would be lost if the row were made anew or
        // its field filled again, so they show whether it was left alone.
        QTest::keyClicks(late->nameField(), "Ann");
        late->nameField()->selectAll();
    });
    read.letGo();
    ASSERT_TRUE(spinUntil([&] { return view->model().isWorkedOut(); }));
    ASSERT_TRUE(late) << "the row in sight stays";
    // The whole speaker is compared, so a figure that was only provisional in the early row would
    // be noticed.
    EXPECT_EQ(late->speaker(), atOnce->speakers()[kLate]);
    EXPECT_EQ(late->shown().sample, atOnce->speakers()[kLate].samples.value(0));
    EXPECT_EQ(late->shown().quote, "“Hello.”");
    EXPECT_TRUE(late->nameField()->hasFocus());
    EXPECT_EQ(late->nameField()->selectedText(), "Ann");
    const LazyRowList* list = view->findChild<LazyRowList*>();
    EXPECT_TRUE(list->viewport()->rect().intersects(late->geometry())) << "and in sight";
}

// The sheet over a timed transcript walked with Tab in both palettes: each sample's round play
// button, name field and suggestions reached once, named and shown focused; Space on a play
// button plays its sample; Escape closes the sheet unanswered.
TEST(SpeakerNamingView, TheSheetIsWalkedFromTheKeyboardAndItsSamplesPlayWithSpace)
{
    KeyboardAccess::install();
    // Rig and sheet are made inside the loop, after the palette, so each look is tested on a sheet
    // built under it and gone before the palette is.
    for (const Look look : {Look::light, Look::dark}) {
        SCOPED_TRACE(nameOf(look));
        const LookPalette palette(look);
        ViewRig rig;
        SpeakerNamingRig::makeRecording(rig.audioPath(), 30);
        rig.players.addFile(rig.audioPath(), 30);
        SpeakerNamingRig::write(rig.transcriptPath(), timedTranscript().toUtf8());
        const auto view = rig.open();
        // Keyboard focus goes to the active window, so the Tab walk means nothing until the sheet
        // is active.
        ASSERT_TRUE(showActive(*view));
        saveScreenshot(*view, QStringLiteral("keyboard-speaker-naming-%1").arg(nameOf(look)));
        const FocusWalk walk(*view);
        // The names in the order they were reached are printed on a failure, which shows where the
        // walk went wrong.
        EXPECT_EQ(walk.faults(), QStringList()) << walk.names().join(" | ").toStdString();
        EXPECT_EQ(walk.lookFaults(), QStringList());
        SpeakerNamingPlayButton* play = view->rows().value(0)->playButton();
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(FocusWalk::tabTo(*play));
        FocusWalk::press(Qt::Key_Space);
        EXPECT_TRUE(spinUntil([&] { return play->isPlaying(); }));
        // Pressed while the sample is playing, so Escape has to close the sheet rather than just
        // stop the sound.
        FocusWalk::press(Qt::Key_Escape);
        EXPECT_TRUE(spinUntil([&] { return !view->isVisible(); }));
        EXPECT_EQ(rig.finished, Finished{std::nullopt});
    }
}
