/*
 * Tests the controls that rename a recording or move it to the Trash: the rename sheet, the title
 * edited in place and the trash button. The sheet and button tests work on real files in a rig's
 * folder, listed first and then changed through the rig's actions, so they can check both what the
 * control shows and what happened on disk. The title tests use a bare window whose rename callback
 * only records the text or refuses. Setting a countdown state on a recording is how the tests make
 * it busy, and clearing the state frees it again. Results that may arrive on a later turn of the
 * event loop are waited for with spinUntil.
 */
#include "MainWindow/Toolkit/EditableTitle.h"
#include "MainWindow/State/RecordingActionsRig.h"
#include "MainWindow/Toolkit/RenameForm.h"
#include "MainWindow/Frame/RenameRecordingSheet.h"
#include "MainWindow/Toolkit/TrashRecordingButton.h"
#include "Support/Screenshots.h"
#include "Support/ImmutableFile.h"
#include "Support/SpinUntil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace pm::rename_controls_test {

namespace {

using State = AppModel::TranscriptionState;
using test::RecordingOnDisk;

const RecordingOnDisk kBudget{"2025-03-04 10.30 Budget"};

// A state that keeps the recording from being renamed or trashed. It ends a minute ahead, well
// beyond what a test takes, so it holds until the test clears it.
State countdown()
{
    State state;
    state.kind = State::Kind::countdown;
    state.until = QDateTime::currentDateTimeUtc().addSecs(60);
    return state;
}

// A recording with only its audio file.
void makeAudioAlone(const test::LibraryFolder& folder, const QString& base)
{
    folder.make(base + ".m4a");
}

// The sheet over a listed recording whose rename goes through the window's actions.
class SheetScene {
public:
    // The order matters: the files must exist before the folder is listed, and the item must be
    // listed before the sheet is built from it. The callbacks capture this, so a scene has to stay
    // where it was built.
    SheetScene(const QString& base, const std::function<void(const test::LibraryFolder&)>& make)
    {
        make(rig.folder);
        rig.list();
        item = rig.listed(base + ".m4a");
        sheet = std::make_unique<RenameRecordingSheet>(
            item,
            [this](const QString& title, RenameRecordingSheet::Done done) {
                // Counted before the action runs, so a refused rename counts as well: renames
                // tells how often the sheet asked, not how often it succeeded.
                ++renames;
                rig.actions.rename(item, title, std::move(done));
            },
            [this] { ++closes; });
        sheet->open();
    }

    // Typing replaces the selected title. An empty text sends no keys and leaves the old title
    // selected, so a caller wanting an empty field has to press Backspace afterwards.
    void type(const QString& text)
    {
        sheet->nameField()->selectAll();
        QTest::keyClicks(sheet->nameField(), text);
    }

    // Members are destroyed in reverse order, so the sheet goes before the item and the rig that
    // its callbacks use.
    test::RecordingActionsRig rig;
    RecordingLibrary::Item item;
    std::unique_ptr<RenameRecordingSheet> sheet;
    int renames = 0;
    int closes = 0;
};

} // namespace

