/*
 * Tests the sheet that makes an edited copy of a call transcript, first as plain values and then
 * as live widgets. The first two tests compare tables of inputs with the values the sheet and a
 * speaker row would show, without creating either widget. The others build the sheet through a
 * shared rig that supplies the files, the fake players and a finish callback, then click and type.
 * The model loads and counts beside the user interface, so these tests spin the event loop until a
 * result appears before checking it. What the sheet reports at the end arrives through the
 * callback, which the rig counts and stores.
 */
#include "MainWindow/EditedCopies/EditedCopiesRig.h"
#include "MainWindow/EditedCopies/TranscriptEditSheet.h"
#include "MainWindow/EditedCopies/TranscriptEditSpeakerRow.h"
#include "Platform/AudioPlayer/FakeAudioPlayers.h"
#include "SpeakerNaming/ClipPlayer.h"
#include "SpeakerNaming/SpeakerNamingPlayButton.h"
#include "Platform/TextFiles.h"
#include "Support/HeldStep.h"
#include "Support/ManualCountdowns.h"
#include "Support/ManySpeakers.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "UI/EmptyStateView.h"
#include "UI/StatusLabel.h"
#include "Support/FocusWalk.h"
#include "Support/QtPrinters.h"
#include "UI/KeyboardAccess.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSizeGrip>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

// Each test declares its rig before its sheet, and that order matters: the sheet's callback
// captures the rig, and its services point into it, so the sheet has to be destroyed first.
class EditSheetRig : public EditedCopiesRig {
public:
    // Passing no transcript leaves the text file unwritten while the recording still exists, which
    // is how the tests reach the state of a transcript that can't be opened.
    explicit EditSheetRig(const std::optional<QString>& transcript)
    {
        if (transcript)
            write(transcriptPath(), *transcript);
        // The file on disk and the fake player are given the same length, 40 seconds. The
        // transcript's last line starts at 24 seconds, so every line falls inside the recording.
        makeRecording(audioPath(), 40);
        players.addFile(audioPath(), 40);
    }

    QString audioPath() const { return path(kCallBase + ".m4a"); }
    QString transcriptPath() const { return path(kCallBase + ".txt"); }

    // Shown, with its transcript loaded and its lines counted.
    std::unique_ptr<TranscriptEditSheet> sheet()
    {
        auto made = unloaded();
        made->show();
        // Three things have to settle: the load, the count of lines, and the widgets catching up
        // with the model. Comparing shown() with freshly computed values covers the last one;
        // without it a test could read labels that are one update behind. The check is an EXPECT
        // because the ASSERT macros return nothing and so can't be used in a function that returns
        // a value.
        EXPECT_TRUE(spinUntil([&] {
            const TranscriptEditModel& model = made->model();
            return model.isLoaded() && !model.isCounting() && made->shown() == TranscriptEditSheet::values(model);
        }));
        return made;
    }

    // Its transcript read through `read` when given.
    std::unique_ptr<TranscriptEditSheet> unloaded(TranscriptEditModel::ReadText read = {})
    {
        // Nothing is shown or waited for here, so a caller can act while the load is still to come
        // or under way. An empty `read` is passed on as it is.
        return std::make_unique<TranscriptEditSheet>(
            transcriptPath(), audioPath(),
            [this](const std::optional<RecordingLibrary::Edit>& edit) {
                // The counter lets a test prove that the callback ran exactly once. `finished`
                // holds only the latest outcome: an edit after a save, nullopt after Cancel or
                // Close.
                ++finishes;
                finished = edit;
            },
            TranscriptEditSheet::Services{&center, recorder(), QTimeZone::utc(), {players.opener(), countdowns.start()},
                                          std::move(read)});
    }

