/*
 * Checks the find and replace sheet at two depths: the values worked out straight from a model,
 * and the shown widget driven by keys and clicks. The rig writes a transcript and one edited copy,
 * then builds a sheet whose callbacks read and write the rig's own fields. A widget test types
 * into the form, waits for the status line or the button to follow, triggers the replacement or
 * Escape, and then looks at the files and the finish count. The rig has to outlive the sheets it
 * makes, because their callbacks and services point back into it.
 */
#include "MainWindow/EditedCopies/EditedCopiesRig.h"
#include "MainWindow/EditedCopies/FindReplaceSheet.h"
#include "Support/Screenshots.h"
#include "Support/SpinUntil.h"
#include "Support/FocusWalk.h"
#include "Support/QtPrinters.h"
#include "UI/KeyboardAccess.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

class ReplaceSheetRig : public EditedCopiesRig {
public:
    ReplaceSheetRig()
    {
        // "Ana" stands alone twice here and once in the copy. With whole words and case both off,
        // "Banana" gives one more match, so the transcript's count goes from 2 to 3 while the copy
        // stays at 1.
        write(transcriptPath(), "Call\n\n[00:00:00] Speaker 1: Hello Ana.\n[00:00:04] Speaker 2: Hi, Banana Ana.\n");
        write(editPath(), "Call\n\n[00:00:00] Speaker 1: Hello Ana.\n");
    }

    QString transcriptPath() const { return path(kCallBase + ".txt"); }
    QString editPath() const { return path(kCallBase + " - Short.txt"); }

    // Without texts the item has neither a transcript date nor edits, although the constructor has
    // still written both files. The "no text" status therefore comes from the item, not from what
    // lies in the folder.
    RecordingLibrary::Item item(bool withTexts = true) const
    {
        RecordingLibrary::Item item;
        item.url = path(kCallBase + ".m4a");
        if (withTexts) {
            item.transcriptModified = QDateTime::currentDateTimeUtc();
            item.edits = {{QStringLiteral("Short"), editPath(), std::nullopt}};
        }
        return item;
    }

    std::unique_ptr<FindReplaceSheet> sheet(bool withTexts = true)
    {
        // The first callback reads canChange through the rig on each call, so a test can flip the
        // field while the sheet is open and the next question gets the new answer.
        auto made = std::make_unique<FindReplaceSheet>(
            item(withTexts), [this] { return canChange; },
            [this](const std::optional<QList<FileRevision>>& revisions) {
                ++finishes;
                finished = revisions;
            },
            FindReplaceSheet::Services{&center, recorder()});
        made->show();
        return made;
    }

    // Selecting everything first makes the first key replace the old text, so a field can be typed
    // into repeatedly. An empty text sends no keys and would leave the field as it was.
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    bool canChange = true;
    int finishes = 0;
    // Empty both before the sheet finishes and after it is cancelled; only the finishes count
    // tells the two apart.
    std::optional<QList<FileRevision>> finished;
};

} // namespace

