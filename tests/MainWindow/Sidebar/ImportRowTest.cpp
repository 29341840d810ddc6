/*
 * Checks the sidebar row that shows an import in progress. The static functions turn the
 * importer's current file, progress and waiting count into texts and values, which are compared
 * without a widget. The last test connects a real row to an importer whose work is scripted, and
 * waits for the row to appear and hide again.
 */
#include "Library/EventLoopWaiting.h"
#include "Library/ScriptedImport.h"
#include "MainWindow/Sidebar/ImportRow.h"
#include "Support/Screenshots.h"

#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

const QString kA = QStringLiteral("/in/a.wav");
const QString kB = QStringLiteral("/in/b.wav");
const QString kC = QStringLiteral("/in/c.wav");

} // namespace

TEST(ImportRowTest, TextsFollowTheImportInProgress)
{
    // The progress is a fraction of one: 0.125 is 12.5 percent and rounds up to 13, while 0.994
    // below is 99.4 percent and rounds down to 99.
    const AudioImporter::Current two{QStringLiteral("/in/Interview.wav"), 0.125, 2};
    EXPECT_EQ(ImportRow::statusText(two), QStringLiteral("Importing \u00B7 2 more after it"));
    EXPECT_EQ(ImportRow::accessibleName(two), QStringLiteral("Importing Interview.wav"));
    EXPECT_EQ(ImportRow::accessibleValue(two), QStringLiteral("13 percent"));
    const AudioImporter::Current last{QStringLiteral("/in/Interview.wav"), 0.994, 0};
    EXPECT_EQ(ImportRow::statusText(last), QStringLiteral("Importing"));
    EXPECT_EQ(ImportRow::accessibleValue(last), QStringLiteral("99 percent"));
}

TEST(ImportRowTest, ValuesShowTheFileItsProgressAndTheFilesWaiting)
{
    // Progress counts in thousandths and is rounded: 0.125 gives 125, and 0.9996 gives 1000 and
    // "100 percent" although the import is still running. With no import the values are the
    // defaults, which hide the row.
    const struct {
        const char* name;
        std::optional<AudioImporter::Current> current;
        ImportRow::Values values;
    } cases[] = {
        {"no import", std::nullopt, {}},
        {"the first of three", AudioImporter::Current{QStringLiteral("/in/Interview.wav"), 0.125, 2},
         {true, "Interview.wav", 125, "Importing \u00B7 2 more after it", "Importing Interview.wav", "13 percent"}},
        {"the last, nearly done", AudioImporter::Current{QStringLiteral("/in/Interview.wav"), 0.9996, 0},
         {true, "Interview.wav", 1000, "Importing", "Importing Interview.wav", "100 percent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportRow::Values values = ImportRow::values(c.current);
        EXPECT_EQ(values.visible, c.values.visible);
        EXPECT_EQ(values.name, c.values.name);
        EXPECT_EQ(values.progress, c.values.progress);
        EXPECT_EQ(values.status, c.values.status);
        EXPECT_EQ(values.accessibleName, c.values.accessibleName);
        EXPECT_EQ(values.accessibleValue, c.values.accessibleValue);
    }
}

TEST(ImportRowTest, TheRowShowsOnlyWhileImporting)
{
    ScriptedImport script;
    // The script comes before the importer and the importer before the row, so each object is
    // destroyed before the one it depends on.
    AudioImporter importer([] { return QStringLiteral("/recordings"); }, script.function());
    ImportRow row(importer);
    EXPECT_TRUE(row.isHidden());
    // Three files are queued, so cancelling later has to end the waiting ones as well as the
    // current one.
    importer.importFiles({kA, kB, kC});
    // The row follows the importer's changes, which may arrive after the call returns, hence a
    // wait instead of a direct check.
    ASSERT_TRUE(test::waitUntil([&] { return !row.isHidden(); }));
    saveScreenshot(row, "ImportRow");
    importer.cancel();
    // The importer stops first and the row hides in response, so the two are awaited in that
    // order.
    ASSERT_TRUE(test::waitUntil([&] { return !importer.isImporting(); }));
    EXPECT_TRUE(test::waitUntil([&] { return row.isHidden(); }));
}