    // Whether the sheet shows a label or a check box with exactly this text.
    static bool shows(const QWidget& sheet, const QString& text)
    {
        for (const QLabel* label : sheet.findChildren<QLabel*>()) {
            // isVisibleTo asks whether the label would show if the sheet itself were shown, so a
            // label hidden inside a hidden row doesn't count, whatever the state of the window.
            if (label->text() == text && label->isVisibleTo(&sheet))
                return true;
        }
        // Searching for the base class of buttons finds the check boxes as well as the segments of
        // the times picker and the push buttons.
        for (const QAbstractButton* button : sheet.findChildren<QAbstractButton*>()) {
            if (button->text() == text && button->isVisibleTo(&sheet))
                return true;
        }
        return false;
    }

    FakeAudioPlayers players;
    ManualCountdowns countdowns;
    int finishes = 0;
    std::optional<RecordingLibrary::Edit> finished;
};

// Four lines by three speakers, of which Speaker 2 has two. Leaving out Speaker 2 therefore keeps
// 2 of 4 lines, a number several tests rely on.
const QString kEditSheetTimed = QStringLiteral("2025-03-04 10.30 Call\n\n"
                                      "[00:00:00] Speaker 1: Good morning, everyone, and thanks for joining.\n"
                                      "[00:00:05] Speaker 2: Morning. Let's look at the numbers first.\n"
                                      "[00:00:12] Speaker 3: The numbers are fine, but the costs went up.\n"
                                      "[00:00:24] Speaker 2: Then we keep the plan and meet next week.\n");

} // namespace