TEST(FindReplaceSheet, ValuesSayWhereTheTextIsAndWhetherItCanBeReplaced)
{
    using Values = FindReplaceSheet::Values;
    using Status = FindReplaceSheet::Status;
    const Status where{"In the transcript, its edited copies and the answers to prompts. Edit › Undo puts them back.",
                       false};
    const struct {
        const char* name;
        bool withTexts;
        bool canChange;
        std::function<void(FindReplaceModel&, ReplaceSheetRig&)> act;
        // The initializers below follow the order of the fields: canReplace, the status with its
        // warning flag, wholeWords, matchCase.
        Values values;
    } cases[] = {
        {"nothing typed", true, true, [](FindReplaceModel&, ReplaceSheetRig&) {}, {false, where, true, false}},
        {"found", true, true, [](FindReplaceModel& model, ReplaceSheetRig&) { model.setFind("Ana"); },
         {true, {"2 in the transcript and 1 in “Short”", false}, true, false}},
        {"found within words", true, true,
         [](FindReplaceModel& model, ReplaceSheetRig&) {
             model.setFind("Ana");
             model.setWholeWords(false);
         },
         {true, {"3 in the transcript and 1 in “Short”", false}, false, false}},
        {"the case not matched", true, true,
         [](FindReplaceModel& model, ReplaceSheetRig&) {
             // Both options work together here: "Ana" differs in case, and the lower-case "ana"
             // inside "Banana" is not a whole word, so nothing is left to find.
             model.setFind("ana");
             model.setMatchCase(true);
         },
         {false, {"Not found.", false}, true, true}},
        {"not found", true, true, [](FindReplaceModel& model, ReplaceSheetRig&) { model.setFind("Bob"); },
         {false, {"Not found.", false}, true, false}},
        {"found, the recording busy", true, false, [](FindReplaceModel& model, ReplaceSheetRig&) { model.setFind("Ana"); },
         {false, {FindReplaceSheet::busyText(), true}, true, false}},
        {"no texts", false, true, [](FindReplaceModel& model, ReplaceSheetRig&) { model.setFind("Ana"); },
         {false, {"This recording has no text to search yet.", false}, true, false}},
        {"files changed on disk", true, true,
         [](FindReplaceModel& model, ReplaceSheetRig& rig) {
             model.setFind("Ana");
             // The files have to change after the model is made, or it would take the new text as
             // its starting point. "Ana" is still in both, so it is the change itself that keeps
             // them from being replaced.
             EditedCopiesRig::write(rig.transcriptPath(), "Call\n\n[00:00:00] Speaker 1: Bye Ana.\n");
             EditedCopiesRig::write(rig.editPath(), "Call\n\n[00:00:00] Speaker 1: Bye Ana.\n");
             model.replaceAll();
         },
         {true,
          {"Changed since this sheet opened, so left alone: 2025-03-04 10.30 Call.txt and 2025-03-04 10.30 Call - "
           "Short.txt",
           true},
          true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaceSheetRig rig;
        FindReplaceModel model(rig.item(c.withTexts), rig.center, rig.recorder());
        c.act(model, rig);
        // The model answers as soon as the setters return, so nothing is waited for here, unlike
        // in the tests that type into the sheet.
        const Values values = FindReplaceSheet::values(model, c.canChange);
        EXPECT_EQ(values.canReplace, c.values.canReplace);
        EXPECT_EQ(values.status.text, c.values.status.text);
        EXPECT_EQ(values.status.isWarning, c.values.status.isWarning);
        EXPECT_EQ(values.wholeWords, c.values.wholeWords);
        EXPECT_EQ(values.matchCase, c.values.matchCase);
    }
}

TEST(FindReplaceSheet, TheStatusLineFollowsTheModel)
{
    ReplaceSheetRig rig;
    const auto sheet = rig.sheet();
    EXPECT_EQ(sheet->statusText(),
              "In the transcript, its edited copies and the answers to prompts. Edit › Undo puts them back.");
    EXPECT_FALSE(sheet->replaceButton()->isEnabled());

    ReplaceSheetRig::type(sheet->findField(), "Ana");
    ASSERT_TRUE(spinUntil([&] { return sheet->statusText() == "2 in the transcript and 1 in “Short”"; }));
    EXPECT_FALSE(sheet->showsWarning());
    EXPECT_TRUE(sheet->replaceButton()->isEnabled());
    saveScreenshot(*sheet, "FindReplaceSheet-summary");

    // Relies on Whole words being the first check box among the sheet's children; a box added
    // ahead of it would be clicked instead.
    sheet->findChildren<QCheckBox*>()[0]->click();   // Whole words off: "Banana" too
    EXPECT_TRUE(spinUntil([&] { return sheet->statusText() == "3 in the transcript and 1 in “Short”"; }));
    EXPECT_FALSE(sheet->findChildren<QCheckBox*>()[0]->isChecked());
    ReplaceSheetRig::type(sheet->findField(), "Bob");
    ASSERT_TRUE(spinUntil([&] { return sheet->statusText() == "Not found."; }));
    EXPECT_FALSE(sheet->replaceButton()->isEnabled());

    // The rig can make several sheets; this one is made from an item without texts while the first
    // is still open.
    const auto empty = rig.sheet(false);
    EXPECT_EQ(empty->statusText(), "This recording has no text to search yet.");
}

// Replace All asks again whether the recording may change: a transcription started from the tray
// after the sheet opened keeps every file as it is.
TEST(FindReplaceSheet, ReplaceAllRefusesWhileTheRecordingBecameBusy)
{
    ReplaceSheetRig rig;
    const auto sheet = rig.sheet();
    ReplaceSheetRig::type(sheet->findField(), "Ana");
    ReplaceSheetRig::type(sheet->replacementField(), "Anna");
    ASSERT_TRUE(spinUntil([&] { return sheet->replaceButton()->isEnabled(); }));
    const QString transcript = EditedCopiesRig::read(rig.transcriptPath());

    // Nothing tells the sheet about this change, and its button was enabled a moment ago. Only
    // asking again at the time of the replacement can stop it.
    rig.canChange = false;
    QTest::keyClick(sheet->replacementField(), Qt::Key_Return);

    EXPECT_EQ(EditedCopiesRig::read(rig.transcriptPath()), transcript);
    EXPECT_TRUE(rig.logged.isEmpty());
    EXPECT_EQ(rig.finishes, 0);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->statusText(), FindReplaceSheet::busyText());
    EXPECT_TRUE(sheet->showsWarning());
    EXPECT_FALSE(sheet->replaceButton()->isEnabled());
    saveScreenshot(*sheet, "FindReplaceSheet-busy");

    // Once it is done, the next edit of the form offers Replace All again.
    rig.canChange = true;
    // The text ends up the same, but typing over the selection still edits the field, which is
    // what makes the sheet ask again.
    ReplaceSheetRig::type(sheet->replacementField(), "Anna");
    ASSERT_TRUE(spinUntil([&] { return sheet->replaceButton()->isEnabled(); }));
    sheet->replaceButton()->click();
    EXPECT_EQ(rig.finishes, 1);
    ASSERT_TRUE(rig.finished);
    // One revision for each file that changed: the transcript and the copy.
    EXPECT_EQ(rig.finished->size(), 2);
    // Whole words is on by default, so "Ana" becomes "Anna" and "Banana" keeps its spelling.
    EXPECT_TRUE(EditedCopiesRig::read(rig.transcriptPath()).contains("Hi, Banana Anna."));
    EXPECT_FALSE(sheet->isVisible());
}

TEST(FindReplaceSheet, FilesChangedOnDiskDecideWhetherTheSheetCloses)
{
    const struct {
        const char* name;
        bool everyFile;
        // Also picks the branch at the end of the loop: 0 means that nothing could be replaced and
        // the sheet stays open with its warning, 1 that it closed.
        int finishes;
        const char* message;
    } cases[] = {
        {"one file changed", false, 1,
         "Changed since this sheet opened, so left alone: 2025-03-04 10.30 Call - Short.txt"},
        {"every file changed", true, 0,
         "Changed since this sheet opened, so left alone: 2025-03-04 10.30 Call.txt and 2025-03-04 10.30 Call - "
         "Short.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaceSheetRig rig;
        const auto sheet = rig.sheet();
        ReplaceSheetRig::type(sheet->findField(), "Ana");
        // Written after the sheet opened, so the copy no longer matches what the sheet started
        // from. In the first case the transcript is untouched and can still be replaced.
        EditedCopiesRig::write(rig.editPath(), "Call\n\n[00:00:00] Speaker 1: Bye Ana.\n");
        if (c.everyFile)
            EditedCopiesRig::write(rig.transcriptPath(), "Call\n\n[00:00:00] Speaker 1: Bye Ana.\n");
        ASSERT_TRUE(spinUntil([&] { return sheet->replaceButton()->isEnabled(); }));

        sheet->replaceButton()->click();

        // Asked of the model because the sheet may already be hidden; the message is set even when
        // the other file was replaced and the sheet closed.
        EXPECT_EQ(sheet->model().message(), QString::fromUtf8(c.message));
        EXPECT_EQ(rig.finishes, c.finishes);
        EXPECT_EQ(sheet->isVisible(), c.finishes == 0);
        if (c.finishes == 0) {
            EXPECT_TRUE(spinUntil([&] { return sheet->statusText() == QString::fromUtf8(c.message); }));
            EXPECT_TRUE(sheet->showsWarning());
            EXPECT_TRUE(sheet->replaceButton()->isEnabled());
            saveScreenshot(*sheet, "FindReplaceSheet-warning");
        } else {
            ASSERT_TRUE(rig.finished);
            // The transcript alone: the copy that was left alone gets no revision.
            EXPECT_EQ(rig.finished->size(), 1);
        }
    }
}

TEST(FindReplaceSheet, EscapeFinishesOnceWithNothing)
{
    ReplaceSheetRig rig;
    const auto sheet = rig.sheet();
    ReplaceSheetRig::type(sheet->findField(), "Ana");
    QTest::keyClick(sheet->findField(), Qt::Key_Escape);
    EXPECT_EQ(rig.finishes, 1);
    EXPECT_EQ(rig.finished, std::nullopt);
    EXPECT_FALSE(sheet->isVisible());
    // Closing a sheet that Escape has already finished must not call the finish callback a second
    // time.
    sheet->close();
    EXPECT_EQ(rig.finishes, 1);
    EXPECT_TRUE(EditedCopiesRig::read(rig.transcriptPath()).contains("Hello Ana."));
}

TEST(FindReplaceSheet, IsWalkedFromTheKeyboardInBothPalettes)
{
    KeyboardAccess::install();
    ReplaceSheetRig rig;
    const auto sheet = rig.sheet();
    // The walk returns a list of faults, so comparing it with an empty list prints the faults
    // themselves when the test fails.
    EXPECT_EQ(faultsInBothLooks(*sheet, QStringLiteral("keyboard-find-replace")), QStringList());
}