// Calls the static values function directly, with no sheet open. The date and time at the front of
// the file name are kept and only the title is replaced, with outer spaces dropped: "  Review "
// gives “2025-03-04 10.30 Review”.
TEST(RenameRecordingSheet, ValuesShowTheNamesProblemTheRefusalOrTheFilesRenamed)
{
    test::RecordingActionsRig rig;
    kBudget.make(rig.folder);
    makeAudioAlone(rig.folder, "2025-03-04 10.30 Call");
    rig.list();
    const RecordingLibrary::Item whole = rig.listed(kBudget.mix());
    const RecordingLibrary::Item alone = rig.listed("2025-03-04 10.30 Call.m4a");
    const QString busy = "Its transcription or an answer to a prompt is being written: try again once it's done.";
    using Values = RenameRecordingSheet::Values;
    const struct {
        const char* name;
        // Refers to one of the two items above, which outlive the table.
        const RecordingLibrary::Item& recording;
        QString title;
        // The message of a rename that was refused. It takes the note's place but doesn't decide
        // the button: with "Budget review" renaming stays possible, so the user can try again,
        // while with "a:b" the note still shows the refusal and renaming is off.
        std::optional<QString> failure;
        Values values;
    } cases[] = {
        {"a new name", whole, "Budget review", std::nullopt,
         {true,
          {"Its files will be named “2025-03-04 10.30 Budget review”, separate tracks, transcript, edited copies, and "
           "answers to prompts included.",
           false}}},
        {"unchanged", whole, "Budget", std::nullopt,
         {true,
          {"Its files will be named “2025-03-04 10.30 Budget”, separate tracks, transcript, edited copies, and answers "
           "to prompts included.",
           false}}},
        {"a lone file, spaces around", alone, "  Review ", std::nullopt,
         {true, {"Its file will be named “2025-03-04 10.30 Review”.", false}}},
        {"a character a name can't have", whole, "a:b", std::nullopt,
         {false, {"A name can't contain “/” or “:”.", true}}},
        {"no name", whole, "", std::nullopt, {false, {"Enter a name.", true}}},
        {"the name of another recording", whole, "Call", std::nullopt,
         {false, {"“2025-03-04 10.30 Call.m4a” is already in the recordings folder.", true}}},
        {"refused", whole, "Budget review", busy, {true, {busy, true}}},
        {"refused, then a name with a problem", whole, "a:b", busy, {false, {busy, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Values values = RenameRecordingSheet::values(c.recording, c.title, c.failure);
        EXPECT_EQ(values.canRename, c.values.canRename);
        EXPECT_EQ(values.note.text, c.values.note.text);
        EXPECT_EQ(values.note.isWarning, c.values.note.isWarning);
    }
}

// The same wording as seen through an open sheet, with the title typed into its field. A recording
// with several files gets the list of what is renamed along; a lone audio file gets the short
// sentence.
TEST(RenameRecordingSheet, ExplainsWhichFilesWillBeRenamed)
{
    const struct {
        bool wholeRecording;
        const char* typed;
        const char* explanation;
    } cases[] = {
        {true, "Budget review",
         "Its files will be named “2025-03-04 10.30 Budget review”, separate tracks, transcript, edited copies, and "
         "answers to prompts included."},
        {false, "  Budget review ", "Its file will be named “2025-03-04 10.30 Budget review”."},
    };
    for (const auto& c : cases) {
        test::RecordingActionsRig rig;
        if (c.wholeRecording)
            kBudget.make(rig.folder);
        else
            makeAudioAlone(rig.folder, kBudget.base);
        rig.list();
        // Neither callback does anything, as nothing here is renamed or closed.
        RenameRecordingSheet sheet(rig.listed(kBudget.mix()), [](const QString&, const RenameRecordingSheet::Done&) {}, [] {});
        sheet.open();
        EXPECT_EQ(sheet.nameField()->text(), "Budget") << "the sheet starts from the recording's title";
        sheet.nameField()->selectAll();
        QTest::keyClicks(sheet.nameField(), c.typed);
        EXPECT_TRUE(test::spinUntil([&] { return sheet.note() == QString::fromUtf8(c.explanation); })) << c.typed;
        EXPECT_FALSE(sheet.noteIsWarning());
        EXPECT_TRUE(sheet.renameButton()->isEnabled());
        test::saveScreenshot(sheet, c.wholeRecording ? "rename-sheet-files" : "rename-sheet-file");
    }
}

// With no separate tracks or edited copies made, the note names just two kinds of file, joined by
// "and" without a comma. The transcript comes first whichever file was made first.
TEST(RenameRecordingSheet, ListsATranscriptAndAnAnswerInThatOrder)
{
    test::RecordingActionsRig rig;
    rig.folder.make(kBudget.mix());
    rig.folder.make(kBudget.transcript(), RecordingOnDisk::transcriptText(kBudget.base).toUtf8());
    rig.folder.make(kBudget.answer(), RecordingOnDisk::answerText().toUtf8());
    rig.list();
    RenameRecordingSheet sheet(rig.listed(kBudget.mix()), [](const QString&, const RenameRecordingSheet::Done&) {}, [] {});
    sheet.open();
    sheet.nameField()->selectAll();
    QTest::keyClicks(sheet.nameField(), "Budget review");
    EXPECT_TRUE(test::spinUntil([&] {
        return sheet.note() == "Its files will be named “2025-03-04 10.30 Budget review”, transcript and answers to "
                               "prompts included.";
    }));
}

TEST(RenameRecordingSheet, ANameProblemShowsLiveAndDisablesRename)
{
    const struct {
        const char* typed;
        const char* problem;
    } cases[] = {
        {"a:b", "A name can't contain “/” or “:”."},
        {"", "Enter a name."},
        {"Call", "“2025-03-04 10.30 Call.m4a” is already in the recordings folder."},
    };
    for (const auto& c : cases) {
        // The second recording is there for the "Call" row: that title, put after the date and
        // time of the first recording, gives a file name already taken.
        SheetScene scene(kBudget.base, [](const test::LibraryFolder& folder) {
            kBudget.make(folder);
            makeAudioAlone(folder, "2025-03-04 10.30 Call");
        });
        scene.type(QString::fromUtf8(c.typed));
        // For the empty row type only selected the title, so this key is what empties the field.
        if (QString::fromUtf8(c.typed).isEmpty())
            QTest::keyClick(scene.sheet->nameField(), Qt::Key_Backspace);
        EXPECT_TRUE(test::spinUntil([&] { return scene.sheet->note() == QString::fromUtf8(c.problem); })) << c.typed;
        EXPECT_TRUE(scene.sheet->noteIsWarning());
        EXPECT_FALSE(scene.sheet->renameButton()->isEnabled());
        QTest::keyClick(scene.sheet->nameField(), Qt::Key_Return);
        EXPECT_EQ(scene.renames, 0) << "Return does nothing while the name has a problem";
        EXPECT_TRUE(scene.sheet->isVisible());
    }
}

// Takes one sheet through a refusal, an edit that clears the message, and a second attempt that
// goes through once the recording is free.
TEST(RenameRecordingSheet, ARefusedRenameKeepsTheSheetOpenUntilItSucceeds)
{
    SheetScene scene(kBudget.base, [](const test::LibraryFolder& folder) { kBudget.make(folder); });
    // Set after the sheet is open, so the sheet starts out normally and the refusal comes from the
    // rename itself.
    scene.rig.app.states.transcriptions.setTranscription(scene.item.url, countdown());
    scene.type("Budget review");
    scene.sheet->renameButton()->click();
    EXPECT_EQ(scene.renames, 1);
    EXPECT_TRUE(test::spinUntil([&] {
        return scene.sheet->note() == "Its transcription or an answer to a prompt is being written: try again once it's done.";
    }));
    EXPECT_TRUE(scene.sheet->noteIsWarning());
    EXPECT_TRUE(scene.sheet->isVisible());
    EXPECT_EQ(scene.closes, 0);
    test::saveScreenshot(*scene.sheet, "rename-sheet-refused");

    // One changed character is enough to drop the refusal. The Backspace after it restores "Budget
    // review", the name the files are checked for at the end.
    QTest::keyClicks(scene.sheet->nameField(), "s");
    EXPECT_TRUE(test::spinUntil([&] { return !scene.sheet->noteIsWarning(); })) << "typing removes the failure";
    QTest::keyClick(scene.sheet->nameField(), Qt::Key_Backspace);
    // Without this the second attempt would be refused like the first.
    scene.rig.app.states.transcriptions.setTranscription(scene.item.url, std::nullopt);
    QTest::keyClick(scene.sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(test::spinUntil([&] { return scene.closes == 1; }));
    EXPECT_FALSE(scene.sheet->isVisible());
    EXPECT_TRUE(QFile::exists(scene.rig.folder.file("2025-03-04 10.30 Budget review.m4a")));
    EXPECT_FALSE(QFile::exists(scene.rig.folder.file(kBudget.mix())));
}

// Unlike a busy recording, which is refused before anything starts, this rename begins and then
// fails on one file. The recording must end up whole under its old name, with nothing left to
// undo.
TEST(RenameRecordingSheet, AMoveThatFailsInTheBackgroundShowsInTheOpenSheetAndMovesNothing)
{
    SheetScene scene(kBudget.base, [](const test::LibraryFolder& folder) { kBudget.make(folder); });
    // One file that can't be moved is enough to fail the whole rename. Declared after the scene,
    // so it is destroyed before the folder that holds the file.
    test::ImmutableFile held(scene.rig.folder.file(kBudget.answer()));
    if (!held.isSet())
        GTEST_SKIP() << "no privilege to make a file immutable";
    scene.type("Budget review");
    scene.sheet->renameButton()->click();
    EXPECT_EQ(scene.renames, 1);
    // Read straight after the click, before the loop has turned, so the failure can't have been
    // delivered yet. The same goes for the next check.
    EXPECT_FALSE(scene.sheet->noteIsWarning()) << "the files move in the background: nothing has failed yet";
    EXPECT_FALSE(scene.rig.actions.canChange(scene.item.url)) << "no second change while the rename runs";
    ASSERT_TRUE(test::spinUntil([&] { return scene.sheet->noteIsWarning(); }));
    // The message names the file that held the rename up.
    EXPECT_TRUE(scene.sheet->note().contains(kBudget.answer())) << scene.sheet->note().toStdString();
    EXPECT_TRUE(scene.sheet->isVisible());
    EXPECT_EQ(scene.closes, 0);
    // The failure has to release the recording, or it could no longer be renamed or trashed.
    EXPECT_TRUE(scene.rig.actions.canChange(scene.item.url));
    EXPECT_TRUE(QFile::exists(scene.rig.folder.file(kBudget.mix())));
    EXPECT_FALSE(QFile::exists(scene.rig.folder.file("2025-03-04 10.30 Budget review.m4a")));
    EXPECT_TRUE(scene.rig.lastLog().startsWith("error: Couldn't rename “2025-03-04 10.30 Budget”\n"))
        << scene.rig.lastLog().toStdString();
    EXPECT_FALSE(scene.rig.undoManager.canUndo());
}

// A name with a problem blocks Return but must not block Escape, so the sheet is cancelled in that
// state.
TEST(RenameRecordingSheet, CancelClosesWithoutRenaming)
{
    SheetScene scene(kBudget.base, [](const test::LibraryFolder& folder) { kBudget.make(folder); });
    scene.type("a:b");
    ASSERT_TRUE(test::spinUntil([&] { return scene.sheet->noteIsWarning(); }));
    test::saveScreenshot(*scene.sheet, "rename-sheet-problem");
    QTest::keyClick(scene.sheet->nameField(), Qt::Key_Escape);
    EXPECT_EQ(scene.closes, 1);
    EXPECT_EQ(scene.renames, 0);
    EXPECT_TRUE(QFile::exists(scene.rig.folder.file(kBudget.mix())));
}

// An in-place title in a window with another field to move the focus to.
class TitleScene {
public:
    // Builds the title with a name check that rejects a colon and a rename callback that finishes
    // at once. The window has to be active before a test goes on, because a field in an inactive
    // window never has the focus.
    TitleScene()
    {
        auto* layout = new QVBoxLayout(&window);
        title = new EditableTitle(
            "Budget", std::nullopt, std::nullopt,
            [](const QString& text) -> std::optional<QString> {
                if (text.contains(u':'))
                    return QStringLiteral("A name can't contain “/” or “:”.");
                return std::nullopt;
            },
            [this](const QString& text, const EditableTitle::Done& done) {
                // Recorded before a possible refusal, so the list holds what the title asked for,
                // refused or not.
                renamed.append(text);
                // A refusal is thrown out of the callback and done is never called; an accepted
                // rename calls done with no failure.
                if (refuse)
                    throw RecordingActions::Busy();
                done(std::nullopt);
            },
            &window);
        elsewhere = new QLineEdit(&window);
        layout->addWidget(title);
        layout->addWidget(elsewhere);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(test::spinUntil([&] { return window.isActiveWindow(); }));
    }

    // The assertion leaves only this helper when it fails; the calling test carries on.
    void startEditing()
    {
        title->pencil()->click();
        ASSERT_TRUE(title->form().isEditing());
        EXPECT_TRUE(test::spinUntil([&] { return title->field()->hasFocus(); }));
    }

    void type(const QString& text)
    {
        title->field()->selectAll();
        QTest::keyClicks(title->field(), text);
    }

    QStringList renamed;
    bool refuse = false;
    // Last, so that it goes first: closing it moves the focus while the rest still lives.
    QWidget window;
    // Both widgets are children of the window, which deletes them.
    EditableTitle* title = nullptr;
    QLineEdit* elsewhere = nullptr;
};

// Two ways to leave without a rename: Escape, which drops even a changed text, and Return on the
// title as it was. Spaces around it don't count, so "  Budget  " is still unchanged.
TEST(EditableTitle, EscapeAndAnUnchangedTitleCloseTheFieldWithoutRenaming)
{
    TitleScene scene;
    scene.startEditing();
    EXPECT_EQ(scene.title->field()->text(), "Budget") << "the field holds the whole current title";
    scene.type("Other");
    QTest::keyClick(scene.title->field(), Qt::Key_Escape);
    EXPECT_FALSE(scene.title->form().isEditing());
    EXPECT_TRUE(scene.renamed.isEmpty());

    for (const char* unchanged : {"Budget", "  Budget  "}) {
        scene.startEditing();
        scene.type(unchanged);
        QTest::keyClick(scene.title->field(), Qt::Key_Return);
        EXPECT_FALSE(scene.title->form().isEditing()) << unchanged;
    }
    EXPECT_TRUE(scene.renamed.isEmpty());
}

// Leaving the field acts like Return, but only when the focus goes elsewhere in the same window.
// The test tries a bad name first, then a good one with the focus going to another window, and
// last to the neighbouring field.
TEST(EditableTitle, AProblemKeepsTheFieldOpenAndAGoodNameRenamesWhenTheFocusLeaves)
{
    TitleScene scene;
    scene.startEditing();
    scene.type("a:b");
    EXPECT_EQ(scene.title->warning(), "A name can't contain “/” or “:”.");
    test::saveScreenshot(scene.window, "editable-title-problem");
    QTest::keyClick(scene.title->field(), Qt::Key_Return);
    scene.elsewhere->setFocus();
    EXPECT_TRUE(scene.title->form().isEditing()) << "neither Return nor leaving closes a field with a problem";
    EXPECT_TRUE(scene.renamed.isEmpty());

    // The field lost the focus above while staying open, so it is taken back before typing.
    scene.title->field()->setFocus();
    ASSERT_TRUE(test::spinUntil([&] { return scene.title->field()->hasFocus(); }));
    scene.type("Budget review");
    EXPECT_EQ(scene.title->warning(), std::nullopt);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(test::spinUntil([&] { return other.isActiveWindow(); }));
    EXPECT_TRUE(scene.title->form().isEditing()) << "another window taking the focus leaves the edit open";
    EXPECT_TRUE(scene.renamed.isEmpty());
    scene.window.activateWindow();
    // The focus has to be back in the field first; otherwise moving it to the neighbour would not
    // be the field losing it.
    ASSERT_TRUE(test::spinUntil([&] { return scene.window.isActiveWindow() && scene.title->field()->hasFocus(); }));
    scene.elsewhere->setFocus();
    EXPECT_TRUE(test::spinUntil([&] { return !scene.title->form().isEditing(); }));
    // Exactly one entry: neither the bad name nor the switch between windows asked for a rename.
    EXPECT_EQ(scene.renamed, QStringList{"Budget review"});
}

TEST(EditableTitle, ARefusedRenameShowsWhyUntilTheTextChanges)
{
    TitleScene scene;
    scene.refuse = true;
    scene.startEditing();
    scene.type("Budget review");
    QTest::keyClick(scene.title->field(), Qt::Key_Return);
    // No waiting is needed, as the refusal is thrown while the key press is still being handled.
    EXPECT_TRUE(scene.title->form().isEditing());
    EXPECT_EQ(scene.title->warning(), "Its transcription or an answer to a prompt is being written: try again once it's done.");
    QTest::keyClicks(scene.title->field(), "s");
    EXPECT_EQ(scene.title->warning(), std::nullopt);
}

TEST(EditableTitle, ThePencilIsOffWhileRenamingIsUnavailable)
{
    TitleScene scene;
    const QString reason = "Can't rename it while its transcript or an answer to a prompt is being written";
    scene.title->setUnavailable(reason);
    EXPECT_FALSE(scene.title->pencil()->isEnabled());
    EXPECT_EQ(scene.title->pencil()->toolTip(), reason);
    // Passing no reason turns the pencil on again and brings back its usual tooltip.
    scene.title->setUnavailable(std::nullopt);
    EXPECT_TRUE(scene.title->pencil()->isEnabled());
    EXPECT_EQ(scene.title->pencil()->toolTip(), "Rename");
}

// The tooltip carries the reason, so a disabled button still explains itself.
TEST(TrashRecordingButton, IsOffWithItsReasonWhileTheRecordingMayNotChange)
{
    const struct {
        bool canChange;
        ControlState shown;
    } cases[] = {
        {true, {true, "Move to Trash"}},
        {false, {false, "Can't move it to the Trash while its transcript or an answer to a prompt is being written"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrashRecordingButton::values(c.canChange), c.shown) << c.canChange;
}

// The button is given no order to update: it has to notice by itself that the recording became
// busy and then free again.
TEST(TrashRecordingButton, FollowsTheRecordingsStatesAndTrashesIt)
{
    test::RecordingActionsRig rig;
    kBudget.make(rig.folder);
    rig.list();
    const RecordingLibrary::Item item = rig.listed(kBudget.mix());
    TrashRecordingButton button(item, rig.actions, rig.transcriptions, rig.analyses);
    button.show();
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(button.toolTip(), "Move to Trash");
    test::saveScreenshot(button, "TrashRecordingButton-enabled");

    rig.app.states.transcriptions.setTranscription(item.url, countdown());
    ASSERT_TRUE(test::spinUntil([&] { return !button.isEnabled(); }));
    EXPECT_EQ(button.toolTip(), "Can't move it to the Trash while its transcript or an answer to a prompt is being written");
    test::saveScreenshot(button, "TrashRecordingButton-disabled");
    // A click on a disabled button does nothing, so the file must still be there.
    button.click();
    EXPECT_TRUE(QFile::exists(item.url));

    rig.app.states.transcriptions.setTranscription(item.url, std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return button.isEnabled(); }));
    button.click();
    rig.settle();
    EXPECT_FALSE(QFile::exists(item.url));
    // A single entry also shows that the click made while the button was off trashed nothing.
    EXPECT_EQ(rig.trashed, QStringList{item.url});
}

} // namespace pm::rename_controls_test