TEST(TranscriptEditSheet, ValuesFollowTheChoicesTheCountAndTheName)
{
    using Values = TranscriptEditSheet::Values;
    using Status = TranscriptEditSheet::Status;
    using Model = TranscriptEditModel;
    // The expected values for an untouched timed transcript. Each case below copies them and
    // changes only what its action should change, so an unexpected side effect on another checked
    // field fails too.
    Values loaded;
    // The note's text is filled in even while offsets are chosen; the separate flag showsClockNote
    // decides whether it is seen. The time comes from the “10.30” in the file name.
    loaded.clockNote = "From 10:30 AM, when the recording started.";
    loaded.start = "00:00:00";
    // The end is the recording's length, 40 seconds, and not the time of the last line, 00:00:24.
    loaded.end = "00:00:40";
    loaded.keptCount = "Lines kept: 4 of 4";
    loaded.name = "Copy";
    loaded.canSave = true;
    loaded.status = {Status::Kind::note, "Saved as “2025-03-04 10.30 Call - Copy.txt” next to the recording."};
    // The model takes a whole edit at once, so this reads the current one, changes a copy and sets
    // it back, leaving the other choices as they were.
    const auto choose = [](Model& model, const std::function<void(TranscriptEdit&)>& change) {
        TranscriptEdit edit = model.edit();
        change(edit);
        model.setEdit(edit);
    };
    const struct {
        const char* name;
        std::function<void(Model&)> act;
        std::function<void(Values&)> differs;
    } cases[] = {
        {"as loaded", [](Model&) {}, [](Values&) {}},
        {"clock times, no filler words", [&](Model& model) {
             choose(model, [](TranscriptEdit& edit) {
                 edit.times = TranscriptEdit::Times::clock;
                 edit.fillerWords = true;
             });
         },
         [](Values& values) {
             values.choices.times = TranscriptEdit::Times::clock;
             values.choices.fillerWords = true;
             values.showsClockNote = true;
             // Both choices go into the suggested name, joined by a comma, and the status line
             // repeats that name in the full file name. All four lines stay, so the count doesn't
             // change.
             values.name = "Clock times, Clean";
             values.status.text = "Saved as “2025-03-04 10.30 Call - Clock times, Clean.txt” next to the recording.";
         }},
        {"a speaker left out", [](Model& model) { model.setKept(false, model.speakers()[1]); },
         [](Values& values) {
             values.showsShortenOthers = true;
             // Lines are counted, not speakers: one speaker of three is left out, but two lines of
             // four go with them.
             values.keptCount = "Lines kept: 2 of 4";
             values.name = "Without Speaker 2";
             values.status.text = "Saved as “2025-03-04 10.30 Call - Without Speaker 2.txt” next to the recording.";
         }},
        {"every speaker left out",
         [](Model& model) {
             for (const Model::Speaker& speaker : model.speakers())
                 model.setKept(false, speaker);
         },
         [](Values& values) {
             values.showsShortenOthers = true;
             values.keptCount = "Lines kept: 0 of 4";
             values.name = "Without Speaker 1, Speaker 2 and Speaker 3";
             // With no line left there is nothing to save, so the warning takes the place of the
             // note that says where the copy would go.
             values.canSave = false;
             values.status = {Status::Kind::warning,
                              "The copy would have no lines: keep a speaker, or a longer part of the call."};
         }},
        {"a part with a time that can't be read",
         [](Model& model) {
             model.setLimitsRange(true);
             model.setStart("9x");
         },
         [](Values& values) {
             values.limitsRange = true;
             values.start = "9x";
             // The problem with the range has a field of its own, so the status keeps its note
             // about the file name. The unreadable “9x” stays as typed, and the count stays at 4
             // of 4.
             values.rangeProblem = "Enter the times as hh:mm:ss.";
             values.canSave = false;
         }},
        {"a name typed with a problem", [](Model& model) { model.typeSuffix("Q3/Q4"); },
         [](Values& values) {
             // A typed name replaces the suggested one and is kept even when it can't be used, so
             // that the user can correct it.
             values.name = "Q3/Q4";
             values.canSave = false;
             values.status = {Status::Kind::warning, "A name can't contain “/” or “:”."};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig and model for each case, so no choice carries over from the case before.
        EditSheetRig rig(kEditSheetTimed);
        // The name's time is read and shown in the system's zone, whichever it is.
        Model model(rig.transcriptPath(), rig.audioPath(), rig.center, QTimeZone::systemTimeZone(), rig.recorder(),
                    {rig.players.opener(), rig.countdowns.start()}, Model::writeNewCopy, Model::Work::atOnce);
        // This model does its work at once, so the transcript can be checked straight after
        // construction, with no event loop.
        ASSERT_TRUE(model.transcript());
        c.act(model);
        Values expected = loaded;
        c.differs(expected);
        const Values values = TranscriptEditSheet::values(model);
        // The fields are compared one by one rather than as a whole, so a failure names the field
        // that differs.
        EXPECT_EQ(values.choices, expected.choices);
        EXPECT_EQ(values.clockNote, expected.clockNote);
        EXPECT_EQ(values.showsClockNote, expected.showsClockNote);
        EXPECT_EQ(values.limitsRange, expected.limitsRange);
        EXPECT_EQ(values.start, expected.start);
        EXPECT_EQ(values.end, expected.end);
        EXPECT_EQ(values.rangeProblem, expected.rangeProblem);
        EXPECT_EQ(values.showsShortenOthers, expected.showsShortenOthers);
        EXPECT_EQ(values.keptCount, expected.keptCount);
        EXPECT_EQ(values.name, expected.name);
        EXPECT_EQ(values.canSave, expected.canSave);
        EXPECT_EQ(values.status.kind, expected.status.kind);
        EXPECT_EQ(values.status.text, expected.status.text);
    }

    EditSheetRig missing(std::nullopt);
    const Model unopened(missing.transcriptPath(), missing.audioPath(), missing.center, QTimeZone::utc(),
                         missing.recorder(), {missing.players.opener(), missing.countdowns.start()}, Model::writeNewCopy,
                         Model::Work::atOnce);
    EXPECT_EQ(TranscriptEditSheet::values(unopened), Values{}) << "a transcript that couldn't be opened shows no form";
}

TEST(TranscriptEditSpeakerRow, ValuesSayWhoTalkedHowMuchAndWhetherTheCopyKeepsThem)
{
    using Values = TranscriptEditSpeakerRow::Values;
    // The figures behind the expected text: 3 turns, 360 seconds shown as “about 6 min”, and a
    // share of 0.4 shown as 40%. The spaces around the sample are there to show that the excerpt
    // is trimmed before it is quoted.
    const TranscriptEditModel::Speaker sampled{"Speaker 2", {3, 360, 0.4}, SpeakerSample{1, 5, 4, "  Let's look at the numbers first. "}};
    // With a single speaker the share would always be the whole talk, so the expected text leaves
    // it out. Twelve seconds stay in seconds instead of becoming minutes, and without a sample
    // there is no excerpt.
    const TranscriptEditModel::Speaker unsampled{"Ann", {1, 12, 1}, std::nullopt};
    const struct {
        const char* name;
        // A reference, so the two speakers above have to outlive this table.
        const TranscriptEditModel::Speaker& speaker;
        qsizetype speakers;
        bool kept;
        bool playable;
        Values values;
    } cases[] = {
        {"one of three, kept, playable", sampled, 3, true, true,
         {"Speaker 2", "Keep the lines of Speaker 2", "3 turns · about 6 min · 40% of the talk",
          "“Let's look at the numbers first.”", true, true}},
        {"left out, untimed", sampled, 3, false, false,
         {"Speaker 2", "Keep the lines of Speaker 2", "3 turns · about 6 min · 40% of the talk",
          "“Let's look at the numbers first.”", false, false}},
        {"the only speaker, without a sample", unsampled, 1, true, false,
         {"Ann", "Keep the lines of Ann", "1 turns · about 12 s", std::nullopt, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Values values = TranscriptEditSpeakerRow::values(c.speaker, c.speakers, c.kept, c.playable);
        EXPECT_EQ(values.label, c.values.label);
        EXPECT_EQ(values.keepName, c.values.keepName);
        EXPECT_EQ(values.stats, c.values.stats);
        EXPECT_EQ(values.excerpt, c.values.excerpt);
        EXPECT_EQ(values.playable, c.values.playable);
        EXPECT_EQ(values.kept, c.values.kept);
    }
}

TEST(TranscriptEditSheet, ShowsTheChoicesOfATimedTranscriptWithSpeakers)
{
    EditSheetRig rig(kEditSheetTimed);
    const auto sheet = rig.sheet();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->isSizeGripEnabled());
    EXPECT_GE(sheet->minimumWidth(), 500);
    ASSERT_TRUE(sheet->timesPicker());
    for (const char* text : {"Offsets", "Clock Times", "None", "Speaker names", "Blank line between turns",
                             "Join a speaker's consecutive lines", "Remove filler words", "Remove doubled words",
                             "Only from", "Make an Edited Copy", "Lines kept: 4 of 4"})
        EXPECT_TRUE(EditSheetRig::shows(*sheet, text)) << text;
    // Three rows are few enough to be in sight together; with a long list speakerRows() holds
    // fewer rows than there are speakers.
    ASSERT_EQ(sheet->speakerRows().size(), 3);
    EXPECT_TRUE(sheet->speakerRows()[0]->playButton());
    EXPECT_FALSE(sheet->shortenOthers()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->nameField()->text(), "Copy");
    EXPECT_EQ(sheet->shownStatus().text, "Saved as “2025-03-04 10.30 Call - Copy.txt” next to the recording.");
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    saveScreenshot(*sheet, "TranscriptEditSheet-speakers");

    // The model recounts after the click, so the new count is waited for. Once it shows, the
    // option to shorten the other speakers and the suggested name are expected to have changed as
    // well.
    sheet->speakerRows()[1]->keepBox()->click();
    ASSERT_TRUE(spinUntil([&] { return sheet->keptCount()->text() == "Lines kept: 2 of 4"; }));
    EXPECT_TRUE(sheet->shortenOthers()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->nameField()->text(), "Without Speaker 2");
    // Keeping the speaker again has to undo everything: the suggested name goes back to “Copy” and
    // the extra option is hidden.
    sheet->speakerRows()[1]->keepBox()->click();
    ASSERT_TRUE(spinUntil([&] { return sheet->nameField()->text() == "Copy"; }));
    EXPECT_FALSE(sheet->shortenOthers()->isVisibleTo(sheet.get()));
}

TEST(TranscriptEditSheet, ClockTimesAndAPartOfTheCall)
{
    EditSheetRig rig(kEditSheetTimed);
    const auto sheet = rig.sheet();
    for (QAbstractButton* segment : sheet->timesPicker()->findChildren<QAbstractButton*>())
        if (segment->text() == "Clock Times")
            segment->click();
    // Only the end of the note is matched, because the time in front of it depends on the time
    // zone and on how the time is formatted.
    ASSERT_TRUE(spinUntil([&] {
        for (const QLabel* label : sheet->findChildren<QLabel*>())
            if (label->text().endsWith(", when the recording started.") && label->isVisibleTo(sheet.get()))
                return true;
        return false;
    }));
    QLineEdit* start = nullptr;
    for (QLineEdit* field : sheet->partRow()->findChildren<QLineEdit*>())
        if (field->accessibleName() == "Start")
            start = field;
    ASSERT_TRUE(start);
    // The time fields stay disabled until “Only from” is ticked, so typing has to wait for that.
    EXPECT_FALSE(start->isEnabled());
    for (QCheckBox* box : sheet->partRow()->findChildren<QCheckBox*>())
        if (box->text() == "Only from")
            box->click();
    ASSERT_TRUE(spinUntil([&] { return start->isEnabled(); }));
    // The field already holds a time, so it is selected first; otherwise “9x” would be added to
    // that text instead of replacing it.
    start->selectAll();
    QTest::keyClicks(start, "9x");
    ASSERT_TRUE(spinUntil([&] { return !sheet->saveButton()->isEnabled(); }));
    ASSERT_TRUE(spinUntil([&] {
        for (const StatusLabel* line : sheet->findChildren<StatusLabel*>())
            if (line->text() == "Enter the times as hh:mm:ss." && line->isVisibleTo(sheet.get()))
                return true;
        return false;
    }));
    EXPECT_EQ(start->text(), "9x") << "the typed text stays";
    saveScreenshot(*sheet, "TranscriptEditSheet-part");
}

TEST(TranscriptEditSheet, NoLinesKeptDisablesSaveCopy)
{
    EditSheetRig rig(kEditSheetTimed);
    const auto sheet = rig.sheet();
    // Each click unticks one speaker. The rows are expected to survive the updates this causes,
    // since the loop goes on using the list it started with.
    for (TranscriptEditSpeakerRow* row : sheet->speakerRows())
        row->keepBox()->click();
    ASSERT_TRUE(spinUntil([&] { return sheet->keptCount()->text() == "Lines kept: 0 of 4"; }));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_EQ(sheet->shownStatus(),
              (TranscriptEditSheet::Status{TranscriptEditSheet::Status::Kind::warning,
                                           "The copy would have no lines: keep a speaker, or a longer part of the call."}));
    saveScreenshot(*sheet, "TranscriptEditSheet-no-lines");
}

TEST(TranscriptEditSheet, TypingNamesAndSaving)
{
    EditSheetRig rig(kEditSheetTimed);
    const auto sheet = rig.sheet();
    sheet->nameField()->clear();
    QTest::keyClicks(sheet->nameField(), "Q3/Q4");
    ASSERT_TRUE(spinUntil([&] { return !sheet->saveButton()->isEnabled(); }));
    EXPECT_EQ(sheet->shownStatus().text, "A name can't contain “/” or “:”.");
    // Emptying the field with a key press goes the way a user's typing does, whereas clear()
    // changes the text from code and doesn't emit textEdited. An empty name has its own message,
    // separate from the one for forbidden characters.
    sheet->nameField()->selectAll();
    QTest::keyClick(sheet->nameField(), Qt::Key_Backspace);
    ASSERT_TRUE(spinUntil([&] { return sheet->shownStatus().text == "Enter a name."; }));
    QTest::keyClicks(sheet->nameField(), "For Ben");
    ASSERT_TRUE(spinUntil([&] { return sheet->saveButton()->isEnabled(); }));

    // Return in the name field saves. Saving has to be enabled by then, which is why the line
    // above waits for the button.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] { return rig.finishes > 0; })) << "written beside the sheet";

    // The wait above ends at the first call, and this makes sure that there wasn't a second one.
    EXPECT_EQ(rig.finishes, 1);
    ASSERT_TRUE(rig.finished);
    EXPECT_EQ(rig.finished->name, "For Ben");
    EXPECT_EQ(rig.finished->url, rig.path(kCallBase + " - For Ben.txt"));
    // With no choices made, the copy must say the same as the original. Parsed segments are
    // compared, so differences in layout alone don't fail the test.
    EXPECT_EQ(Transcript::parse(EditedCopiesRig::read(rig.finished->url)).segments,
              Transcript::parse(kEditSheetTimed).segments);
    EXPECT_FALSE(sheet->isVisible());
}

TEST(TranscriptEditSheet, AnUntimedTranscriptTakesNoPart)
{
    // Without timestamps there is nothing to choose a time format for and no place in the
    // recording to play from, so the picker and the play buttons don't exist at all. The row for a
    // part of the call stays, but disabled and with a note explaining why.
    EditSheetRig rig(QStringLiteral("Call\n\nSpeaker 1: Hello.\nSpeaker 2: Hi there.\n"));
    const auto sheet = rig.sheet();
    EXPECT_EQ(sheet->timesPicker(), nullptr);
    EXPECT_FALSE(sheet->partRow()->isEnabled());
    ASSERT_TRUE(sheet->partNote());
    EXPECT_EQ(sheet->partNote()->text(), "This transcript has no timestamps, so a part of the call can't be taken.");
    ASSERT_EQ(sheet->speakerRows().size(), 2);
    EXPECT_EQ(sheet->speakerRows()[0]->playButton(), nullptr);
    saveScreenshot(*sheet, "TranscriptEditSheet-untimed");
}

TEST(TranscriptEditSheet, AMissingTranscriptOffersOnlyClose)
{
    // Return and Escape must both close the sheet and report no edit. Each key gets its own rig
    // because the sheet is closed afterwards.
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        EditSheetRig rig(std::nullopt);
        const auto sheet = rig.sheet();
        const auto* empty = sheet->findChild<EmptyStateView*>();
        ASSERT_TRUE(empty);
        EXPECT_TRUE(EditSheetRig::shows(*empty, "The transcript couldn't be opened"));
        EXPECT_TRUE(EditSheetRig::shows(*empty, "“2025-03-04 10.30 Call.txt” wasn't found."));
        ASSERT_TRUE(sheet->closeButton());
        EXPECT_EQ(sheet->saveButton(), nullptr);
        EXPECT_EQ(sheet->cancelButton(), nullptr);
        QStringList buttons;
        // findChildren returns hidden buttons too, so a leftover Save or Cancel button would fail
        // here even if it couldn't be seen.
        for (const QPushButton* button : sheet->findChildren<QPushButton*>())
            buttons.append(button->text());
        EXPECT_EQ(buttons, QStringList{"Close"});
        if (key == Qt::Key_Return)
            saveScreenshot(*sheet, "TranscriptEditSheet-load-error");
        QTest::keyClick(sheet.get(), Qt::Key(key));
        EXPECT_EQ(rig.finishes, 1);
        EXPECT_EQ(rig.finished, std::nullopt);
        EXPECT_FALSE(sheet->isVisible());
    }
}

TEST(TranscriptEditSheet, PlayButtonsPlayTheSamplesAndClosingStopsThem)
{
    EditSheetRig rig(kEditSheetTimed);
    const auto sheet = rig.sheet();
    // The third row, so the clip expected below has the id 2, counted from zero.
    SpeakerNamingPlayButton* play = sheet->speakerRows()[2]->playButton();
    ASSERT_TRUE(play);
    play->click();
    ASSERT_TRUE(sheet->model().player().clip());
    EXPECT_EQ(sheet->model().player().clip()->id, 2);
    sheet->cancelButton()->click();
    // Cancel has to stop playback before click() returns; nothing spins the event loop in between.
    EXPECT_EQ(sheet->model().player().clip(), std::nullopt);
    EXPECT_EQ(rig.finishes, 1);
}

TEST(TranscriptEditSheet, AHundredThousandSpeakersLoadBesideTheSheetWhichShowsOnlyTheRowsInSight)
{
    constexpr int kSpeakers = 100'000;
    EditSheetRig rig(QString::fromUtf8(manySpeakersTranscript(kSpeakers)));

    // Cancel answers before the transcript has been read.
    auto early = rig.unloaded();
    early->show();
    // The event loop hasn't been spun since show(), so the sheet is still in its loading state,
    // yet its Cancel button already exists.
    ASSERT_FALSE(early->model().isLoaded());
    ASSERT_TRUE(early->cancelButton());
    early->cancelButton()->click();
    EXPECT_EQ(rig.finishes, 1);
    EXPECT_FALSE(early->isVisible());
    early.reset();

    // Not made through sheet(), which would wait for the count as well. Here the rows are expected
    // first and the count of lines later.
    const auto sheet = rig.unloaded();
    sheet->show();
    ASSERT_TRUE(spinUntil([&] { return !sheet->speakerRows().isEmpty(); }));
    EXPECT_EQ(sheet->model().speakers().size(), kSpeakers);
    EXPECT_EQ(sheet->speakerRows()[0]->speaker().label, "Speaker 1");
    EXPECT_LT(sheet->speakerRows().size(), kSpeakers) << "only the rows in sight exist";
    // Both places marked %1 are filled by the one argument, giving “Lines kept: 100000 of 100000”:
    // the transcript has one line for each speaker.
    EXPECT_TRUE(spinUntil([&] { return EditSheetRig::shows(*sheet, QStringLiteral("Lines kept: %1 of %1").arg(kSpeakers)); }))
        << "counted after the rows show";
    saveScreenshot(*sheet, "edited-copy-hundred-thousand");

    // Positions count from zero and labels from one, so the last position, 99999, is the row
    // labelled “Speaker 100000”.
    sheet->scrollToSpeaker(kSpeakers - 1);
    // Rows come and go with scrolling. A QPointer turns null when its row is deleted, so the later
    // check can tell a row that stayed from one that was rebuilt.
    QPointer<TranscriptEditSpeakerRow> last;
    ASSERT_TRUE(spinUntil([&] {
        for (TranscriptEditSpeakerRow* row : sheet->speakerRows())
            if (row->speaker().label == QStringLiteral("Speaker %1").arg(kSpeakers))
                last = row;
        return last != nullptr;
    }));
    EXPECT_TRUE(last->keepBox()->isChecked());
    last->keepBox()->click();
    EXPECT_TRUE(spinUntil([&] {
        return EditSheetRig::shows(*sheet, QStringLiteral("Lines kept: %1 of %2").arg(kSpeakers - 1).arg(kSpeakers));
    }));
    ASSERT_TRUE(last) << "the row in sight stays";
    EXPECT_FALSE(last->keepBox()->isChecked());
    EXPECT_EQ(sheet->model().suffix(), QStringLiteral("Without Speaker %1").arg(kSpeakers));
    saveScreenshot(*sheet, "edited-copy-hundred-thousand-last");

    sheet->cancelButton()->click();
    // The second call: the first came from the sheet cancelled during its load.
    EXPECT_EQ(rig.finishes, 2);
    EXPECT_EQ(rig.finished, std::nullopt);
    EXPECT_FALSE(sheet->isVisible());
}

TEST(TranscriptEditSheet, CancelDuringTheLoadClosesTheSheetAndStopsTheLoadWithoutWaitingForIt)
{
    EditSheetRig rig(kEditSheetTimed);
    // Declared before the sheet, whose read function refers to it, so that it outlives the sheet.
    HeldStep read;
    const auto sheet = rig.unloaded([&read](const QString& path) {
        read.hold();
        return TextFiles::readUTF8OrThrow(path);
    });
    sheet->show();
    // Waiting for the read to start makes sure that Cancel arrives in the middle of it and not
    // before.
    ASSERT_TRUE(spinUntil([&] { return read.started(); }));
    sheet->cancelButton()->click();
    EXPECT_EQ(rig.finishes, 1);
    EXPECT_EQ(rig.finished, std::nullopt);
    EXPECT_FALSE(sheet->isVisible());
    // Nothing in this test lets the held read go, so it can end only because the load was stopped.
    EXPECT_TRUE(spinUntil([&] { return read.ended(); })) << "Cancel stops the read under way";
    EXPECT_FALSE(sheet->model().isLoaded());
}

TEST(TranscriptEditSheet, RowsMadeBeforeTheRestIsWorkedOutAreWholeAndStayAsTheyAreWhenItArrives)
{
    constexpr qsizetype kSpeakers = TranscriptEditModel::kFirstSpeakers + 50;
    // This position is 40 past the first kFirstSpeakers speakers, so its row is made from what the
    // load alone has found, before the rest has been worked out.
    constexpr qsizetype kLate = kSpeakers - 10;
    EditSheetRig rig(QString::fromUtf8(manySpeakersTranscript(kSpeakers)));
    // Every line within the recording, so that every speaker has a sample.
    EditSheetRig::makeRecording(rig.audioPath(), int(kSpeakers) + 10);
    // A second model of the same files serves as the reference: what the sheet arrives at in two
    // steps has to equal this result.
    const auto atOnce = std::make_unique<TranscriptEditModel>(rig.transcriptPath(), rig.audioPath(), rig.center,
                                                              QTimeZone::utc(), rig.recorder());
    // Holding the read keeps the loaded signal from being sent until the connection below is in
    // place.
    HeldStep read;
    const auto sheet = rig.unloaded([&read](const QString& path) {
        read.hold();
        return TextFiles::readUTF8OrThrow(path);
    });
    sheet->show();
    QPointer<TranscriptEditSpeakerRow> late;
    // The rest can't have arrived in the turn the load does.
    QObject::connect(&sheet->model(), &TranscriptEditModel::loaded, sheet.get(), [&] {
        // An ASSERT in here leaves only this function, not the test, so `late` is checked again
        // after the wait.
        ASSERT_FALSE(sheet->model().isWorkedOut());
        sheet->scrollToSpeaker(kLate);
        for (TranscriptEditSpeakerRow* row : sheet->speakerRows())
            if (row->speaker().label == atOnce->speakers()[kLate].label)
                late = row;
        ASSERT_TRUE(late);
        // Focus and an unticked box are the state a user would lose if the row were rebuilt when
        // the rest arrives; both are checked again at the end.
        late->keepBox()->setFocus();
        late->keepBox()->click();
    });
    read.letGo();
    // Both conditions are needed: the speakers can be worked out while the lines are still being
    // counted.
    ASSERT_TRUE(spinUntil([&] { return sheet->model().isWorkedOut() && !sheet->model().isCounting(); }));
    EXPECT_EQ(sheet->model().speakers(), atOnce->speakers());
    ASSERT_TRUE(late) << "the row in sight stays";
    EXPECT_EQ(late->speaker(), atOnce->speakers()[kLate]);
    EXPECT_EQ(late->shown().excerpt, "“Hello.”");
    EXPECT_TRUE(late->keepBox()->hasFocus());
    EXPECT_FALSE(late->keepBox()->isChecked());
    EXPECT_TRUE(spinUntil([&] {
        return EditSheetRig::shows(*sheet, QStringLiteral("Lines kept: %1 of %2").arg(kSpeakers - 1).arg(kSpeakers));
    }));
}

TEST(TranscriptEditSheet, IsWalkedFromTheKeyboardInBothPalettes)
{
    KeyboardAccess::install();
    EditSheetRig rig(kEditSheetTimed);
    const auto sheet = rig.sheet();
    // The walk returns its faults as a list, so comparing it with an empty one prints each fault
    // when the test fails.
    EXPECT_EQ(faultsInBothLooks(*sheet, QStringLiteral("keyboard-edited-copy")), QStringList());
}
